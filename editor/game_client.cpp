#include "game_client.h"

bool OfferKeyEvent(const GameKeyEvent& event)
{
    return false;
}

bool OfferTouchEvent(const GameTouchEvent& event)
{
    return false;
}
