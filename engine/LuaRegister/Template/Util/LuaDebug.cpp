#include "LuaRegister/Template/Util/LuaDebug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <lua.h>

#include "Log/ErrorReport.h"
#include "Util/GlobalProperty.h"

namespace LUA_REGISTER {

namespace {

std::atomic<bool> g_needReport{true};

enum class CallResult
{
    NotAFunction,
    Called,
    Failed, // the error value is left on the stack
};

// Runs inside a protected call: looks the global up (which may run metamethods) and calls it.
int callGlobalBody(lua_State* L)
{
    const int args = lua_gettop(L) - 1;
    lua_getglobal(L, lua_tostring(L, 1));
    if (!lua_isfunction(L, -1)) {
        lua_pushboolean(L, 0);
        return 1;
    }
    lua_replace(L, 1);
    lua_call(L, args, 0);
    lua_pushboolean(L, 1);
    return 1;
}

CallResult callGlobal(lua_State* L, const char* global, std::initializer_list<const char*> args)
{
    lua_pushcfunction(L, &callGlobalBody);
    lua_pushstring(L, global);
    for (const char* a : args)
        lua_pushstring(L, a);
    if (lua_pcall(L, static_cast<int>(args.size()) + 1, 1, 0) != LUA_OK)
        return CallResult::Failed;
    const bool called = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return called ? CallResult::Called : CallResult::NotAFunction;
}

const char* topText(lua_State* L)
{
    const char* text = lua_tostring(L, -1);
    return text ? text : lua_typename(L, lua_type(L, -1));
}

} // namespace

void LuaDebug::setNeedReport(bool on)
{
    g_needReport = on;
}

bool LuaDebug::isNeedReport()
{
    return g_needReport;
}

void LuaDebug::enumArguments(lua_State* L)
{
    const int n = lua_gettop(L);
    ZELK_LOG_ERROR("---------- Arguments(%d) ----------", n);
    for (int i = 1; i <= n; ++i) {
        switch (lua_type(L, i)) {
        case LUA_TNIL:
            ZELK_LOG_ERROR("\t%d) nil", i);
            break;
        case LUA_TBOOLEAN:
            ZELK_LOG_ERROR("\t%d) %s", i, lua_toboolean(L, i) ? "true" : "false");
            break;
        case LUA_TLIGHTUSERDATA:
            ZELK_LOG_ERROR("\t%d) lightuserdata(%p)", i, lua_touserdata(L, i));
            break;
        case LUA_TNUMBER:
            ZELK_LOG_ERROR("\t%d) %f", i, static_cast<double>(lua_tonumber(L, i)));
            break;
        case LUA_TSTRING:
            ZELK_LOG_ERROR("\t%d) \"%s\"", i, lua_tostring(L, i));
            break;
        case LUA_TTABLE: {
            // A raw read: a metamethod must not run (and fail) inside the error path.
            lua_pushstring(L, "__name");
            lua_rawget(L, i);
            const char* name = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
            ZELK_LOG_ERROR("\t%d) %s(%p)", i, name ? name : "table", lua_topointer(L, i));
            lua_pop(L, 1);
            break;
        }
        case LUA_TFUNCTION:
            ZELK_LOG_ERROR("\t%d) function(%p)", i, lua_topointer(L, i));
            break;
        case LUA_TUSERDATA:
            ZELK_LOG_ERROR("\t%d) userdata(%p)", i, lua_touserdata(L, i));
            break;
        case LUA_TTHREAD:
            ZELK_LOG_ERROR("\t%d) thread(%p)", i, lua_topointer(L, i));
            break;
        default:
            break;
        }
    }
    ZELK_LOG_ERROR("-------------------------");
}

void LuaDebug::logLuaMessage(lua_State* L, const ZELK::LogLevel& level, const char* text)
{
    if (!ZELK::Log::isEnabled(level))
        return;
    const char* source = "(unknown)";
    const char* name = "";
    int line = -1;
    lua_Debug ar;
    if (lua_getstack(L, 1, &ar) && lua_getinfo(L, "nSl", &ar)) {
        source = ar.source ? ar.source : "";
        if (*source == '@')
            ++source;
        name = ar.name ? ar.name : "";
        line = ar.currentline;
    }
    ZELK::Log::capture(source, line, name, level, "[Lua] %s", text);
}

void LuaDebug::onError(lua_State* L, const char* name, const char* text)
{
    if (callGlobal(L, "on_error", {name, text}) != CallResult::Failed)
        return;
    if (g_needReport)
        ZELK::reportError("on_error error: %s", topText(L));
    ZELK_LOG_ERROR("on_error error: %s", topText(L));
    lua_pop(L, 1);
}

void LuaDebug::showErrorMessage(lua_State* L, const char* text)
{
    const CallResult result = callGlobal(L, "showErrorMessage", {text});
    if (result == CallResult::Called)
        return;
    if (result == CallResult::NotAFunction)
        lua_pushstring(L, "showErrorMessage is not a function");
    if (g_needReport)
        ZELK::reportError("showErrorMessage error: %s", topText(L));
    ZELK_LOG_ERROR("showErrorMessage error: %s", topText(L));
    lua_pop(L, 1);
}

void LuaDebug::perror(lua_State* L, const char* format, ...)
{
    static const char kPrefix[] = "SCRIPT_EXCEPTION----------------\n";
    constexpr size_t kPrefixLength = sizeof kPrefix - 1;
    char buffer[4096] = {};
    std::memcpy(buffer, kPrefix, kPrefixLength);
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer + kPrefixLength, sizeof buffer - kPrefixLength, format, args);
    va_end(args);

    if (g_needReport)
        ZELK::reportError("%s", buffer);
    logLuaMessage(L, ZELK::LogLevel::Error, buffer);
    onError(L, "perror", buffer);
    showErrorMessage(L, buffer);
    if (ZELK::GlobalProperty* properties = ZELK::GlobalProperty::getSingletonPtr()) {
        try {
            properties->getProperty<bool>("ScriptExceptionAssert");
        } catch (const ZELK::bad_any_cast&) {
            // a setting of another type reads as off
        }
    }
}

} // namespace LUA_REGISTER
