#pragma once

// The engine version a game's content was made for, and whether the command facility may be used,
// from the game's "Media/engineVersion.json". Held for the whole process; the editor loads it at
// start-up and the client again while it initialises.

#include <cstdint>

namespace QUARRIN {

class EngineVersionSetting
{
public:
    // Reads the file through the engine's file resource manager; true when it was found and
    // parsed. A missing or malformed file is logged and changes nothing.
    static bool loadSetting();

    static int32_t getEngineVersion();
    static bool canUseCmd();
};

} // namespace QUARRIN
