#pragma once

// The touches that reach the 3D view after the GUI handlers: at most one scene touch at a time,
// tracked from its begin to its end or cancel. A lone tap becomes a click for the scripts
// ("getUserAction"), and the pointer track of the game settings follows the scene touch.

#include "Input/InputSystem.h"

namespace QUARRIN {

class SceneInputHandler : public InputHandler
{
public:
    bool handleInput(const TouchScreenInput& input) override;
    bool handleInput(const MouseInput& input) override;

    // Distances (pixels) past which a scene touch has moved: at begin and end, and while moving.
    static constexpr float kBeginEndThreshold = 10.0f;
    static constexpr float kMoveThreshold = 8.0f;

private:
    void handleTouchesBegin(const TouchScreenInput& input);
    void handleTouchesMove(const TouchScreenInput& input);
    void handleTouchesEnd(const TouchScreenInput& input);
    void handleTouchesCancel(const TouchScreenInput& input);
};

} // namespace QUARRIN
