#include "UI/GUIScroller.h"

#include <algorithm>
#include <cmath>

#include "UI/GUISystem.h"
#include "UI/GUIWindow.h"
#include "UI/Touch.h"
#include "UI/UIEventNames.h"

namespace ZELK {

namespace {

constexpr float kRubberBand = 0.25f;
constexpr float kMaxGlide = 50.0f;
constexpr float kGlideDamping = 0.92f;
constexpr float kOutOfRangeDamping = 0.2f;
constexpr float kStopSpeed = 2.0f;
constexpr float kSpringGap = 2.0f;
constexpr float kSpring = 0.3f;

bool outOfRange(float offset, float minOffset)
{
    return offset > 0 || offset < std::min(minOffset, 0.0f);
}

} // namespace

void GUIScroller::TouchDown(const Vector2& position)
{
    if (pressed_)
        return;
    pressed_ = true;
    GUISystem* gui = GUISystem::Instance();
    if (!gui || gui->GetCurrentTouchPhase() != GUISystem::kTouchPhaseDown) {
        tracking_ = false;
        return;
    }
    tracking_ = true;
    lastPosition_ = position;
    velocity_ = 0;
    // Touching content that is still moving takes the drag at once, without the threshold.
    if (moving_ && !captured_ && gui->ClaimScrollOwner(owner_))
        captured_ = true;
}

void GUIScroller::dropPressUnlessOverOwner()
{
    GUISystem* gui = GUISystem::Instance();
    const Touch* touch = gui ? gui->GetCurrentTouch() : nullptr;
    if (!touch || gui->GetCurrentTouchPhase() == GUISystem::kTouchPhaseUp ||
        !owner_->IsHit(touch->getTouchPoint()))
        pressed_ = false;
}

float GUIScroller::TouchMove(const Vector2& position, float minOffset)
{
    dropPressUnlessOverOwner();
    if (!captured_ && !(pressed_ && tracking_))
        return offset_;
    const float delta = horizontal_ ? position.x - lastPosition_.x : position.y - lastPosition_.y;
    if (!captured_) {
        // Slow movement accumulates until it reaches a pixel, since the last position is kept.
        if (std::fabs(delta) < 1.0f || !GUISystem::Instance()->ClaimScrollOwner(owner_))
            return offset_;
        captured_ = moving_ = true;
    }
    lastPosition_ = position;
    velocity_ = delta;
    offset_ += outOfRange(offset_, minOffset) ? delta * kRubberBand : delta;
    fireMoved();
    return offset_;
}

void GUIScroller::releaseCapture()
{
    if (!captured_)
        return;
    if (GUISystem* gui = GUISystem::Instance())
        gui->ReleaseScrollOwner();
    captured_ = false;
}

void GUIScroller::TouchUp(const Vector2&)
{
    pressed_ = false;
    releaseCapture();
}

void GUIScroller::MotionRelease()
{
    dropPressUnlessOverOwner();
    releaseCapture();
}

float GUIScroller::Update(float, float minOffset)
{
    if (captured_)
        return offset_;
    const float before = offset_;
    const bool wasOut = outOfRange(offset_, minOffset);
    if (velocity_ != 0) {
        const float v = std::min(kMaxGlide, std::max(-kMaxGlide, velocity_));
        offset_ += v;
        velocity_ = v * (wasOut ? kOutOfRangeDamping : kGlideDamping);
        if (std::fabs(velocity_) < kStopSpeed)
            velocity_ = 0;
    } else if (wasOut) {
        float d = offset_ > 0 ? -offset_ : std::min(minOffset, 0.0f) - offset_;
        if (std::fabs(d) > kSpringGap)
            d *= kSpring;
        offset_ += d;
    } else {
        moving_ = false;
        return offset_;
    }
    if (offset_ != before)
        fireMoved();
    return offset_;
}

void GUIScroller::fireMoved()
{
    ScrollEventArgs args(offset_);
    owner_->fireEvent(EVENT_SCROLL_MOVE_CHANGE, args);
}

} // namespace ZELK
