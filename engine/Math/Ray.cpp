#include "Math/Ray.h"

#include <algorithm>
#include <cmath>

namespace ZELK {

namespace {

float nonZero(float v)
{
    return (v < 0.0f || v > 0.0f) ? v : 1e-27f;
}

float component(const Vector3& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Outward normals of the box faces 0..5.
const Vector3 kFaceNormals[6] = {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

Vector3 transformPoint(const Vector3& p, const Matrix4& m)
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

} // namespace

Ray::Ray(const Vector3& o, const Vector3& d) : origin(o), direction(nonZero(d.x), nonZero(d.y), nonZero(d.z))
{
}

Ray& Ray::operator=(const Ray& other)
{
    origin = other.origin;
    direction = other.direction;
    tag = 0;
    return *this;
}

bool Ray::slab(const Box& box, Slab& out) const
{
    if (box.isNull())
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        const float inv = 1.0f / component(direction, axis);
        out.positive[axis] = inv >= 0.0f;
        const float lo = component(box.getMinimum(), axis), hi = component(box.getMaximum(), axis);
        const float o = component(origin, axis);
        out.nearT[axis] = ((out.positive[axis] ? lo : hi) - o) * inv;
        out.farT[axis] = ((out.positive[axis] ? hi : lo) - o) * inv;
    }
    out.tNear = std::max({out.nearT[0], out.nearT[1], out.nearT[2]});
    out.tFar = std::min({out.farT[0], out.farT[1], out.farT[2]});
    return out.tNear <= out.tFar && out.tFar > kEpsilon;
}

bool Ray::hitBox(const Box& box) const
{
    Slab s;
    return slab(box, s);
}

bool Ray::hitBox(const Box& box, float& distance, RayHitRecord& record) const
{
    Slab s;
    if (!slab(box, s))
        return false;
    int face;
    if (s.tNear > kEpsilon) {
        distance = s.tNear;
        face = s.nearT[0] > s.nearT[1] ? (s.positive[0] ? 0 : 3) : (s.positive[1] ? 1 : 4);
        if (s.nearT[2] > std::max(s.nearT[0], s.nearT[1]))
            face = s.positive[2] ? 2 : 5;
    } else {
        distance = s.tFar;
        face = s.farT[0] < s.farT[1] ? (s.positive[0] ? 3 : 0) : (s.positive[1] ? 4 : 1);
        if (s.farT[2] < std::min(s.farT[0], s.farT[1]))
            face = s.positive[2] ? 5 : 2;
    }
    record.hit = true;
    record.point = getPoint(distance);
    record.normal = kFaceNormals[face];
    return true;
}

bool Ray::hitPlane(const Plane& plane, float& distance) const
{
    const float denom = plane.normal.dot(direction);
    if (std::fabs(denom) < kEpsilon)
        return false;
    distance = (plane.d - plane.normal.dot(origin)) / denom;
    return distance >= 0.0f;
}

bool Ray::hitPlane(const Plane& plane, float& distance, RayHitRecord& record) const
{
    const float denom = plane.normal.dot(direction);
    // Parallel: no hit (the division would give no usable distance).
    if (denom == 0.0f)
        return false;
    const float t = (plane.d - plane.normal.dot(origin)) / denom;
    if (!(t > kEpsilon))
        return false;
    distance = t;
    record.hit = true;
    record.point = getPoint(t);
    record.normal = plane.normal;
    return true;
}

bool Ray::hitSphere(const Sphere& sphere, float& distance) const
{
    const Vector3 toOrigin = origin - sphere.centre;
    const float a = direction.dot(direction);
    const float b = 2.0f * direction.dot(toOrigin);
    const float k = toOrigin.dot(toOrigin) - sphere.radius * sphere.radius;
    const float disc = b * b - 4.0f * a * k;
    if (disc < 0.0f)
        return false;
    const float root = std::sqrt(disc);
    float t = (-b - root) * (0.5f / a);
    if (!(t > kEpsilon))
        t = (root - b) * (0.5f / a);
    if (!(t > kEpsilon))
        return false;
    distance = t;
    return true;
}

void Ray::transformBy(const Matrix4& matrix)
{
    const Vector3 from = transformPoint(origin, matrix);
    const Vector3 to = transformPoint(origin + direction, matrix);
    origin = from;
    direction = to - from;
    direction.normalize();
}

} // namespace ZELK
