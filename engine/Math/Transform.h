#pragma once

// A 3x3 basis (rotation times scale) and an affine transform (basis plus origin), in the
// column-vector convention: v' = M x v, the columns are the images of the axes. Euler angles are
// degrees in Y-X-Z order.

#include "Math/Quaternion.h"
#include "Math/Vector3.h"

namespace ZELK {

struct Matrix3
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Matrix3() = default;
    // The rotation of q / |q|; any non-zero multiple of q gives the same matrix.
    explicit Matrix3(const Quaternion& q) { fromQuaternion(q); }
    Matrix3& operator=(const Quaternion& q)
    {
        fromQuaternion(q);
        return *this;
    }

    Matrix3 operator*(const Matrix3& o) const;
    Vector3 operator*(const Vector3& v) const;

    void fromScale(const Vector3& s);
    // Left unchanged unless the axis has unit length (within 1e-4 of its square).
    void fromAxisAngle(const Vector3& axis, float degrees);
    void fromEulerYXZ(const Vector3& degrees);
    void fromQuaternion(const Quaternion& q);

    void transpose();
    // Left unchanged when singular.
    void inverse();
    void orthonormalize();
    float determinant() const;
    bool isRotation() const;
    Vector3 column(int c) const { return {m[0][c], m[1][c], m[2][c]}; }
    void setColumn(int c, const Vector3& v);

    // The identity unless this is a rotation.
    Quaternion toQuaternion() const;
    Quaternion getRotationQuat() const;
    Vector3 getEulerYXZ() const;
    // (-1, -1, -1) for a mirrored basis.
    Vector3 getRotationEuler() const;
    // Column lengths, all negated when the determinant is not positive.
    Vector3 getScale() const;
    // Rotation slerped along the shortest path; each row's length blended linearly with t.
    Matrix3 slerp(const Matrix3& to, float t) const;
};

class Transform
{
public:
    Matrix3 basis;
    Vector3 origin;

    static Transform build(const Vector3& position, const Vector3& degrees, const Vector3& scale);

    Vector3 operator*(const Vector3& p) const { return basis * p + origin; }
    // this·other: other first, then this.
    Transform xform(const Transform& other) const;
    Transform toLocalTransform(const Transform& other) const;

    void setPosition(const Vector3& v) { origin = v; }
    const Vector3& getPosition() const { return origin; }
    void setRotation(const Vector3& degrees);
    void setRotationQuat(const Quaternion& q);
    void setScale(const Vector3& s);
    Vector3 getRotation() const { return basis.getRotationEuler(); }
    Quaternion getQuaternion() const { return basis.toQuaternion(); }
    Vector3 getScale() const { return basis.getScale(); }

    void inverse();
    void affineInverse();
    void interpolateWith(const Transform& other, float t);
    // False, and nothing changes, when eye equals target or up is zero or along the view line.
    bool lookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
};

} // namespace ZELK
