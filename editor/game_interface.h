#pragma once

// The editor's host callback object: the game client reaches the editor through it. Its notifyHost
// is the return channel of the kernel protocol (every kernel notification arrives there), and
// registerLuaModules adds the editor's Lua modules to the game's Lua state.

#include <string>

#include "ShellInterface.h"

struct lua_State;

class GameInterface : public GameClient::ShellInterface
{
public:
    GameInterface() = default;

    // Leaves the game scope, dispatches the notification text, enters the scope again and returns
    // the answer object as compact JSON.
    std::string notifyHost(const char* text) override;

    // Requires the system's Lua modules the kernel uses into the state's loaded modules (no
    // globals; the client world preloads "editor.core" itself), sets the global "GenUuid", and puts
    // the editor's kernel folder first on the script paths.
    void registerLuaModules(lua_State* L) override;

    // The folder holding the folder "kernel" of the game-side editor kernel the game runs.
    void setKernelRoot(const std::string& folder) { kernelRoot_ = folder; }

private:
    std::string kernelRoot_;
};
