#pragma once

// A half-line for picking and hit tests against boxes, planes and spheres.

#include <cstdint>

#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Math/Plane.h"
#include "Math/Vector3.h"

namespace ZELK {

struct Sphere
{
    Vector3 centre;
    float radius = 0.0f;
};

// What a detailed hit test found.
struct RayHitRecord
{
    bool hit = false;
    Vector3 point;
    Vector3 normal;
};

class Ray
{
public:
    static constexpr float kEpsilon = 1.1920929e-7f;

    Ray() = default;
    // A direction component that is exactly 0 (or not a number) becomes 1e-27, so the slab test
    // never divides by zero.
    Ray(const Vector3& origin, const Vector3& direction);
    Ray(const Ray& other) : origin(other.origin), direction(other.direction) {}
    Ray& operator=(const Ray& other);

    Vector3 getPoint(float t) const { return origin + direction * t; }

    bool hitBox(const Box& box) const;
    // Entering the box: the entry distance and face; from inside: the exit distance and face.
    bool hitBox(const Box& box, float& distance, RayHitRecord& record) const;
    // The plane is the points p with normal·p = plane.d.
    bool hitPlane(const Plane& plane, float& distance) const;
    bool hitPlane(const Plane& plane, float& distance, RayHitRecord& record) const;
    bool hitSphere(const Sphere& sphere, float& distance) const;
    // Moves the ray into the space the matrix maps to (row vectors, translation in row 3).
    void transformBy(const Matrix4& matrix);

    Vector3 origin{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    uint32_t tag = 0;

private:
    struct Slab
    {
        float nearT[3], farT[3];
        bool positive[3];
        float tNear, tFar;
    };
    bool slab(const Box& box, Slab& out) const;
};

} // namespace ZELK
