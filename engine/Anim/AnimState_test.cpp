#include <gtest/gtest.h>

#include "Anim/AnimState.h"
#include "Anim/Animation.h"
#include "SampledAnimations.h"

namespace ZELK {
namespace {

class AnimPlayStateTest : public ::testing::Test
{
protected:
    testing::SampledAnimations animations;
};

TEST_F(AnimPlayStateTest, StartsStoppedAtTheStartWithTheAnimationsLength)
{
    Animation& anim = animations.make(30, 45);
    AnimState state(&anim);
    EXPECT_EQ(state.getAnimation(), &anim);
    EXPECT_FALSE(state.isEnable());
    EXPECT_FALSE(state.isLoop());
    EXPECT_EQ(state.getLength(), 1500u);
    EXPECT_EQ(state.getTimePosition(), 0u);
    EXPECT_FLOAT_EQ(state.getSpeed(), 1.0f);
    state.update(100);
    EXPECT_EQ(state.getTimePosition(), 0u) << "a stopped state does not move";
}

TEST_F(AnimPlayStateTest, UpdatesAdvanceWrapOrStop)
{
    struct Case
    {
        const char* name;
        bool loop;
        float speed;
        uint32_t start, step;
        uint32_t time;
        bool enabled;
    };
    const Case cases[] = {
        {"half speed truncates", false, 0.5f, 0, 33, 16, true},
        {"looping wraps over length + 1", true, 1.0f, 990, 20, 9, true},
        {"stops on its length", false, 1.0f, 990, 20, 1000, false},
        {"lands exactly on its length", false, 1.0f, 990, 10, 1000, true},
    };
    Animation& anim = animations.make(30, 30);
    for (const Case& c : cases) {
        AnimState state(&anim);
        ASSERT_EQ(state.getLength(), 1000u);
        state.setLoop(c.loop);
        state.setSpeed(c.speed);
        state.setTimePosition(c.start);
        state.setEnable(true);
        state.update(c.step);
        EXPECT_EQ(state.getTimePosition(), c.time) << c.name;
        EXPECT_EQ(state.isEnable(), c.enabled) << c.name;
        EXPECT_EQ(state.getFrameIndex(), anim.getFrameIndex(c.time)) << c.name;
    }
}

TEST_F(AnimPlayStateTest, AStoppedEndStaysOnTheLastKeyFrame)
{
    Animation& anim = animations.make(30, 30);
    AnimState state(&anim);
    state.setTimePosition(990);
    state.setEnable(true);
    state.update(20);
    state.update(500);
    EXPECT_EQ(state.getTimePosition(), 1000u);
    EXPECT_EQ(state.getFrameIndex(), 29u);
    EXPECT_EQ(state.getNextFrameIndex(), 29u) << "the last key frame has no successor";
    EXPECT_EQ(state.getCurrentKeyFrame(), anim.getAnimKeyFrameList().back().get());
    EXPECT_EQ(state.getKeyFrame(0), anim.getAnimKeyFrameList().front().get());
}

TEST_F(AnimPlayStateTest, TimePositionsFindTheirKeyFrame)
{
    Animation& longer = animations.make(30, 45);
    AnimState state(&longer);
    state.setTimePosition(1000);
    EXPECT_EQ(state.getFrameIndex(), 30u);
    EXPECT_EQ(state.getNextFrameIndex(), 31u);

    Animation& shorter = animations.make(30, 20);
    AnimState clamped(&shorter);
    clamped.setTimePosition(1000);
    EXPECT_EQ(clamped.getFrameIndex(), 19u) << "past the end gives the last key frame";

    Animation& empty = animations.make(20, 0);
    AnimState none(&empty);
    none.setTimePosition(500);
    EXPECT_EQ(none.getFrameIndex(), 0u);
    EXPECT_EQ(none.getNextFrameIndex(), 0u);
    EXPECT_EQ(none.getCurrentKeyFrame(), nullptr);
}

TEST_F(AnimPlayStateTest, ALoopOverTheWholeRangeNeverDividesByZero)
{
    Animation& anim = animations.make(30, 30);
    AnimState state(&anim);
    state.setLength(UINT32_MAX);
    state.setLoop(true);
    state.setEnable(true);
    state.setTimePosition(UINT32_MAX - 5);
    state.update(10);
    EXPECT_EQ(state.getTimePosition(), 4u);
}

} // namespace
} // namespace ZELK
