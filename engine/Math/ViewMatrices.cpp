// The camera's view and projection matrices: right-handed, looking along -z, depth 0 at the near
// plane and 1 at the far plane, row vectors (translation in row 3).

#include <cmath>

#include "Math/Matrix4.h"

namespace ZELK {

namespace {
void zero(Matrix4& out)
{
    for (auto& row : out.m)
        for (float& v : row)
            v = 0.0f;
}
} // namespace

void Matrix4::makeLookAtRH(Matrix4& out, const Vector3& eye, const Vector3& target, const Vector3& up)
{
    Vector3 u = up;
    u.normalize();
    Vector3 z = eye - target;
    z.normalize();
    Vector3 x = u.crossProduct(z);
    x.normalize();
    const Vector3 y = z.crossProduct(x);
    out = Matrix4(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -x.dot(eye), -y.dot(eye),
                  -z.dot(eye), 1.0f);
}

void Matrix4::makeOrthoRH(Matrix4& out, float width, float height, float nearZ, float farZ)
{
    zero(out);
    out.m[0][0] = 2.0f / (width * 0.5f - width * -0.5f);
    out.m[1][1] = 2.0f / (height * 0.5f - height * -0.5f);
    out.m[2][2] = 1.0f / (nearZ - farZ);
    out.m[3][2] = out.m[2][2] * nearZ;
    out.m[3][0] = out.m[3][1] = -0.0f;
    out.m[3][3] = 1.0f;
}

void Matrix4::makePerspectiveFovRH(Matrix4& out, float fovY, float aspect, float nearZ, float farZ)
{
    zero(out);
    const float t = std::tan(fovY * 0.5f);
    out.m[1][1] = 1.0f / t;
    out.m[0][0] = (1.0f / t) / aspect;
    out.m[2][2] = farZ / (nearZ - farZ);
    out.m[2][3] = -1.0f;
    out.m[3][2] = out.m[2][2] * nearZ;
}

} // namespace ZELK
