#include "Math/Frustum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ZELK {

namespace {

// The box's corner farthest along the normal, and the nearest.
Vector3 farCorner(const Box& box, const Vector3& n)
{
    const Vector3 &lo = box.getMinimum(), &hi = box.getMaximum();
    return Vector3(n.x > 0 ? hi.x : lo.x, n.y > 0 ? hi.y : lo.y, n.z > 0 ? hi.z : lo.z);
}

Vector3 nearCorner(const Box& box, const Vector3& n)
{
    const Vector3 &lo = box.getMinimum(), &hi = box.getMaximum();
    return Vector3(n.x > 0 ? lo.x : hi.x, n.y > 0 ? lo.y : hi.y, n.z > 0 ? lo.z : hi.z);
}

} // namespace

Frustum::Frustum(const Vector3 (&corners)[8], const Plane (&planeList)[6])
{
    std::copy(corners, corners + 8, corners_);
    std::copy(planeList, planeList + 6, planes);
}

std::array<Vector3, 8> Frustum::getCorners() const
{
    std::array<Vector3, 8> out;
    std::copy(corners_, corners_ + 8, out.begin());
    return out;
}

bool Frustum::isBoxVisible(const Box& box) const
{
    for (const Plane& plane : planes)
        if (plane.getDistance(farCorner(box, plane.normal)) < 0)
            return false;
    return true;
}

Frustum::Classification Frustum::classifyBox(const Box& box) const
{
    Classification result = INSIDE;
    for (const Plane& plane : planes) {
        if (plane.getDistance(farCorner(box, plane.normal)) < 0)
            return OUTSIDE;
        if (plane.getDistance(nearCorner(box, plane.normal)) < 0)
            result = PARTIAL;
    }
    return result;
}

bool Frustum::isVisible(const Box& box) const
{
    const Vector3 size = box.getMaximum() - box.getMinimum();
    // Negated comparisons: a NaN extent also counts as visible.
    if (!(size.x >= 0) || !(size.y >= 0) || !(size.z >= 0))
        return true;
    const Vector3 center = (box.getMinimum() + box.getMaximum()) * 0.5f;
    const Vector3 half = size * 0.5f;
    for (const Plane& plane : planes) {
        const Vector3& n = plane.normal;
        const float radius = std::fabs(n.x * half.x) + std::fabs(n.y * half.y) + std::fabs(n.z * half.z);
        if (plane.getDistance(center) < -radius)
            return false;
    }
    return true;
}

std::array<Vector3, 5> Frustum::getAxes() const
{
    return {planes[0].normal, planes[2].normal, planes[3].normal, planes[4].normal, planes[5].normal};
}

std::array<Vector3, 6> Frustum::getEdgeDirections() const
{
    std::array<Vector3, 6> edges = {
        corners_[4] - corners_[0], corners_[7] - corners_[3],
        corners_[6] - corners_[2], corners_[5] - corners_[1],
        corners_[3] - corners_[0], planes[0].normal.crossProduct(corners_[3] - corners_[0])};
    for (Vector3& e : edges)
        e.normalize(); // lengths of 1e-8 or less stay as they are
    return edges;
}

std::pair<float, float> Frustum::project(const Vector3& axis) const
{
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (const Vector3& c : corners_) {
        const float d = c.dot(axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return {lo, hi};
}

bool Frustum::intersectsBox(const Box& box) const
{
    const Vector3 center = (box.getMinimum() + box.getMaximum()) * 0.5f;
    const Vector3 half = (box.getMaximum() - box.getMinimum()) * 0.5f;
    auto overlaps = [&](const Vector3& a) {
        const float c = center.dot(a);
        const float r = std::fabs(half.x * a.x) + std::fabs(half.y * a.y) + std::fabs(half.z * a.z);
        const auto f = project(a);
        return std::min(c + r, f.second) >= std::max(c - r, f.first);
    };
    const Vector3 boxAxes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
    for (const Vector3& a : getAxes())
        if (!overlaps(a))
            return false;
    for (const Vector3& a : boxAxes)
        if (!overlaps(a))
            return false;
    for (const Vector3& e : getEdgeDirections())
        for (const Vector3& b : boxAxes)
            if (!overlaps(e.crossProduct(b)))
                return false;
    return true;
}

Vector3 OBB::getCorner(int index) const
{
    if (index < 0 || index > 7)
        return Vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    const float sx = index & 4 ? 1.0f : -1.0f, sy = index & 2 ? 1.0f : -1.0f, sz = index & 1 ? 1.0f : -1.0f;
    return center + axisX * (sx * halfExtents.x) + axisY * (sy * halfExtents.y) +
           axisZ * (sz * halfExtents.z);
}

std::array<Vector3, 8> OBB::getCorners() const
{
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i)
        out[size_t(i)] = getCorner(i);
    return out;
}

} // namespace ZELK
