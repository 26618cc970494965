#pragma once

// 4x4 matrix in the row-vector convention: a point transforms as v' = v x M, the translation is
// row 3. Stored row-major. Rotation angles are in radians.

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace ZELK {

struct Matrix4
{
    float m[4][4];

    // The identity.
    Matrix4();
    Matrix4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
            float m21, float m22, float m23, float m30, float m31, float m32, float m33);

    static const Matrix4 IDENTITY;

    float* operator[](int row) { return m[row]; }
    const float* operator[](int row) const { return m[row]; }
    Matrix4 operator*(const Matrix4& o) const;
    bool operator==(const Matrix4& o) const;

    Matrix4 transpose() const
    {
        Matrix4 t;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                t.m[i][j] = m[j][i];
        return t;
    }
    // In place, by cofactors; a singular matrix gives non-finite entries.
    Matrix4& inverse();

    // Rotation part from q (not normalised); zero translation.
    void fromQuaternion(const Quaternion& q);
    // Rotation about a unit axis; zero translation.
    void fromAxisAngle(const Vector3& axis, float angle);
    // Pre-multiplies by a rotation: M = R x M.
    void rotate(const Vector3& axis, float angle);
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    // Ry x Rx x Rz.
    void fromEulerYXZ(float yAngle, float xAngle, float zAngle);

    // Camera matrices: right-handed, looking along -z, depth 0 at the near plane and 1 at the far.
    static void makeLookAtRH(Matrix4& out, const Vector3& eye, const Vector3& target, const Vector3& up);
    static void makeOrthoRH(Matrix4& out, float width, float height, float nearZ, float farZ);
    // fovY in radians; aspect is width over height.
    static void makePerspectiveFovRH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ);

    // A direction through the upper 3x3 block; the translation is ignored.
    Vector3 rotateVector(const Vector3& v) const;

    // The frame of a particle quad from its corners 0, 2 and 3 (positions in xyz): the edge
    // vectors from corner 2, their normal scaled to the length of the second edge, and corner 2
    // as translation.
    void fromQuadCorners(const Vector4 quad[4]);
};

} // namespace ZELK
