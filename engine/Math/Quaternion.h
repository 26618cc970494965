#pragma once

// Rotation quaternion, stored w first. Axis-angle takes radians; Euler angles are in degrees.

#include "Math/Vector3.h"

namespace ZELK {

struct Quaternion
{
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Quaternion() = default;
    Quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}

    static const Quaternion IDENTITY;
    // The "no value" sentinel: every component the largest float.
    static const Quaternion INVALID;

    bool operator==(const Quaternion& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
    Quaternion operator+(const Quaternion& o) const { return {w + o.w, x + o.x, y + o.y, z + o.z}; }
    Quaternion operator*(float s) const { return {w * s, x * s, y * s, z * s}; }
    Quaternion operator-() const { return {-w, -x, -y, -z}; }
    // Hamilton product.
    Quaternion operator*(const Quaternion& q) const;
    // Rotates a vector.
    Vector3 operator*(const Vector3& v) const;
    float dot(const Quaternion& q) const { return w * q.w + x * q.x + y * q.y + z * q.z; }

    // Pitch about X, yaw about Y, roll about Z, in degrees: rotY(yaw) x rotX(pitch) x rotZ(roll).
    void fromEulerAngle(float pitch, float yaw, float roll);
    void toEulerAngle(float& pitch, float& yaw, float& roll) const;
    // Radians; the axis is taken as unit length.
    void fromAngleAxis(float angle, const Vector3& axis);

    // Shortest-arc rotation taking the direction from onto the direction to.
    static Quaternion rotationBetween(const Vector3& from, const Vector3& to);
    // t is clamped to [0, 1]; nearly equal inputs are interpolated linearly and normalised.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t, bool shortestPath);
    void setSlerp(const Quaternion& a, const Quaternion& b, float t, bool shortestPath)
    {
        *this = slerp(a, b, t, shortestPath);
    }
    // The rotation whose third basis axis is forward.
    static Quaternion lookRotation(const Vector3& forward, const Vector3& up);
};

inline const Quaternion Quaternion::IDENTITY{1.0f, 0.0f, 0.0f, 0.0f};
inline const Quaternion Quaternion::INVALID{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};

} // namespace ZELK
