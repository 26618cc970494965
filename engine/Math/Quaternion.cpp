#include "Math/Quaternion.h"

#include "Math/ZelkMath.h"

#include <cmath>

namespace ZELK {

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y + y * q.w + z * q.x - x * q.z, w * q.z + z * q.w + x * q.y - y * q.x};
}

Vector3 Quaternion::operator*(const Vector3& v) const
{
    const Vector3 u(x, y, z);
    const Vector3 uv = u.crossProduct(v);
    const Vector3 uuv = u.crossProduct(uv);
    return v + uv * (2.0f * w) + uuv * 2.0f;
}

void Quaternion::fromEulerAngle(float pitch, float yaw, float roll)
{
    const float hp = pitch * Math::DEG_TO_RAD * 0.5f;
    const float hy = yaw * Math::DEG_TO_RAD * 0.5f;
    const float hr = roll * Math::DEG_TO_RAD * 0.5f;
    const float cp = std::cos(hp), sp = std::sin(hp);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cr = std::cos(hr), sr = std::sin(hr);
    w = cr * cp * cy + sr * sp * sy;
    x = cr * sp * cy + sr * cp * sy;
    y = cr * cp * sy - sr * sp * cy;
    z = sr * cp * cy - cr * sp * sy;
}

void Quaternion::toEulerAngle(float& pitch, float& yaw, float& roll) const
{
    const float s = 2.0f * (w * x - y * z);
    if (1.0f - std::fabs(s) < 1e-4f) {
        // Gimbal lock: the whole heading is reported as yaw.
        roll = 0.0f;
        pitch = s > 0.0f ? 90.0f : -90.0f;
        yaw = std::atan2(2.0f * (w * y - x * z), 1.0f - 2.0f * (y * y + z * z)) * Math::RAD_TO_DEG;
        return;
    }
    roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (z * z + x * x)) * Math::RAD_TO_DEG;
    pitch = Math::ASin(s) * Math::RAD_TO_DEG;
    yaw = std::atan2(2.0f * (w * y + z * x), 1.0f - 2.0f * (x * x + y * y)) * Math::RAD_TO_DEG;
}

void Quaternion::fromAngleAxis(float angle, const Vector3& axis)
{
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    w = std::cos(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
}

Quaternion Quaternion::rotationBetween(const Vector3& from, const Vector3& to)
{
    Vector3 a = from;
    Vector3 b = to;
    a.normalize();
    b.normalize();
    const Vector3 c = a.crossProduct(b);
    const float len = c.length();
    const float d = a.dot(b);
    if (len != 0.0f) {
        const Vector3 axis = c / len;
        const float half = Math::ACos(d) * 0.5f;
        const float s = std::sin(half);
        return {std::cos(half), axis.x * s, axis.y * s, axis.z * s};
    }
    if (d > 0.0f)
        return IDENTITY;
    // Opposite directions: half a turn about any axis perpendicular to from.
    Vector3 p = from.crossProduct(Vector3(1.0f, 0.0f, 0.0f));
    if (p.squaredLength() == 0.0f)
        p = from.crossProduct(Vector3(0.0f, 1.0f, 0.0f));
    p.normalize();
    Quaternion q;
    q.fromAngleAxis(Math::PI, p);
    return q;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& to, float t, bool shortestPath)
{
    Quaternion b = to;
    float d = a.dot(b);
    if (d < 0.0f && shortestPath) {
        b = -b;
        d = -d;
    }
    if (t >= 1.0f)
        t = 1.0f;
    if (t < 0.0f)
        t = 0.0f;
    if (std::fabs(d) >= 0.999f) {
        const Quaternion q = a * (1.0f - t) + b * t;
        const float len = std::sqrt(q.dot(q));
        return {q.w / len, q.x / len, q.y / len, q.z / len};
    }
    const float s = std::sqrt(1.0f - d * d);
    const float angle = std::atan2(s, d);
    return a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
}

Quaternion Quaternion::lookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = forward;
    const float flen = f.length();
    if (flen > 1e-8f)
        f = f / flen;
    Vector3 r = up.crossProduct(f);
    const float rlen = r.length();
    if (rlen > 1e-8f)
        r = r / rlen;
    const Vector3 u = f.crossProduct(r);

    // Columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;

    Quaternion q;
    const float trace = m00 + m11 + m22;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        const float k = 0.5f / s;
        q.w = s * 0.5f;
        q.x = (m21 - m12) * k;
        q.y = (m02 - m20) * k;
        q.z = (m10 - m01) * k;
    } else if (m00 >= m11 && m00 >= m22) {
        const float s = std::sqrt(m00 - m11 - m22 + 1.0f);
        const float k = 0.5f / s;
        q.x = s * 0.5f;
        q.y = (m01 + m10) * k;
        q.z = (m20 + m02) * k;
        q.w = (m21 - m12) * k;
    } else if (m22 < m11) {
        const float s = std::sqrt(m11 - m00 - m22 + 1.0f);
        const float k = 0.5f / s;
        q.y = s * 0.5f;
        q.x = (m01 + m10) * k;
        q.z = (m21 + m12) * k;
        q.w = (m02 - m20) * k;
    } else {
        const float s = std::sqrt(m22 - m00 - m11 + 1.0f);
        const float k = 0.5f / s;
        q.z = s * 0.5f;
        q.x = (m20 + m02) * k;
        q.y = (m21 + m12) * k;
        q.w = (m10 - m01) * k;
    }
    return q;
}

} // namespace ZELK
