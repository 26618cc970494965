#include "Math/PolygonOverlap.h"

#include <algorithm>
#include <cmath>

namespace ZELK {
namespace PolygonOverlap {

namespace {

float cross(const Vector2& u, const Vector2& v)
{
    return u.x * v.y - u.y * v.x;
}

Vector2 sub(const Vector2& a, const Vector2& b)
{
    return {a.x - b.x, a.y - b.y};
}

} // namespace

void flattenPolygon(const Polygon3& in, int axis, Polygon2& out)
{
    if (in.empty())
        return;
    out.clear();
    for (const Vector3& p : in)
        out.push_back(axis == 0 ? Vector2(p.y, p.z) : axis == 1 ? Vector2(p.x, p.z) : Vector2(p.x, p.y));
}

void liftPolygon(const Polygon2& in, int axis, float value, Polygon3& out)
{
    out.clear();
    for (const Vector2& p : in)
        out.push_back(axis == 0   ? Vector3(value, p.x, p.y)
                      : axis == 1 ? Vector3(p.x, value, p.y)
                                  : Vector3(p.x, p.y, value));
}

float axisComponent(int axis, const Vector3& p)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : axis == 2 ? p.z : 0.0f;
}

Vector3 polygonNormal(const Polygon3& polygon)
{
    if (polygon.size() < 3)
        return Vector3::ZERO;
    return (polygon[0] - polygon[1]).crossProduct(polygon[0] - polygon[2]);
}

void sortByAngle(Polygon2& polygon)
{
    if (polygon.size() < 2)
        return;
    float cx = 0, cy = 0;
    for (const Vector2& p : polygon)
        cx += p.x, cy += p.y;
    cx /= float(polygon.size());
    cy /= float(polygon.size());
    std::sort(polygon.begin(), polygon.end(), [cx, cy](const Vector2& a, const Vector2& b) {
        return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
    });
}

void intersectConvexPolygons(const Polygon2& a, const Polygon2& b, Polygon2& out)
{
    if (a.size() < 3 || b.size() < 3)
        return;
    out.clear();
    for (size_t i = 0; i < a.size(); ++i) {
        const Vector2 &a0 = a[i], &a1 = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            Vector2 hit;
            if (segmentIntersection(a0, a1, b[j], b[(j + 1) % b.size()], &hit))
                out.push_back(hit);
        }
    }
    for (const Vector2& p : a)
        if (pointInPolygon(p, b))
            out.push_back(p);
    for (const Vector2& p : b)
        if (pointInPolygon(p, a))
            out.push_back(p);
    if (out.size() >= 2)
        sortByAngle(out);
}

bool pointInPolygon(const Vector2& point, const Polygon2& polygon)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vector2 &pi = polygon[i], &pj = polygon[j];
        if ((pi.y < point.y) != (pj.y < point.y)) {
            const float x = pj.x + (point.y - pj.y) * (pi.x - pj.x) / (pi.y - pj.y);
            if (point.x > x)
                inside = !inside;
        }
    }
    return inside;
}

bool pointInTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c)
{
    const bool s1 = cross(sub(a, p), sub(b, p)) > 0;
    const bool s2 = cross(sub(b, p), sub(c, p)) > 0;
    const bool s3 = cross(sub(c, p), sub(a, p)) > 0;
    return s1 == s2 && s2 == s3;
}

bool segmentIntersection(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                         Vector2* out)
{
    const Vector2 d = sub(a1, a0);
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 == 0.0f)
        return false;
    // b's points in a's frame: u along a (0 at a0, 1 at a1), v across it.
    auto frame = [&](const Vector2& p, float& u, float& v) {
        const Vector2 r = sub(p, a0);
        u = (r.x * d.x + r.y * d.y) / len2;
        v = cross(d, r);
    };
    float u0, v0, u1, v1;
    frame(b0, u0, v0);
    frame(b1, u1, v1);
    if ((v0 >= 0 && v1 >= 0) || (v0 < 0 && v1 < 0))
        return false;
    const float t = u0 + (u1 - u0) * (v0 / (v0 - v1));
    if (t < 0.0f || t > 1.0f)
        return false;
    if (out)
        *out = {a0.x + t * d.x, a0.y + t * d.y};
    return true;
}

Vector2 closestPointOnSegment(const Vector2& p, const Vector2& a, const Vector2& b)
{
    const Vector2 d = sub(b, a);
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 < 1e-20f)
        return a;
    const Vector2 r = sub(p, a);
    const float t = (r.x * d.x + r.y * d.y) / len2;
    if (t <= 0.0f)
        return a;
    if (t >= 1.0f)
        return b;
    return {a.x + t * d.x, a.y + t * d.y};
}

} // namespace PolygonOverlap
} // namespace ZELK
