#include "UI/GUIScroller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GUITestFixture.h"
#include "UI/Touch.h"
#include "UI/UIEventNames.h"

namespace ZELK {
namespace {

// A 200 x 200 owner at the origin whose "ScrollMoveChange" offsets are recorded, and a finger
// dispatched to it.
class ScrollerTest : public testing::GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        owner_ = make("DefaultWindow", "owner");
        owner_->SetArea(area(0, 0, 200, 200));
        owner_->subscribeEvent(EVENT_SCROLL_MOVE_CHANGE, [this](const EventArgs& a) {
            fired_.push_back(static_cast<const ScrollEventArgs&>(a).offset);
            return true;
        });
        scroller_ = std::make_unique<GUIScroller>(owner_);
    }
    void TearDown() override
    {
        GUISystem::Instance()->SetCurrentTouch(nullptr, 0);
        GUITest::TearDown();
    }
    void press(float y)
    {
        dispatch(y, GUISystem::kTouchPhaseDown);
        scroller_->TouchDown(Vector2(10, y));
    }
    float move(float y, float minOffset = -500)
    {
        dispatch(y, GUISystem::kTouchPhaseMove);
        return scroller_->TouchMove(Vector2(10, y), minOffset);
    }
    void dispatch(float y, int32_t phase)
    {
        touch_.setTouchPoint(Vector2(10, y), 0);
        GUISystem::Instance()->SetCurrentTouch(&touch_, phase);
    }

    GUIWindow* owner_ = nullptr;
    Touch touch_{0, 0};
    std::unique_ptr<GUIScroller> scroller_;
    std::vector<float> fired_;
};

TEST_F(ScrollerTest, SlowMovesAccumulateToAPixelAndAnotherOwnerBlocksTheDrag)
{
    press(100);
    EXPECT_FLOAT_EQ(move(100.6f), 0);
    EXPECT_TRUE(fired_.empty());
    EXPECT_NEAR(move(101.2f), 1.2f, 1e-4);
    EXPECT_EQ(GUISystem::Instance()->GetScrollOwner(), owner_);
    scroller_->TouchUp(Vector2(10, 101.2f));
    EXPECT_EQ(GUISystem::Instance()->GetScrollOwner(), nullptr);

    GUIWindow* other = make("DefaultWindow", "other");
    ASSERT_TRUE(GUISystem::Instance()->ClaimScrollOwner(other));
    scroller_ = std::make_unique<GUIScroller>(owner_);
    fired_.clear();
    press(100);
    EXPECT_FLOAT_EQ(move(130), 0);
    EXPECT_TRUE(fired_.empty());
    // The slot empties when its window goes.
    GUIWindowManager::Instance()->DestroyGUIWindow(other);
    EXPECT_EQ(GUISystem::Instance()->GetScrollOwner(), nullptr);
}

TEST_F(ScrollerTest, PastTheStartTheDragMovesAQuarterAndCapturedUpdatesStandStill)
{
    press(100);
    EXPECT_FLOAT_EQ(move(101), 1);  // in range: the whole step
    EXPECT_FLOAT_EQ(move(141), 11); // past the start: a quarter of 40
    EXPECT_FLOAT_EQ(scroller_->Update(0, -500), 11);
    EXPECT_EQ(fired_, (std::vector<float>{1, 11}));
}

TEST_F(ScrollerTest, SpringBackAndGlideFollowTheirFrames)
{
    scroller_->setOffset(10);
    std::vector<float> frames;
    for (int i = 0; i < 7; ++i)
        frames.push_back(scroller_->Update(16, -100));
    const std::vector<float> expected{7, 4.9f, 3.43f, 2.401f, 1.6807f, 0, 0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(frames[i], expected[i], 1e-4) << "frame " << i;
    EXPECT_EQ(fired_.size(), 6u); // the frame at rest fires nothing

    // A release at 60 pixels per step glides 50, then 46, then 42.32.
    press(100);
    move(99, -10000);
    move(39, -10000);
    scroller_->TouchUp(Vector2(10, 39));
    const float start = scroller_->getOffset();
    EXPECT_FLOAT_EQ(start, -61);
    EXPECT_NEAR(scroller_->Update(16, -10000) - start, -50, 1e-4);
    EXPECT_NEAR(scroller_->Update(16, -10000) - start, -96, 1e-4);
    EXPECT_NEAR(scroller_->Update(16, -10000) - start, -138.32, 1e-3);
}

} // namespace
} // namespace ZELK
