#include "Input/LuaInputHandler.h"

#include <lua.hpp>

#include "LuaRegister/Template/Util/LuaDebug.h"

namespace QUARRIN {

namespace {

constexpr lua_Integer kTracebackKey = -2;

void pushPosition(lua_State* L, const ZELK::Vector2& p)
{
    lua_createtable(L, 0, 2);
    lua_pushnumber(L, p.x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, p.y);
    lua_setfield(L, -2, "y");
}

void pushRecord(lua_State* L, const MouseInput& r)
{
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, r.type);
    lua_setfield(L, -2, "type");
    lua_pushinteger(L, r.subtype);
    lua_setfield(L, -2, "subtype");
    pushPosition(L, r.position);
    lua_setfield(L, -2, "position");
}

void pushRecord(lua_State* L, const KeyboardInput& r)
{
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, r.type);
    lua_setfield(L, -2, "type");
    lua_pushinteger(L, r.subtype);
    lua_setfield(L, -2, "subtype");
    lua_pushinteger(L, r.code);
    lua_setfield(L, -2, "code");
}

void pushRecord(lua_State* L, const TouchScreenInput& r)
{
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, r.type);
    lua_setfield(L, -2, "type");
    lua_pushinteger(L, r.subtype);
    lua_setfield(L, -2, "subtype");
    lua_createtable(L, static_cast<int>(r.touches.size()), 0);
    lua_Integer i = 0;
    for (const auto& touch : r.touches) {
        lua_createtable(L, 0, 2);
        lua_pushinteger(L, touch.id);
        lua_setfield(L, -2, "id");
        pushPosition(L, touch.position);
        lua_setfield(L, -2, "position");
        lua_rawseti(L, -2, ++i);
    }
    lua_setfield(L, -2, "touches");
}

} // namespace

template <class Record> bool LuaInputHandler::call(const Record& input)
{
    lua_State* L = table.state();
    const int top = lua_gettop(L);
    table.push(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, kTracebackKey);
    lua_getfield(L, top + 1, "handleInput");
    lua_pushvalue(L, top + 1);
    pushRecord(L, input);
    bool consumed = false;
    if (lua_pcall(L, 2, 1, top + 2) != LUA_OK) {
        const char* text = lua_tostring(L, -1);
        LUA_REGISTER::LuaDebug::perror(L, "%s", text ? text : "(error object)");
    } else if (lua_isboolean(L, -1)) {
        consumed = lua_toboolean(L, -1);
    } else {
        consumed = lua_tonumberx(L, -1, nullptr) != 0;
    }
    lua_settop(L, top);
    return consumed;
}

bool LuaInputHandler::handleInput(const TouchScreenInput& input)
{
    return call(input);
}

bool LuaInputHandler::handleInput(const KeyboardInput& input)
{
    return call(input);
}

bool LuaInputHandler::handleInput(const MouseInput& input)
{
    return call(input);
}

} // namespace QUARRIN
