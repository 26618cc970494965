#pragma once

// One-axis drag and glide for scrolling widgets: the owner forwards its touch callbacks and its
// per-frame update, passes the lowest allowed offset on each call and moves its content by the
// offset returned. Past either end a drag moves at a quarter of the finger's speed and the content
// springs back after release. Only one scroller drags at a time: a drag holds the GUI system's
// scroll owner slot.

#include "Math/Vector2.h"

namespace ZELK {

class GUIWindow;

class GUIScroller
{
public:
    explicit GUIScroller(GUIWindow* owner, bool horizontal = false) : owner_(owner), horizontal_(horizontal)
    {
    }
    GUIScroller(const GUIScroller&) = delete;
    GUIScroller& operator=(const GUIScroller&) = delete;

    void TouchDown(const Vector2& position);
    float TouchMove(const Vector2& position, float minOffset);
    void TouchUp(const Vector2& position);
    void MotionRelease();
    // One frame of glide or spring-back; the motion is per frame, so the elapsed time is unused.
    float Update(float elapsed, float minOffset);

    float getOffset() const { return offset_; }
    void setOffset(float offset) { offset_ = offset; }
    bool isHorizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool isCaptured() const { return captured_; }
    float getVelocity() const { return velocity_; }

private:
    // Clears the press when no touch is being dispatched, it is lifting, or it left the owner.
    void dropPressUnlessOverOwner();
    void releaseCapture();
    void fireMoved();

    GUIWindow* owner_;
    bool pressed_ = false;
    bool tracking_ = false;
    bool moving_ = false;
    bool captured_ = false;
    Vector2 lastPosition_{0, 0};
    float velocity_ = 0;
    float offset_ = 0;
    bool horizontal_ = false;
};

} // namespace ZELK
