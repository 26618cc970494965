#pragma once

// The script error path: logs a script error with the script's own file and line, hands it to the
// script handlers "on_error" and "showErrorMessage", and, while reporting is on, to the engine
// error hook. Runs on the thread that owns the Lua state.

#include "Log/Log.h"

struct lua_State;

namespace LUA_REGISTER {

class LuaDebug
{
public:
    // Logs the values on the stack at ERROR (a debug aid for failed member lookups).
    static void enumArguments(lua_State* L);
    // Calls the script function "on_error"(name, text) when there is one.
    static void onError(lua_State* L, const char* name, const char* text);
    // Calls the script function "showErrorMessage"(text).
    static void showErrorMessage(lua_State* L, const char* text);
    // The binding layer's report of conversion and call errors.
    static void perror(lua_State* L, const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Logs "[Lua] <text>" attributed to the calling script function.
    static void logLuaMessage(lua_State* L, const ZELK::LogLevel& level, const char* text);

    // Script errors also go to the engine error hook while this is on (script "setGameNeedReport").
    static void setNeedReport(bool on);
    static bool isNeedReport();
};

} // namespace LUA_REGISTER
