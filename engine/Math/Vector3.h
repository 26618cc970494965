#pragma once

#include <cfloat>
#include <cmath>

namespace ZELK {

struct Vector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3() = default;
    Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static const Vector3 ZERO;
    // The "no value" sentinel: every component the largest float.
    static const Vector3 INVALID;

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3 crossProduct(const Vector3& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    float squaredLength() const { return x * x + y * y + z * z; }
    float length() const { return std::sqrt(squaredLength()); }

    // Vectors of length 1e-8 or less are left as they are.
    void normalize()
    {
        const float len = length();
        if (double(len) > 1e-8) {
            x /= len;
            y /= len;
            z /= len;
        }
    }
};

inline const Vector3 Vector3::ZERO{0.0f, 0.0f, 0.0f};
inline const Vector3 Vector3::INVALID{FLT_MAX, FLT_MAX, FLT_MAX};

inline Vector3 operator*(float s, const Vector3& v)
{
    return v * s;
}

} // namespace ZELK
