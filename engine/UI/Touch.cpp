#include "UI/Touch.h"

#include <cmath>

#include "Log/Log.h"

namespace ZELK {

TouchManager::~TouchManager()
{
    for (Touch*& touch : slots_) {
        delete touch;
        touch = nullptr;
    }
}

Touch* TouchManager::createTouch(int64_t touchId, int32_t type, int32_t timeStamp)
{
    // A new touch under an id still mapped (its release was never reported) replaces the old
    // one, so the slot is not lost for good.
    destroyTouch(touchId);
    int32_t slot = -1;
    for (int32_t i = 0; i < MAX_TOUCHES && slot < 0; ++i)
        if (!(usedSlots_ & (1u << i)))
            slot = i;
    if (slot < 0) {
        ZELK_LOG_ERROR("The touches is more than MAX_TOUCHES, unusedIndex = %d", -1);
        return nullptr;
    }
    usedSlots_ |= 1u << slot;
    Touch* touch = new Touch(type, timeStamp);
    touch->index = slot;
    touch->id = touchId;
    slots_[slot] = touch;
    ids_.emplace(touchId, slot);
    return touch;
}

void TouchManager::destroyTouch(int64_t touchId)
{
    auto it = ids_.find(touchId);
    if (it == ids_.end())
        return;
    const int32_t slot = it->second;
    if (slot >= 0 && slot < MAX_TOUCHES) {
        if (activeTouch == slots_[slot])
            activeTouch = nullptr;
        delete slots_[slot];
        slots_[slot] = nullptr;
        usedSlots_ &= ~(1u << slot);
    }
    ids_.erase(it);
}

void TouchManager::forgetWindow(const GUIWindow* window)
{
    for (Touch* touch : slots_)
        if (touch && touch->window == window)
            touch->window = nullptr;
}

Touch* TouchManager::getTouch(int64_t touchId) const
{
    auto it = ids_.find(touchId);
    return it != ids_.end() && it->second >= 0 && it->second < MAX_TOUCHES ? slots_[it->second] : nullptr;
}

int32_t TouchManager::getSceneTouchCount() const
{
    int32_t count = 0;
    for (const Touch* touch : slots_)
        if (touch && touch->type == 2)
            ++count;
    return count;
}

Touch* TouchManager::getSceneTouch1() const
{
    for (const auto& [id, slot] : ids_)
        if (slot >= 0 && slot < MAX_TOUCHES && slots_[slot] && slots_[slot]->type == 2)
            return slots_[slot];
    return nullptr;
}

void Touch::setTouchPoint(const Vector2& point, float threshold)
{
    prevPoint = touchPoint;
    touchPoint = point;
    if (!startPointCaptured) {
        startPoint = point;
        prevPoint = point;
        startPointCaptured = true;
    }
    const float dx = point.x - startPoint.x, dy = point.y - startPoint.y;
    if (!moved && std::sqrt(dx * dx + dy * dy) > threshold)
        moved = true;
}

} // namespace ZELK
