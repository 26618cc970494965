#include "Math/Frustum.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace ZELK {
namespace {

// The cube -1..1 as a frustum: near z = -1, far z = 1.
Frustum unitCube()
{
    const Vector3 corners[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    const Plane planes[6] = {Plane({0, 0, 1}, 1),  Plane({0, 0, -1}, 1), Plane({1, 0, 0}, 1),
                             Plane({-1, 0, 0}, 1), Plane({0, -1, 0}, 1), Plane({0, 1, 0}, 1)};
    return Frustum(corners, planes);
}

TEST(Frustum, BoxTests)
{
    const Frustum f = unitCube();
    const struct
    {
        Box box;
        bool visible;
        Frustum::Classification cls;
        bool exact;
    } cases[] = {
        {Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), true, Frustum::INSIDE, true},
        {Box({0.5f, 0.5f, 0.5f}, {2, 2, 2}), true, Frustum::PARTIAL, true},
        {Box({1, 0, 0}, {3, 1, 1}), true, Frustum::PARTIAL, true}, // touching a plane exactly
        {Box({2, 2, 2}, {3, 3, 3}), false, Frustum::OUTSIDE, false},
        {Box({-5, -5, 3}, {5, 5, 4}), false, Frustum::OUTSIDE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.isBoxVisible(c.box), c.visible);
        EXPECT_EQ(f.classifyBox(c.box), c.cls);
        EXPECT_EQ(f.isVisible(c.box), c.visible);
        EXPECT_EQ(f.intersectsBox(c.box), c.exact);
    }
    // A box whose maximum lies below its minimum counts as visible for the plane-side test.
    EXPECT_TRUE(f.isVisible(Box({5, 5, 5}, {4, 6, 6})));
}

TEST(Frustum, OrientedBoxCorners)
{
    OBB box{{1, 2, 3}, {1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(box.getCorner(0), Vector3(0, 0, 0));
    EXPECT_EQ(box.getCorner(7), Vector3(2, 4, 6));
    EXPECT_EQ(box.getCorner(4), Vector3(2, 0, 0));
    EXPECT_EQ(box.getCorner(8), Vector3(FLT_MAX, FLT_MAX, FLT_MAX));
}

} // namespace
} // namespace ZELK
