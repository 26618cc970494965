#pragma once

// The client's world root: one per game client. It owns the client world of the running game and
// turns the variable frame rate into whole logic ticks at a fixed rate, skipping backlog when the
// client falls far behind, and keeps the fraction of a tick the frame lies past the last one.

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Logic/GameSettings.h"
#include "Util/Singleton.h"

namespace LUA_REGISTER {
class LuaEngine;
}

namespace QUARRIN {

class WorldClient;

class Quarrin : public ZELK::Singleton<Quarrin>
{
public:
    explicit Quarrin(float tickRate);
    ~Quarrin() override;

    // Creates the client world once the game's map is ready and runs the script "on_init_game".
    // scriptName: the client start script ("we.lua" in the desktop editor), lua: the engine the
    // world takes over (null: the world makes its own).
    void createWorld(const std::string& scriptName, std::shared_ptr<LUA_REGISTER::LuaEngine> lua);

    // Once per frame with the frame's length in seconds.
    void tick(float frameSeconds);

    // Deletes the world.
    void unInit();

    WorldClient* getWorld() const { return world_.get(); }

    const float tickRate;
    const float tickLength;
    std::string worldName = "newWorld1";
    bool singleGame = false;
    float tickTime = 0.0f;
    float partialTicks = 0.0f;
    int32_t lastTickMs = 0;
    int64_t tickCount = 0;
    GameSettings gameSettings;
    // Background requests of the scripts; finished ones are dropped each tick, the rest awaited
    // when the world root goes.
    std::vector<std::future<void>> pendingResults;

private:
    void runTick();
    // Mean frame rate of the last 20 frames.
    float averageFps() const;

    std::unique_ptr<WorldClient> world_;
    std::array<float, 20> frameSeconds_{};
    size_t frameIndex_ = 0;
    size_t frameCount_ = 0;
};

} // namespace QUARRIN
