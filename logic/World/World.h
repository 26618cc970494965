#pragma once

// The shared logic's world: the game's Lua environment, its clock and the switches scripts and the
// client read. The client world derives from it and puts its own managers in place.

#include <cstdint>
#include <memory>
#include <string>

namespace LUA_REGISTER {
class LuaEngine;
}

namespace QUARRIN {

// The world's clock: a start time and a tick number that counts 20 per second.
struct WorldClock
{
    int32_t flag = 0;
    int64_t startNs = 0;     // steady-clock nanoseconds
    int64_t tickStampNs = 0; // steady-clock nanoseconds of the last tick
    int64_t tickNumber = 0;

    // Milliseconds elapsed since the start.
    int64_t elapsedMs() const;
    // Sets the tick number to the ticks of t logic ticks of tickMs milliseconds each.
    void setTicks(int64_t t, float tickMs) { tickNumber = static_cast<int64_t>(t * tickMs) * 20 / 1000; }

    static int64_t steadyNowNs();
};

// Editor types of the world (QR_EDITOR_TYPE); 2 is the scene editor.
using QR_EDITOR_TYPE = int32_t;

class World
{
public:
    // Takes the given Lua engine, or makes one of its own when none is given.
    World(const std::string& gameName, std::shared_ptr<LUA_REGISTER::LuaEngine> lua);
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    virtual void tick();

    // With -1, whether the world runs in any editor mode; else whether the editor type has one of
    // the mask's bits.
    bool checkEditor(int32_t mask) const;

    // Search paths, modules, the "World" fields and globals, then the main script (mainScript under
    // gameFolder, or "main.lua" there).
    void setupScripts(const std::string& gameFolder, const std::string& gameName, const std::string& language,
                      const std::string& mainScript);

    LUA_REGISTER::LuaEngine* getLuaEngine() const { return lua_.get(); }
    const std::shared_ptr<LUA_REGISTER::LuaEngine>& getLuaEngineHandle() const { return lua_; }

    const std::string& getName() const { return name_; }
    WorldClock* getClock() const { return clock_.get(); }

    bool isEditor = false;
    QR_EDITOR_TYPE editorType = 0;
    bool timeStopped = false;
    bool gamePause = false;
    double worldTime = 0.0;
    float worldTimeSpeed = 1.0f;
    int64_t tickCount = 0;
    bool mainScriptLoaded = false;

protected:
    std::unique_ptr<WorldClock> clock_;

private:
    std::string name_;
    std::shared_ptr<LUA_REGISTER::LuaEngine> lua_;
};

} // namespace QUARRIN
