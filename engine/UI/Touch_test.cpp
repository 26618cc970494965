#include <gtest/gtest.h>

#include "UI/Touch.h"

namespace ZELK {
namespace {

TEST(Touch, TheFirstPointIsStartCurrentAndPrevious)
{
    Touch touch(2, 1234);
    EXPECT_EQ(touch.getIndex(), -1);
    EXPECT_EQ(touch.getTimeStamp(), 1234);
    touch.setTouchPoint({5, 6}, 10);
    EXPECT_EQ(touch.getStartPoint().x, 5);
    EXPECT_EQ(touch.getPrevPoint().y, 6);
    EXPECT_EQ(touch.getTouchPoint().x, 5);
    touch.setTouchPoint({7, 6}, 10);
    EXPECT_EQ(touch.getPrevPoint().x, 5);
    EXPECT_EQ(touch.getStartPoint().x, 5);
}

TEST(Touch, MovedOnlyBeyondTheThresholdAndForGood)
{
    Touch touch(0, 0);
    touch.setTouchPoint({0, 0}, 10);
    touch.setTouchPoint({6, 8}, 10); // exactly 10 away
    EXPECT_FALSE(touch.isMoved());
    EXPECT_TRUE(touch.isClick());
    touch.setTouchPoint({6, 8.1f}, 10);
    EXPECT_TRUE(touch.isMoved());
    touch.setTouchPoint({0, 0}, 10);
    EXPECT_TRUE(touch.isMoved());
    EXPECT_FALSE(touch.isClick());
    Touch held(0, 0);
    held.setLongTouchFlag(true);
    EXPECT_FALSE(held.isClick());
}

TEST(TouchManager, ATouchUnderAnIdStillMappedReplacesTheOldOne)
{
    TouchManager touches;
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(touches.createTouch(7, 0, i), nullptr) << i;
    EXPECT_EQ(touches.getTouch(7)->getTimeStamp(), 19);
    for (int64_t id = 100; id < 104; ++id)
        EXPECT_NE(touches.createTouch(id, 0, 0), nullptr); // the other four slots are still free
    EXPECT_EQ(touches.createTouch(200, 0, 0), nullptr);
}

} // namespace
} // namespace ZELK
