#include "Math/Transform.h"

#include <gtest/gtest.h>

#include "MathExpect.h"

#include <cmath>

namespace ZELK {
namespace {

using testing::expectNear;

void expectRows(const Matrix3& b, const float (&e)[9])
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(b.m[i / 3][i % 3], e[i], 1e-6f) << "entry " << i;
}

TEST(Matrix3, FromQuaternionIsTheRotationOfTheNormalisedQuaternion)
{
    const float h = std::sqrt(0.5f);
    struct Case
    {
        Quaternion q;
        float rows[9];
    } cases[] = {
        {{1, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},   {{2, 0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {{h, 0, 0, h}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},  {{0, 0, 0, 1}, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        {{0, 0, 0, 3}, {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases)
        expectRows(Matrix3(c.q), c.rows);
}

TEST(Matrix3, EulerAnglesRoundTripAndAxisAnglesNeedAUnitAxis)
{
    Matrix3 b;
    b.fromEulerYXZ({30, 45, 60});
    expectNear(b.getEulerYXZ(), {30, 45, 60}, 1e-3f);
    EXPECT_TRUE(b.isRotation());

    Matrix3 unchanged;
    unchanged.fromAxisAngle({0, 0, 2}, 90);
    expectRows(unchanged, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    unchanged.fromAxisAngle({0, 0, 1}, 90);
    expectRows(unchanged, {0, -1, 0, 1, 0, 0, 0, 0, 1});

    Matrix3 singular;
    singular.fromScale({1, 0, 1});
    singular.inverse();
    expectRows(singular, {1, 0, 0, 0, 0, 0, 0, 0, 1});
}

TEST(Transform, BuildScaleRotationAndQuaternionsAsWorkedByHand)
{
    const Transform t = Transform::build({1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    expectNear(t * Vector3(1, 0, 0), {1, 2, 1});
    expectNear(t.getScale(), {2, 2, 2});
    // Scaled: not a rotation, so the plain quaternion is the identity, the rotation one is not.
    const Quaternion plain = t.getQuaternion();
    EXPECT_FLOAT_EQ(plain.w, 1);
    const Quaternion rotation = t.basis.getRotationQuat();
    EXPECT_NEAR(std::fabs(rotation.y), std::sqrt(0.5f), 1e-5f);

    Transform mirrored = Transform::build({0, 0, 0}, {10, 20, 30}, {1, -1, 1});
    expectNear(mirrored.getScale(), {-1, -1, -1});
    expectNear(mirrored.getRotation(), {-1, -1, -1});

    Transform back = t;
    back.inverse();
    expectNear(back.xform(t) * Vector3(5, 6, 7), {5, 6, 7});
    expectNear(t.toLocalTransform(t) * Vector3(5, 6, 7), {5, 6, 7});
}

TEST(Transform, LookAtAndInterpolation)
{
    Transform t;
    EXPECT_FALSE(t.lookAt({1, 1, 1}, {1, 1, 1}, {0, 1, 0}));
    EXPECT_FALSE(t.lookAt({0, 5, 0}, {0, 0, 0}, {0, 1, 0}));
    ASSERT_TRUE(t.lookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0}));
    expectNear(t.basis.column(2), {0, 0, 1});
    expectNear(t.origin, {0, 0, 5});

    Transform a = Transform::build({0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    const Transform b = Transform::build({10, 0, 0}, {0, 0, 0}, {2, 2, 2});
    a.interpolateWith(b, 1.5f);
    expectNear(a.origin, {10, 0, 0});             // the origin stops at the other's
    expectNear(a.getScale(), {2.5f, 2.5f, 2.5f}); // the scale keeps extrapolating
}

} // namespace
} // namespace ZELK
