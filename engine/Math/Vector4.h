#pragma once

#include <cfloat>

namespace ZELK {

struct Vector4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    Vector4() = default;
    Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // The "no value" sentinel: every component the largest float.
    static const Vector4 INVALID;

    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vector4& o) const { return !(*this == o); }
};

inline const Vector4 Vector4::INVALID{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

} // namespace ZELK
