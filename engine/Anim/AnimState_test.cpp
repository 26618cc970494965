#include "Anim/AnimState.h"

#include <gtest/gtest.h>

#include "TestAnimation.h"

namespace ZELK {
namespace {

TEST(AnimState, UpdateAdvancesByTruncatedSpeedAndWrapsOrStops)
{
    TestAnimation anim(1000, 30, 40);
    AnimState state(&anim);
    EXPECT_FALSE(state.isEnable());
    EXPECT_EQ(state.getLength(), 1000u);
    state.update(50);
    EXPECT_EQ(state.getTimePosition(), 0u) << "a stopped state does not move";

    state.setEnable(true);
    state.setSpeed(0.5f);
    state.update(33);
    EXPECT_EQ(state.getTimePosition(), 16u);

    state.setSpeed(1.0f);
    state.setLoop(true);
    state.setTimePosition(990);
    state.update(20);
    EXPECT_EQ(state.getTimePosition(), 9u) << "1010 mod 1001";
    EXPECT_TRUE(state.isEnable());

    state.setLoop(false);
    state.setTimePosition(990);
    state.update(20);
    EXPECT_EQ(state.getTimePosition(), 1000u);
    EXPECT_FALSE(state.isEnable());
    state.update(20);
    EXPECT_EQ(state.getTimePosition(), 1000u);
}

TEST(AnimState, FrameIndexFollowsTimeAndNextStopsAtTheLastKeyFrame)
{
    struct Case
    {
        uint32_t keyFrames;
        uint32_t time;
        uint32_t frame;
        uint32_t next;
    } cases[] = {{40, 1000, 30, 31}, {20, 1000, 19, 19}, {40, 0, 0, 1}, {0, 1000, 0, 0}};
    for (const Case& c : cases) {
        TestAnimation anim(2000, 30, c.keyFrames);
        AnimState state(&anim);
        state.setTimePosition(c.time);
        EXPECT_EQ(state.getFrameIndex(), c.frame) << c.keyFrames;
        EXPECT_EQ(state.getNextFrameIndex(), c.next) << c.keyFrames;
        EXPECT_EQ(state.getCurrentKeyFrame(), c.keyFrames ? anim.getAnimKeyFrameList()[c.frame] : nullptr);
    }
}

} // namespace
} // namespace ZELK
