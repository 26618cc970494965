#pragma once

// Touches and mouse presses as the engine follows them: the touch manager keeps up to five touches
// that some consumer has taken, each in a slot of its own, found by the id the input source gave.

#include <cstdint>
#include <map>
#include <memory>

#include "Math/Vector2.h"
#include "Memory/AllocPolicy.h"
#include "Util/GUIString.h"
#include "Util/Singleton.h"

namespace CEGUI {
class Window;
}

namespace ZELK {

class GUIWindow;

// One finger (or pointer) on the screen while it is down: where it started, where it is and was,
// the windows it belongs to, when it began and the flags the input code raises while it lasts.
class Touch : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Touch(int32_t type, int32_t timeStamp) : type(type), timeStamp(timeStamp) {}

    int32_t getType() const { return type; }
    void setTouchType(int32_t value) { type = value; }
    void setWindow(GUIWindow* value) { window = value; }
    GUIWindow* getWindow() const { return window; }
    // The first point also becomes the start and previous point; a touch that once went farther
    // than the threshold from its start stays moved.
    void setTouchPoint(const Vector2& point, float threshold);
    const Vector2& getTouchPoint() const { return touchPoint; }
    const Vector2& getStartPoint() const { return startPoint; }
    const Vector2& getPrevPoint() const { return prevPoint; }
    void setIndex(int32_t value) { index = value; }
    int32_t getIndex() const { return index; }
    void setLongTouchFlag(bool on) { longTouchFlag = on; }
    bool getLongTouchFlag() const { return longTouchFlag; }
    void setScrollCancelFlag(bool on) { scrollCancelFlag = on; }
    bool getScrollCancelFlag() const { return scrollCancelFlag; }
    bool isMoved() const { return moved; }
    bool isClick() const { return !moved && !longTouchFlag; }
    int32_t getTimeStamp() const { return timeStamp; }

    // 0: a touch on the GUI; 2: a touch on the 3D scene; other values are the client's.
    int32_t type;
    GUIString text;
    GUIWindow* window = nullptr;
    int32_t timeStamp;
    bool startPointCaptured = false;
    Vector2 startPoint;
    Vector2 touchPoint;
    Vector2 prevPoint;
    // The input layer's last report, before conversion to GUI coordinates.
    Vector2 lastRawPosition;
    bool longTouchFlag = false;
    bool scrollCancelFlag = false;
    int32_t index = -1;
    int64_t id = 0;
    bool moved = false;
    // The GUI toolkit window the touch is routed to; ask the toolkit whether it lives before use.
    CEGUI::Window* ceguiWindow = nullptr;
};

class TouchManager : public Singleton<TouchManager>
{
public:
    static constexpr int MAX_TOUCHES = 5;

    ~TouchManager() override;

    // The touch in the lowest free slot, or null (logged) when all five are taken.
    Touch* createTouch(int64_t touchId, int32_t type, int32_t timeStamp);
    void destroyTouch(int64_t touchId);
    // Clears the window of every touch routed to it (the window is going away).
    void forgetWindow(const GUIWindow* window);
    Touch* getTouch(int64_t touchId) const;
    int32_t getSceneTouchCount() const;
    // The first touch of type 2 by ascending id, or null.
    Touch* getSceneTouch1() const;

    Touch* activeTouch = nullptr;

private:
    std::map<int64_t, int32_t> ids_;
    uint32_t usedSlots_ = 0;
    Touch* slots_[MAX_TOUCHES] = {};
};

} // namespace ZELK
