#pragma once

// The game client's world: the logic's world with the client's clock, its script modules and the
// host's, its start script, and the per-tick input hand-off to the scripts.

#include <memory>
#include <string>

#include "World/World.h"

namespace QUARRIN {

class WorldClient : public World
{
public:
    // startScript: the client start script under "lua/client" (empty: "main.lua"); lua: the
    // engine the world runs its scripts in (null: the world makes its own).
    WorldClient(const std::string& gameName, const std::string& startScript,
                std::shared_ptr<LUA_REGISTER::LuaEngine> lua);
    ~WorldClient() override;

    void tick() override;

private:
    int64_t lastInputTime_ = 0;
};

} // namespace QUARRIN
