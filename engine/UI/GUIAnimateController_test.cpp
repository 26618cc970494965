#include "UI/GUIAnimateController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GUITestFixture.h"

namespace ZELK {
namespace {

using testing::GUITest;

class AnimateTest : public GUITest
{
protected:
    float x(GUIWindow* w) { return w->GetArea().min.x.offset; }
    float y(GUIWindow* w) { return w->GetArea().min.y.offset; }
};

TEST_F(AnimateTest, OpeningAnimationsEndOnTheSavedAreaWithFullAlpha)
{
    GUIWindow* w = make("DefaultWindow", "w");
    w->SetArea(area(50, 60, 100, 40));
    for (int type : {1, 2, 3, 4, 5, 6}) {
        GUIAnimateController c(w);
        c.SetAnimateType(type);
        c.Start();
        ASSERT_TRUE(c.IsStarted());
        for (int i = 0; i < 50 && c.IsStarted(); ++i)
            c.Update(16);
        EXPECT_FALSE(c.IsStarted()) << type;
        EXPECT_EQ(w->GetUnclippedOuterRect(), GUIRect(50, 60, 150, 100)) << type;
        EXPECT_EQ(w->GetAlpha(), 1.0f);
    }
    GUIAnimateController none(w);
    none.Start();
    EXPECT_FALSE(none.IsStarted());
}

TEST_F(AnimateTest, FlightsEndExactlyOnTheEndAreaAndBowOnCurves)
{
    GUIWindow* w = make("DefaultWindow", "w");
    GUIFlyAnimateController fly(w);
    fly.SetBeginArea1(area(0, 100, 10, 10));
    fly.SetEndArea1(area(100, 100, 10, 10));
    fly.GetFlyAnimatInfo().flyType = 1;
    fly.Start();
    float farthest = 0;
    for (int i = 0; i < 31; ++i) {
        fly.Update(16);
        farthest = std::max(farthest, std::fabs(y(w) - 100));
    }
    EXPECT_GT(farthest, 5.0f);
    for (int i = 0; i < 10; ++i)
        fly.Update(16);
    EXPECT_FALSE(fly.IsStarted());
    EXPECT_EQ(x(w), 100);
    EXPECT_EQ(y(w), 100);

    for (int kind : {1, 2, 3}) {
        fly.GetFlyAnimatInfo().flyType = 0;
        fly.GetFlyAnimatInfo().curveKind = kind;
        fly.Start();
        fly.Update(500); // the last frame of the flight
        EXPECT_NEAR(x(w), 100, 0.5f) << kind;
        EXPECT_NEAR(y(w), 100, 0.5f) << kind;
    }
}

TEST_F(AnimateTest, FlightsOfZeroLengthOrZeroTimeStandStill)
{
    GUIWindow* w = make("DefaultWindow", "w");
    GUIFlyAnimateController fly(w);
    fly.SetBeginArea1(area(20, 30, 10, 10));
    fly.SetEndArea1(area(20, 30, 10, 10));
    for (int type : {0, 1, 2})
        for (int kind : {1, 2}) {
            fly.GetFlyAnimatInfo().flyType = type;
            fly.GetFlyAnimatInfo().curveKind = kind;
            fly.Start();
            fly.Update(100);
            EXPECT_EQ(x(w), 20) << type << kind;
            EXPECT_EQ(y(w), 30) << type << kind;
        }
    fly.SetEndArea1(area(80, 30, 10, 10));
    fly.GetFlyAnimatInfo().flyType = 0;
    fly.GetFlyAnimatInfo().flyTime = 0;
    fly.Start();
    EXPECT_EQ(x(w), 20);
    fly.Update(1);
    EXPECT_EQ(x(w), 80); // over at once, on the end area
    EXPECT_FALSE(std::isnan(w->GetArea().min.y.offset));
}

} // namespace
} // namespace ZELK
