#pragma once

// Tells the world's scripts about every touch begin, move and end as screen events (the Lua
// "client_event" with "emit_event"), before any consumer takes the touch. Consumes nothing.

#include "Input/InputSystem.h"

namespace QUARRIN {

class ClientEventSender : public InputHandler
{
public:
    bool handleInput(const TouchScreenInput& input) override;
    bool handleInput(const MouseInput& input) override;

    virtual void onTouchBegin(const TouchScreenInput& input);
    virtual void onTouchMove(const TouchScreenInput& input);
    virtual void onTouchEnd(const TouchScreenInput& input);
    virtual void onTouchOther() {}
};

} // namespace QUARRIN
