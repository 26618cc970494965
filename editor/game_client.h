#pragma once

// The game client as the game host drives it: its input event records and the offer of one
// event to the client's input handlers. Calls run inside the game scope; these do not open it.

#include <vector>

// A key event: kind 2, action 1 pressed or 2 released, the native virtual key code.
struct GameKeyEvent
{
    int kind = 2;
    int action = 0;
    int key = 0;
};

// A touch event: kind 3, phase 1 begin, 2 end or 3 move, and its touches.
struct GameTouchEvent
{
    struct Touch
    {
        int id = 0;
        float x = 0, y = 0;
    };
    int kind = 3;
    int phase = 0;
    std::vector<Touch> touches;
};

// Offers the event to the client's input handlers in priority order; true when one took it.
// Without a running client no handler takes anything.
bool OfferKeyEvent(const GameKeyEvent& event);
bool OfferTouchEvent(const GameTouchEvent& event);
