#include "game_client.h"

#include "Input/InputSystem.h"

bool OfferKeyEvent(const QUARRIN::KeyboardInput& event)
{
    QUARRIN::InputSystem* input = QUARRIN::InputSystem::Instance();
    return input && input->handleInput(event);
}

bool OfferTouchEvent(const QUARRIN::TouchScreenInput& event)
{
    QUARRIN::InputSystem* input = QUARRIN::InputSystem::Instance();
    return input && input->handleInput(event);
}
