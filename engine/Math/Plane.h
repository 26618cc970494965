#pragma once

#include "Math/Vector3.h"

namespace ZELK {

// A plane normal·p + d = 0; points with a non-negative distance lie on its inner side.
struct Plane
{
    Vector3 normal;
    float d = 0.0f;

    Plane() = default;
    Plane(const Vector3& n, float d_) : normal(n), d(d_) {}

    float getDistance(const Vector3& p) const { return normal.dot(p) + d; }
};

} // namespace ZELK
