#pragma once

// The handlers the game client installs at start-up, and the first of them, the input state
// recorder, which remembers where the last press happened and never consumes.

#include <memory>

#include "Input/ClientEventSender.h"
#include "Input/InputSystem.h"
#include "Input/SceneInputHandler.h"

namespace QUARRIN {

class InputStateRecorder : public InputHandler
{
public:
    bool handleInput(const TouchScreenInput& input) override;
    bool handleInput(const MouseInput& input) override;

    ZELK::Vector2 lastPosition;
};

// Handlers whose consumers (the GUI toolkit, the old engine UI and the gizmos) do not exist yet:
// each lets every record pass.
class CaIndicatorInputHandler : public InputHandler
{
};
class EditorInputHandler : public InputHandler
{
};
class GizmoInputHandler : public InputHandler
{
};
class CEGUIInputHandler : public InputHandler
{
};
class LegacyUIInputHandler : public InputHandler
{
};

// The last handler: takes every touch no other handler took, keeping the engine's touch bookkeeping
// clean (touches of other consumers end here).
class DefaultInputHandler : public InputHandler
{
public:
    bool handleInput(const TouchScreenInput& input) override;
    bool handleInput(const MouseInput& input) override;
};

// A mouse record as the touch record most handlers work on: the left button is touch 0, the right
// touch 1. False for sub-types that have no touch form.
bool mouseAsTouches(const MouseInput& mouse, TouchScreenInput& out);

// Installs the start-up chain; answers the state recorder.
std::shared_ptr<InputStateRecorder> installDefaultHandlers(InputSystem& system);

} // namespace QUARRIN
