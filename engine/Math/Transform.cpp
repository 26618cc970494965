#include "Math/Transform.h"

#include <algorithm>
#include <cmath>

namespace ZELK {

namespace {

constexpr float kDegToRad = 0.017453292f;
const float kRadToDeg = 0.31830987f * 180.0f;

Vector3 normalised(Vector3 v)
{
    v.normalize();
    return v;
}

bool nearlyEqual(float a, float b)
{
    return std::fabs(a - b) <= std::max({1.0f, std::fabs(a), std::fabs(b)}) * 1e-4f;
}

Matrix3 rows(float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    Matrix3 r;
    r.m[0][0] = a, r.m[0][1] = b, r.m[0][2] = c;
    r.m[1][0] = d, r.m[1][1] = e, r.m[1][2] = f;
    r.m[2][0] = g, r.m[2][1] = h, r.m[2][2] = i;
    return r;
}

float rowLength(const Matrix3& b, int r)
{
    return Vector3(b.m[r][0], b.m[r][1], b.m[r][2]).length();
}

} // namespace

Matrix3 Matrix3::operator*(const Matrix3& o) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
}

Vector3 Matrix3::operator*(const Vector3& v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

void Matrix3::setColumn(int c, const Vector3& v)
{
    m[0][c] = v.x;
    m[1][c] = v.y;
    m[2][c] = v.z;
}

void Matrix3::fromScale(const Vector3& s)
{
    *this = rows(s.x, 0, 0, 0, s.y, 0, 0, 0, s.z);
}

void Matrix3::fromAxisAngle(const Vector3& a, float degrees)
{
    const float len2 = a.squaredLength();
    if (len2 < 0.9999f || len2 > 1.0001f)
        return;
    const float rad = degrees * kDegToRad, c = std::cos(rad), s = std::sin(rad), t = 1.0f - c;
    *this = rows(a.x * a.x + (1 - a.x * a.x) * c, a.x * a.y * t - a.z * s, a.x * a.z * t + a.y * s,
                 a.x * a.y * t + a.z * s, a.y * a.y + (1 - a.y * a.y) * c, a.y * a.z * t - a.x * s,
                 a.x * a.z * t - a.y * s, a.y * a.z * t + a.x * s, a.z * a.z + (1 - a.z * a.z) * c);
}

void Matrix3::fromEulerYXZ(const Vector3& d)
{
    const float cx = std::cos(d.x * kDegToRad), sx = std::sin(d.x * kDegToRad);
    const float cy = std::cos(d.y * kDegToRad), sy = std::sin(d.y * kDegToRad);
    const float cz = std::cos(d.z * kDegToRad), sz = std::sin(d.z * kDegToRad);
    *this = rows(cy, 0, sy, 0, 1, 0, -sy, 0, cy) * rows(1, 0, 0, 0, cx, -sx, 0, sx, cx) *
            rows(cz, -sz, 0, sz, cz, 0, 0, 0, 1);
}

void Matrix3::fromQuaternion(const Quaternion& q)
{
    // Dividing by the squared norm takes the place of normalising q.
    const float n = (q.z * q.z + q.y * q.y) + (q.w * q.w + q.x * q.x);
    const float s = 2.0f * (1.0f / n);
    const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
    const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    *this = rows(1 - (zz + yy), xy - wz, xz + wy, xy + wz, 1 - (zz + xx), yz - wx, xz - wy, yz + wx,
                 1 - (yy + xx));
}

void Matrix3::transpose()
{
    std::swap(m[0][1], m[1][0]);
    std::swap(m[0][2], m[2][0]);
    std::swap(m[1][2], m[2][1]);
}

float Matrix3::determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

void Matrix3::inverse()
{
    const float det = determinant();
    if (!(det < 0.0f || det > 0.0f))
        return;
    const float k = 1.0f / det;
    *this = rows((m[1][1] * m[2][2] - m[1][2] * m[2][1]) * k, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k,
                 (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k, (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * k,
                 (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k, (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k,
                 (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * k, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k,
                 (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k);
}

void Matrix3::orthonormalize()
{
    Vector3 x = normalised(column(0));
    Vector3 y = column(1), z = column(2);
    y = normalised(y - x * x.dot(y));
    z = normalised(z - x * x.dot(z) - y * y.dot(z));
    setColumn(0, x);
    setColumn(1, y);
    setColumn(2, z);
}

bool Matrix3::isRotation() const
{
    const float det = determinant();
    if (std::fabs(det - 1.0f) > std::max(1.0f, std::fabs(det)) * 1e-4f)
        return false;
    Matrix3 t = *this;
    t.transpose();
    const Matrix3 p = *this * t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!nearlyEqual(p.m[i][j], i == j ? 1.0f : 0.0f))
                return false;
    return true;
}

Quaternion Matrix3::toQuaternion() const
{
    if (!isRotation())
        return Quaternion(1, 0, 0, 0);
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f), k = 0.5f / s;
        return Quaternion(s / 2, (m[2][1] - m[1][2]) * k, (m[0][2] - m[2][0]) * k, (m[1][0] - m[0][1]) * k);
    }
    int i = m[0][0] >= m[1][1] ? (m[0][0] < m[2][2] ? 2 : 0) : (m[1][1] < m[2][2] ? 2 : 1);
    const int j = (i + 1) % 3, k2 = (i + 2) % 3;
    const float s = std::sqrt(m[i][i] - m[j][j] - m[k2][k2] + 1.0f), k = 0.5f / s;
    float v[3];
    v[i] = s / 2;
    v[j] = (m[j][i] + m[i][j]) * k;
    v[k2] = (m[k2][i] + m[i][k2]) * k;
    return Quaternion((m[k2][j] - m[j][k2]) * k, v[0], v[1], v[2]);
}

Quaternion Matrix3::getRotationQuat() const
{
    Matrix3 copy = *this;
    copy.orthonormalize();
    if (copy.determinant() < 0.0f)
        for (auto& row : copy.m)
            for (float& v : row)
                v = -v;
    return copy.toQuaternion();
}

Vector3 Matrix3::getEulerYXZ() const
{
    if (m[1][2] >= 0.9999f)
        return {-90.0f, -std::atan2(m[0][1], m[0][0]) * kRadToDeg, 0.0f};
    if (m[1][2] > -0.9999f) {
        if (m[1][0] == 0 && m[0][1] == 0 && m[0][2] == 0 && m[2][0] == 0 && m[0][0] == 1)
            return {std::atan2(-m[1][2], m[1][1]) * kRadToDeg, 0.0f, 0.0f};
        return {std::asin(-m[1][2]) * kRadToDeg, std::atan2(m[0][2], m[2][2]) * kRadToDeg,
                std::atan2(m[1][0], m[1][1]) * kRadToDeg};
    }
    return {90.0f, std::atan2(m[0][1], m[0][0]) * kRadToDeg, 0.0f};
}

Vector3 Matrix3::getRotationEuler() const
{
    Matrix3 copy = *this;
    copy.orthonormalize();
    if (copy.determinant() < 0.0f)
        return {-1.0f, -1.0f, -1.0f};
    return copy.getEulerYXZ();
}

Vector3 Matrix3::getScale() const
{
    Vector3 s(column(0).length(), column(1).length(), column(2).length());
    return determinant() > 0.0f ? s : -s;
}

Matrix3 Matrix3::slerp(const Matrix3& to, float t) const
{
    Matrix3 r(Quaternion::slerp(getRotationQuat(), to.getRotationQuat(), t, true));
    for (int i = 0; i < 3; ++i) {
        const float from = rowLength(*this, i), len = from + (rowLength(to, i) - from) * t;
        for (float& v : r.m[i])
            v *= len;
    }
    return r;
}

// --- Transform ------------------------------------------------------------------------------------

Transform Transform::build(const Vector3& position, const Vector3& degrees, const Vector3& scale)
{
    Transform t;
    Matrix3 rotation, scaling;
    rotation.fromEulerYXZ(degrees);
    scaling.fromScale(scale);
    t.basis = rotation * scaling;
    t.origin = position;
    return t;
}

Transform Transform::xform(const Transform& other) const
{
    Transform t;
    t.basis = basis * other.basis;
    t.origin = basis * other.origin + origin;
    return t;
}

Transform Transform::toLocalTransform(const Transform& other) const
{
    Transform inv = *this;
    inv.inverse();
    return inv.xform(other);
}

void Transform::setRotation(const Vector3& degrees)
{
    Matrix3 rotation, scaling;
    rotation.fromEulerYXZ(degrees);
    scaling.fromScale(getScale());
    basis = rotation * scaling;
}

void Transform::setRotationQuat(const Quaternion& q)
{
    Matrix3 scaling;
    scaling.fromScale(getScale());
    basis = Matrix3(q) * scaling;
}

void Transform::setScale(const Vector3& s)
{
    Matrix3 scaling;
    scaling.fromScale(s);
    basis = Matrix3(basis.getRotationQuat()) * scaling;
}

void Transform::inverse()
{
    basis.inverse();
    origin = -(basis * origin);
}

void Transform::affineInverse()
{
    basis.transpose();
    origin = -(basis * origin);
}

void Transform::interpolateWith(const Transform& other, float t)
{
    basis = basis.slerp(other.basis, t);
    origin = origin + (other.origin - origin) * std::clamp(t, 0.0f, 1.0f);
}

bool Transform::lookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    if (eye == target || up.length() == 0.0f)
        return false;
    const Vector3 z = normalised(eye - target);
    const Vector3 xRaw = up.crossProduct(z);
    const Vector3 y = normalised(z.crossProduct(xRaw));
    if (xRaw.length() == 0.0f)
        return false;
    basis.setColumn(0, normalised(xRaw));
    basis.setColumn(1, y);
    basis.setColumn(2, z);
    origin = eye;
    return true;
}

} // namespace ZELK
