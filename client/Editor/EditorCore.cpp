#include "Editor/EditorCore.h"

#include <exception>
#include <string>

#include <lua.hpp>

#include "ShellInterface.h"
#include "game/game.h"

namespace {

int notify(lua_State* L)
{
    const char* text = luaL_checkstring(L, 1);
    std::string answer;
    bool failed = false;
    // The host's exception becomes a Lua error here, with the host's frames already left.
    try {
        GameClient::CGame* game = GameClient::CGame::Instance();
        if (game && game->m_shell)
            answer = game->m_shell->notifyHost(text);
    } catch (...) {
        failed = true;
    }
    if (failed)
        return luaL_error(L, "the host failed to take a notification");
    lua_pushlstring(L, answer.data(), answer.size());
    return 1;
}

} // namespace

int luaopen_editor_core(lua_State* L)
{
    luaL_checkversion(L);
    const luaL_Reg functions[] = {{"notify", notify}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}
