#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/ZelkMath.h"

#include <gtest/gtest.h>

#include "MathExpect.h"
#include <cfloat>

#include <cmath>
#include <limits>
#include <set>
#include <thread>
#include <tuple>

namespace ZELK {
namespace {

using testing::expectNear;

void expectNear(const Quaternion& a, const Quaternion& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.w, b.w, eps);
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

void expectNear(const Matrix4& a, const Matrix4& b, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a[i][j], b[i][j], eps) << i << "," << j;
}

TEST(MathTypes, VectorNormalizeLeavesTinyVectorsAlone)
{
    for (Vector3 v : {Vector3(0, 0, 0), Vector3(1e-9f, 0, 0)}) {
        const Vector3 before = v;
        v.normalize();
        EXPECT_EQ(v, before);
    }
    Vector3 v(3, 0, 4);
    v.normalize();
    expectNear(v, Vector3(0.6f, 0, 0.8f));
    EXPECT_FLOAT_EQ(Vector3(1, 2, 3).dot(Vector3(4, 5, 6)), 32.0f);
}

TEST(MathTypes, ClampedInverseTrigonometry)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(Math::ACos(-2.0f), Math::PI);
    EXPECT_FLOAT_EQ(Math::ACos(nan), Math::PI);
    EXPECT_FLOAT_EQ(Math::ACos(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(Math::ACos(0.0f), std::acos(0.0f));
    EXPECT_FLOAT_EQ(Math::ASin(1.0f), 1.5707964f);
    EXPECT_FLOAT_EQ(Math::ASin(-1.0f), -1.5707964f);
    EXPECT_FLOAT_EQ(Math::ASin(nan), -1.5707964f);
}

TEST(MathTypes, EulerAnglesRoundTripAndGimbalCase)
{
    Quaternion q;
    EXPECT_EQ(q, Quaternion(1, 0, 0, 0));
    q.fromEulerAngle(23, -41, 67);
    float pitch, yaw, roll;
    q.toEulerAngle(pitch, yaw, roll);
    EXPECT_NEAR(pitch, 23, 1e-3);
    EXPECT_NEAR(yaw, -41, 1e-3);
    EXPECT_NEAR(roll, 67, 1e-3);

    // Equal to rotY(yaw) x rotX(pitch) x rotZ(roll).
    Quaternion ry, rx, rz;
    ry.fromAngleAxis(-41 * Math::DEG_TO_RAD, Vector3(0, 1, 0));
    rx.fromAngleAxis(23 * Math::DEG_TO_RAD, Vector3(1, 0, 0));
    rz.fromAngleAxis(67 * Math::DEG_TO_RAD, Vector3(0, 0, 1));
    expectNear(q, ry * rx * rz);

    q.fromEulerAngle(90, 30, 20);
    q.toEulerAngle(pitch, yaw, roll);
    EXPECT_EQ(pitch, 90.0f);
    EXPECT_EQ(roll, 0.0f);
    EXPECT_NEAR(yaw, 10.0f, 1e-2); // the whole heading: yaw - roll about the shared axis
}

TEST(MathTypes, QuaternionRotatesVectors)
{
    Quaternion q;
    q.fromAngleAxis(Math::HALF_PI, Vector3(0, 0, 1));
    expectNear(q * Vector3(1, 0, 0), Vector3(0, 1, 0));
}

TEST(MathTypes, RotationBetweenDirections)
{
    expectNear(Quaternion::rotationBetween(Vector3(1, 2, 3), Vector3(2, 4, 6)), Quaternion::IDENTITY);
    // Opposite directions: half a turn about (1,0,0) x (0,1,0).
    expectNear(Quaternion::rotationBetween(Vector3(1, 0, 0), Vector3(-1, 0, 0)), Quaternion(0, 0, 0, 1));
    const Quaternion q = Quaternion::rotationBetween(Vector3(0, 0, 2), Vector3(0, 3, 0));
    expectNear(q * Vector3(0, 0, 1), Vector3(0, 1, 0));
}

TEST(MathTypes, SlerpClampsAndInterpolates)
{
    Quaternion a, b;
    b.fromAngleAxis(Math::HALF_PI, Vector3(0, 1, 0));
    expectNear(Quaternion::slerp(a, b, 2.0f, true), Quaternion::slerp(a, b, 1.0f, true));
    expectNear(Quaternion::slerp(a, b, -1.0f, true), Quaternion::slerp(a, b, 0.0f, true));
    expectNear(Quaternion::slerp(a, b, 1.0f, true), b);

    Quaternion half;
    half.fromAngleAxis(Math::HALF_PI / 2, Vector3(0, 1, 0));
    Quaternion out;
    out.setSlerp(a, b, 0.5f, true);
    expectNear(out, half);

    // Shortest path takes the nearer of b and -b.
    expectNear(Quaternion::slerp(a, -b, 0.5f, true), half);

    // Nearly equal inputs: normalised linear interpolation.
    Quaternion near(0.9999f, 0.01f, 0, 0);
    const Quaternion n = Quaternion::slerp(a, near, 0.5f, false);
    EXPECT_NEAR(n.dot(n), 1.0f, 1e-6);
}

TEST(MathTypes, LookRotationPointsTheThirdAxisForward)
{
    const Vector3 ups[] = {Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(1, 0, 0)};
    const Vector3 forwards[] = {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(0, 1, 0)};
    for (int i = 0; i < 4; ++i) {
        Vector3 f = forwards[i] * 3.0f;
        const Quaternion q = Quaternion::lookRotation(f, ups[i]);
        f.normalize();
        expectNear(q * Vector3(0, 0, 1), f);
    }
}

TEST(MathTypes, MatrixBuildersAgree)
{
    const float theta = 0.7f;
    Matrix4 euler;
    euler.fromEulerYXZ(0, 0, theta);
    Quaternion qz;
    qz.fromAngleAxis(theta, Vector3(0, 0, 1));
    Matrix4 fromQ;
    fromQ.fromQuaternion(qz);
    expectNear(euler, fromQ);
    EXPECT_NEAR(euler[0][0], std::cos(theta), 1e-6);
    EXPECT_NEAR(euler[0][1], std::sin(theta), 1e-6);

    Matrix4 axis;
    axis.fromAxisAngle(Vector3(0, 0, 1), theta);
    expectNear(axis, fromQ);

    // fromEulerYXZ = Ry x Rx x Rz, each rotation pre-multiplied.
    Matrix4 ry, rx, rz;
    ry.fromAxisAngle(Vector3(0, 1, 0), 0.3f);
    rx.fromAxisAngle(Vector3(1, 0, 0), -0.4f);
    rz.fromAxisAngle(Vector3(0, 0, 1), 1.1f);
    Matrix4 yxz;
    yxz.fromEulerYXZ(0.3f, -0.4f, 1.1f);
    expectNear(yxz, ry * rx * rz);

    Matrix4 rotated;
    rotated.rotate(Vector3(0, 1, 0), 0.3f);
    expectNear(rotated, ry);

    // Row vectors: (1,0,0) rotated by a quarter turn about Z is (0,1,0).
    Matrix4 quarter;
    quarter.fromAxisAngle(Vector3(0, 0, 1), Math::HALF_PI);
    expectNear(quarter.rotateVector(Vector3(1, 0, 0)), Vector3(0, 1, 0));
    // The quaternion and the matrix rotate the same way.
    Quaternion q;
    q.fromEulerAngle(10, 20, 30);
    Matrix4 mq;
    mq.fromQuaternion(q);
    expectNear(mq.rotateVector(Vector3(1, 2, 3)), q * Vector3(1, 2, 3), 1e-4f);
}

TEST(MathTypes, InverseUndoesAnAffineMatrix)
{
    Matrix4 m;
    m.fromEulerYXZ(0.3f, 1.2f, -0.5f);
    m[3][0] = 4;
    m[3][1] = -2;
    m[3][2] = 7;
    Matrix4 inv = m;
    EXPECT_EQ(&inv.inverse(), &inv);
    expectNear(m * inv, Matrix4::IDENTITY);

    Matrix4 singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
    singular.inverse();
    EXPECT_FALSE(std::isfinite(singular[0][0]));
}

TEST(MathTypes, QuadCornerFrame)
{
    const Vector4 quad[4] = {{0, 2, 0, 0}, {9, 9, 9, 0}, {0, 0, 0, 0}, {3, 0, 0, 0}};
    Matrix4 m;
    m.fromQuadCorners(quad);
    expectNear(m, Matrix4(3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1));
}

TEST(MathTypes, ColorPacksClampedBytes)
{
    EXPECT_EQ(Color(1, 0.5f, 0, 2).getABGR(), 0xFF0080FFu);
    EXPECT_EQ(Color(-1, 0.2f, 1, 0).getABGR(), 0x00FF3300u);
}

TEST(MathTypes, RectangleRemap)
{
    struct R
    {
        float left, top, right, bottom;
    };
    const R out = Math::RemapRect(R{10, 20, 30, 60}, R{0.5f, 0.25f, 1, 0.5f});
    EXPECT_FLOAT_EQ(out.left, 20);
    EXPECT_FLOAT_EQ(out.top, 30);
    EXPECT_FLOAT_EQ(out.right, 30);
    EXPECT_FLOAT_EQ(out.bottom, 40);
}

TEST(MathTypes, BoxCornersAndNullState)
{
    Box box(Vector3(-1, -2, -3), Vector3(1, 2, 3));
    std::set<std::tuple<float, float, float>> corners;
    for (int i = 0; i < 8; ++i) {
        const Vector3 c = box.getCorner(i);
        corners.insert({c.x, c.y, c.z});
    }
    EXPECT_EQ(corners.size(), 8u);
    EXPECT_EQ(box.getCorner(3), box.getMaximum());
    EXPECT_EQ(box.getCorner(6), box.getMinimum());
    EXPECT_EQ(box.getCorner(8), Vector3::ZERO);

    Box null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.getMinimum(), Vector3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(null.getMaximum(), Vector3(FLT_MIN, FLT_MIN, FLT_MIN));
    box = null;
    EXPECT_EQ(box.getExtent(), Box::EXTENT_NULL);
    EXPECT_EQ(box.getMinimum(), Vector3(FLT_MAX, FLT_MAX, FLT_MAX));
}

TEST(MathTypes, BoxCullingAgreesWithThePlaneSides)
{
    // The cube [-10, 10]^3 with inward normals.
    CullVolume volume;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        volume.planes[i] = Plane(normals[i], 10);

    struct Case
    {
        Vector3 min, max;
        bool visible, inside;
    } cases[] = {
        {{-1, -1, -1}, {1, 1, 1}, true, true},    // wholly inside
        {{5, 5, 5}, {15, 15, 15}, true, false},   // straddles
        {{11, -1, -1}, {12, 1, 1}, false, false}, // wholly outside one plane
    };
    for (const Case& c : cases) {
        const Box box(c.min, c.max);
        EXPECT_EQ(box.isVisible(volume), c.visible);
        EXPECT_EQ(box.isInside(volume), c.inside);
    }
}

} // namespace
} // namespace ZELK

TEST(MathTypes, EffectRandomRepeatsTheClassicSequence)
{
    // The first numbers of the classic C run-time generator after seeding with 1.
    ZELK::Math::SeedRandom(1);
    const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
    for (int32_t value : expected)
        EXPECT_EQ(value, ZELK::Math::Random15());
    // A seed restarts the sequence; the unit value reaches both ends of [0, 1].
    EXPECT_FLOAT_EQ(41.0f / 32767.0f, ZELK::Math::UnitRandom(1));
    EXPECT_FLOAT_EQ(2.0f + 3.0f * 18467.0f / 32767.0f, ZELK::Math::RangeRandom(2.0f, 5.0f));
    // Each thread has its own sequence.
    int32_t other = 0;
    std::thread([&] { other = ZELK::Math::Random15(); }).join();
    EXPECT_EQ(41, other);
}
