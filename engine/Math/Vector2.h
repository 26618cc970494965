#pragma once

#include <cfloat>
#include <cstdint>

namespace ZELK {

struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}

    // The "no value" sentinel: both components the largest float.
    static const Vector2 INVALID;

    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }
};

struct Vector2i
{
    int32_t x = 0;
    int32_t y = 0;

    Vector2i() = default;
    Vector2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    // The "no value" sentinel: both components the largest integer.
    static const Vector2i INVALID;

    bool operator==(const Vector2i& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2i& o) const { return !(*this == o); }
};

inline const Vector2 Vector2::INVALID{FLT_MAX, FLT_MAX};
inline const Vector2i Vector2i::INVALID{INT32_MAX, INT32_MAX};

} // namespace ZELK
