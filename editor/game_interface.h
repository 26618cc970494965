#pragma once

// The editor's host callback object: the game side reaches the editor through it. Its notifyHost
// is the return channel of the kernel protocol (every kernel notification arrives there), and
// registerLuaModules adds the editor's Lua modules to the game's Lua state.

#include <string>

struct lua_State;

class GameInterface
{
public:
    GameInterface() = default;
    virtual ~GameInterface() = default;

    // Leaves the game scope, dispatches the notification text, enters the scope again and returns
    // the answer object as compact JSON.
    virtual std::string notifyHost(const char* text);

    // Requires "editor.core" and "editor.json" into the state's loaded modules (no globals) and sets the
    // global "GenUuid". Leaves each module table on the stack, as luaL_requiref does.
    virtual void registerLuaModules(lua_State* L);

    GameInterface(const GameInterface&) = delete;
    GameInterface& operator=(const GameInterface&) = delete;
};
