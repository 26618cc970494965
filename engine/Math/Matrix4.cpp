#include "Math/Matrix4.h"

#include <cmath>

namespace ZELK {

const Matrix4 Matrix4::IDENTITY;

Matrix4::Matrix4() : Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1) {}

Matrix4::Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
                 float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
{
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    return r;
}

bool Matrix4::operator==(const Matrix4& o) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != o.m[i][j])
                return false;
    return true;
}

Matrix4& Matrix4::inverse()
{
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2], m03 = m[0][3];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2], m13 = m[1][3];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2], m23 = m[2][3];
    const float m30 = m[3][0], m31 = m[3][1], m32 = m[3][2], m33 = m[3][3];

    // 2x2 minors of the lower two rows.
    const float v0 = m20 * m31 - m21 * m30, v1 = m20 * m32 - m22 * m30, v2 = m20 * m33 - m23 * m30;
    const float v3 = m21 * m32 - m22 * m31, v4 = m21 * m33 - m23 * m31, v5 = m22 * m33 - m23 * m32;

    // Cofactors of row 0 give the determinant.
    const float t00 = +(v5 * m11 - v4 * m12 + v3 * m13);
    const float t10 = -(v5 * m10 - v2 * m12 + v1 * m13);
    const float t20 = +(v4 * m10 - v2 * m11 + v0 * m13);
    const float t30 = -(v3 * m10 - v1 * m11 + v0 * m12);
    const float invDet = 1.0f / (t00 * m00 + t10 * m01 + t20 * m02 + t30 * m03);

    const float d00 = t00 * invDet, d10 = t10 * invDet, d20 = t20 * invDet, d30 = t30 * invDet;
    const float d01 = -(v5 * m01 - v4 * m02 + v3 * m03) * invDet;
    const float d11 = +(v5 * m00 - v2 * m02 + v1 * m03) * invDet;
    const float d21 = -(v4 * m00 - v2 * m01 + v0 * m03) * invDet;
    const float d31 = +(v3 * m00 - v1 * m01 + v0 * m02) * invDet;

    // 2x2 minors of rows 0 and 1.
    const float u0 = m10 * m31 - m11 * m30, u1 = m10 * m32 - m12 * m30, u2 = m10 * m33 - m13 * m30;
    const float u3 = m11 * m32 - m12 * m31, u4 = m11 * m33 - m13 * m31, u5 = m12 * m33 - m13 * m32;
    const float d02 = +(u5 * m01 - u4 * m02 + u3 * m03) * invDet;
    const float d12 = -(u5 * m00 - u2 * m02 + u1 * m03) * invDet;
    const float d22 = +(u4 * m00 - u2 * m01 + u0 * m03) * invDet;
    const float d32 = -(u3 * m00 - u1 * m01 + u0 * m02) * invDet;

    const float w0 = m21 * m10 - m20 * m11, w1 = m22 * m10 - m20 * m12, w2 = m23 * m10 - m20 * m13;
    const float w3 = m22 * m11 - m21 * m12, w4 = m23 * m11 - m21 * m13, w5 = m23 * m12 - m22 * m13;
    const float d03 = -(w5 * m01 - w4 * m02 + w3 * m03) * invDet;
    const float d13 = +(w5 * m00 - w2 * m02 + w1 * m03) * invDet;
    const float d23 = -(w4 * m00 - w2 * m01 + w0 * m03) * invDet;
    const float d33 = +(w3 * m00 - w1 * m01 + w0 * m02) * invDet;

    *this = Matrix4(d00, d01, d02, d03, d10, d11, d12, d13, d20, d21, d22, d23, d30, d31, d32, d33);
    return *this;
}

void Matrix4::fromQuaternion(const Quaternion& q)
{
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    *this = Matrix4(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y), 0, //
                    2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x), 0, //
                    2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y), 0, //
                    0, 0, 0, 1);
}

void Matrix4::fromAxisAngle(const Vector3& axis, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    *this = Matrix4(x * x * t + c, x * y * t + z * s, x * z * t - y * s, 0, //
                    x * y * t - z * s, y * y * t + c, y * z * t + x * s, 0, //
                    x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0, //
                    0, 0, 0, 1);
}

void Matrix4::rotate(const Vector3& axis, float angle)
{
    Matrix4 r;
    r.fromAxisAngle(axis, angle);
    *this = r * *this;
}

namespace {

// Rows a and b become c*a + s*b and c*b - s*a.
void rotateRows(float (&m)[4][4], int a, int b, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    for (int j = 0; j < 4; ++j) {
        const float ra = m[a][j], rb = m[b][j];
        m[a][j] = c * ra + s * rb;
        m[b][j] = c * rb - s * ra;
    }
}

} // namespace

void Matrix4::rotateX(float angle)
{
    rotateRows(m, 1, 2, angle);
}

void Matrix4::rotateY(float angle)
{
    rotateRows(m, 2, 0, angle);
}

void Matrix4::rotateZ(float angle)
{
    rotateRows(m, 0, 1, angle);
}

void Matrix4::fromEulerYXZ(float yAngle, float xAngle, float zAngle)
{
    *this = IDENTITY;
    rotateZ(zAngle);
    rotateX(xAngle);
    rotateY(yAngle);
}

Vector3 Matrix4::rotateVector(const Vector3& v) const
{
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

void Matrix4::fromQuadCorners(const Vector4 quad[4])
{
    const Vector3 c0(quad[0].x, quad[0].y, quad[0].z);
    const Vector3 c2(quad[2].x, quad[2].y, quad[2].z);
    const Vector3 c3(quad[3].x, quad[3].y, quad[3].z);
    const Vector3 row0 = c3 - c2;
    const Vector3 row1 = c0 - c2;
    Vector3 n = row0.crossProduct(row1);
    n.normalize();
    const Vector3 row2 = n * row1.length();
    *this = Matrix4(row0.x, row0.y, row0.z, 0, row1.x, row1.y, row1.z, 0, row2.x, row2.y, row2.z, 0, c2.x,
                    c2.y, c2.z, 1);
}

} // namespace ZELK
