#pragma once

// What the host hands the engine root at start-up.

#include <cstdint>
#include <vector>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class ArchiveFactory;

struct GamePathConfig
{
    // The engine's root folder.
    String rootPath = "./";
    // The folder in which "ResCache" is made; empty means rootPath.
    String resCacheBase;
    // The host usually sets rootPath followed by "resource.cfg".
    String resourceConfigFile = "resource.cfg";
    // Opened through the file resource manager's media lookup.
    String engineConfigFile = "engine.json";
    // True when the host has started the engine log itself.
    bool hostManagesLog = false;
    // The viewport keeps the height that fixedAspectRatio (height over width) gives.
    bool fixedAspect = false;
    float fixedAspectRatio = 0.5625f;
    uint64_t hostValue = 0;
    // Archive kinds registered after the built-in three.
    std::vector<ArchiveFactory*> extraArchiveFactories;
    // The game's identifier: names its resource list and drives the game filter.
    String gameName;
    String downloadSetting;
    String uploadSetting;
    bool hostFlag = false;
};

} // namespace ZELK
