#pragma once

// The game's settings the world root holds and the scripts change; here only what the game
// client's entry watchdog and script calls read.

#include <cstdint>
#include <vector>

#include "Math/Vector2.h"

namespace QUARRIN {

struct GameSettings
{
    // Seconds a game entry may take after the server connection stood ("setLoginWaitingTs").
    int32_t loginWaitingTs = 15;
    // Set by the script call "onAppActionTrigger": 11 for code 10, else 10.
    int32_t actionState = 0;

    // The last user action for the scripts ("getUserAction"): 0 none, 1 a click, 2 a touch
    // begun, 3 a touch ended; actionParam holds the touch id of the last click.
    enum UserAction : int32_t
    {
        NONE = 0,
        CLICK = 1,
        TOUCH_BEGIN = 2,
        TOUCH_END = 3,
    };
    int32_t userAction = NONE;
    int64_t actionParam = 0;
    // Moves of a tracked touch smaller than this in both directions are ignored.
    ZELK::Vector2 deadZone;

    // The pointer track ("isMouseMoving"): whether it runs, and the points since it started.
    bool pointerTracking = false;
    std::vector<ZELK::Vector2> pointerHistory;
    ZELK::Vector2 pointerPosition;

    void startPointerTrack(const ZELK::Vector2& point)
    {
        pointerTracking = true;
        pointerHistory.assign(1, point);
    }
    void stopPointerTrack() { pointerTracking = false; }
    void addPointerTrack(const ZELK::Vector2& point)
    {
        if (pointerTracking)
            pointerHistory.push_back(point);
    }
    // Outside the dead zone in either direction.
    bool outsideDeadZone(const ZELK::Vector2& from, const ZELK::Vector2& to) const
    {
        const float dx = to.x - from.x;
        const float dy = to.y - from.y;
        return (dx < 0 ? -dx : dx) >= deadZone.x || (dy < 0 ? -dy : dy) >= deadZone.y;
    }
};

} // namespace QUARRIN
