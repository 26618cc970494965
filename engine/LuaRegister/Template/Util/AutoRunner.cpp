#include "LuaRegister/Template/Util/AutoRunner.h"

#include <exception>
#include <vector>

#include <lua.h>

#include "Log/Log.h"

namespace LUA_REGISTER {

namespace {

// Built on first use: the constructors run during static initialisation in link order.
std::vector<AutoRunner::Function>& registrations()
{
    static std::vector<AutoRunner::Function> list;
    return list;
}

int runRegistration(lua_State* L)
{
    auto* fn = static_cast<AutoRunner::Function*>(lua_touserdata(L, 1));
    lua_remove(L, 1);
    const char* failure = nullptr;
    try {
        (*fn)(L);
    } catch (const std::exception& e) {
        failure = e.what();
        lua_pushstring(L, failure);
    }
    if (failure)
        return lua_error(L);
    return 0;
}

} // namespace

AutoRunner::AutoRunner(Function fn)
{
    registrations().push_back(std::move(fn));
}

void AutoRunner::doRegister(lua_State* L)
{
    ZELK_LOG_INFO("AutoRunner::doRegister");
    for (Function& fn : registrations()) {
        lua_pushcfunction(L, &runRegistration);
        lua_pushlightuserdata(L, &fn);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
            const char* error = lua_tostring(L, -1);
            ZELK_LOG_ERROR("Script registration failed: %s", error ? error : "(no message)");
            lua_pop(L, 1);
        }
    }
}

} // namespace LUA_REGISTER
