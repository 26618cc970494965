#pragma once

// The game's settings the world root holds and the scripts change; here only what the game
// client's entry watchdog and script calls read.

#include <cstdint>

namespace QUARRIN {

struct GameSettings
{
    // Seconds a game entry may take after the server connection stood ("setLoginWaitingTs").
    int32_t loginWaitingTs = 15;
    // Set by the script call "onAppActionTrigger": 11 for code 10, else 10.
    int32_t actionState = 0;
};

} // namespace QUARRIN
