#pragma once

// Touches and mouse presses as the engine follows them: the touch manager keeps up to five touches
// that some consumer has taken, each in a slot of its own, found by the id the input source gave.

#include <cstdint>
#include <map>
#include <memory>

#include "Math/Vector2.h"
#include "Memory/AllocPolicy.h"
#include "Util/Singleton.h"

namespace ZELK {

class Touch : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // 0: a touch on the GUI; 2: a touch on the 3D scene; other values are the client's.
    int32_t type = 0;
    int32_t timeStamp = 0;
    Vector2 startPoint;
    Vector2 touchPoint;
    Vector2 prevPoint;
    bool longTouchFlag = false;
    int32_t index = 0;
    int64_t touchId = 0;
    bool moved = false;
    // Where the input source last reported the touch, in window pixels.
    Vector2 lastRawPosition;
    bool hasStartPoint = false;

    bool isClick() const { return !moved && !longTouchFlag; }
    // The new point (the first one is also the start point); the touch has moved once it lies
    // farther than the threshold from its start.
    void setTouchPoint(const Vector2& point, float threshold)
    {
        if (!hasStartPoint) {
            startPoint = point;
            hasStartPoint = true;
        }
        prevPoint = touchPoint;
        touchPoint = point;
        const float dx = point.x - startPoint.x;
        const float dy = point.y - startPoint.y;
        if (dx * dx + dy * dy > threshold * threshold)
            moved = true;
    }
};

class TouchManager : public Singleton<TouchManager>
{
public:
    static constexpr int MAX_TOUCHES = 5;

    ~TouchManager() override;

    // The touch in the lowest free slot, or null (logged) when all five are taken.
    Touch* createTouch(int64_t touchId, int32_t type, int32_t timeStamp);
    void destroyTouch(int64_t touchId);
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
