#include "Math/SimpleSpline.h"

#include <gtest/gtest.h>

#include "MathExpect.h"

namespace ZELK {
namespace {

using testing::expectNear;

TEST(SimpleSpline, TangentsAndSamplesAsWorkedByHand)
{
    SimpleSpline two;
    two.addPoint({0, 0, 0});
    two.addPoint({2, 4, 0});
    expectNear(two.getTangent(0), {1, 2, 0});
    expectNear(two.getTangent(1), {1, 2, 0});
    expectNear(two.interpolate(0.5f), {1, 2, 0});
    // h1..h4 at t = 0.25: 0.84375, 0.15625, 0.140625, -0.046875.
    expectNear(two.interpolate(0u, 0.25f), {0.15625f * 2 + 0.09375f, 0.15625f * 4 + 0.1875f, 0});
    EXPECT_EQ(two.interpolate(1.0f), Vector3(2, 4, 0));
    EXPECT_EQ(two.interpolate(0.0f), Vector3(0, 0, 0));

    SimpleSpline closed;
    for (const Vector3& p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 0, 0)})
        closed.addPoint(p);
    expectNear(closed.getTangent(0), {0, -0.5f, 0}); // (B - C) / 2
    expectNear(closed.getTangent(3), closed.getTangent(0));

    SimpleSpline one;
    one.addPoint({3, 3, 3});
    EXPECT_EQ(one.interpolate(0.0f), Vector3(3, 3, 3));
    EXPECT_EQ(SimpleSpline().interpolate(0.5f), Vector3::ZERO);
    EXPECT_EQ(two.interpolate(7.0f), Vector3(2, 4, 0));
}

} // namespace
} // namespace ZELK
