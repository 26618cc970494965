#pragma once

// The game client as the game host feeds it input: one event record offered to the client's input
// handlers. Calls run inside the game scope; these do not open it.

namespace QUARRIN {
struct KeyboardInput;
struct TouchScreenInput;
} // namespace QUARRIN

// Offers the event to the client's input handlers in priority order; true when one took it.
// Without a running client no handler takes anything.
bool OfferKeyEvent(const QUARRIN::KeyboardInput& event);
bool OfferTouchEvent(const QUARRIN::TouchScreenInput& event);
