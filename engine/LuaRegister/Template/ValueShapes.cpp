#include "LuaRegister/Template/ValueShapes.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

namespace LUA_REGISTER {

namespace {

bool invalid(float f)
{
    return f == FLT_MAX || std::isnan(f);
}

bool anyInvalid(std::initializer_list<float> components)
{
    for (float f : components)
        if (invalid(f))
            return true;
    return false;
}

// Field `name` of the table at idx into `out` when present; a non-number reads as 0.
void readField(lua_State* L, int idx, const char* name, float& out)
{
    if (lua_getfield(L, idx, name) != LUA_TNIL)
        out = static_cast<float>(lua_tonumberx(L, -1, nullptr));
    lua_pop(L, 1);
}

void setField(lua_State* L, const char* name, float v)
{
    lua_pushnumber(L, v);
    lua_setfield(L, -2, name);
}

void setMetatableGlobal(lua_State* L, const char* global)
{
    if (lua_getglobal(L, global) == LUA_TNIL)
        lua_pop(L, 1);
    else
        lua_setmetatable(L, -2);
}

} // namespace

ZELK::Vector2 readVector2FromLua(lua_State* L, int idx)
{
    if (!lua_istable(L, idx))
        return ZELK::Vector2::INVALID;
    idx = lua_absindex(L, idx);
    ZELK::Vector2 v;
    readField(L, idx, "x", v.x);
    readField(L, idx, "y", v.y);
    return v;
}

ZELK::Vector3 ReadVector3(lua_State* L, int idx)
{
    if (!lua_istable(L, idx))
        return ZELK::Vector3::INVALID;
    idx = lua_absindex(L, idx);
    ZELK::Vector3 v;
    readField(L, idx, "x", v.x);
    readField(L, idx, "y", v.y);
    readField(L, idx, "z", v.z);
    return v;
}

ZELK::Vector4 readVector4FromLua(lua_State* L, int idx)
{
    if (!lua_istable(L, idx))
        return ZELK::Vector4::INVALID;
    idx = lua_absindex(L, idx);
    ZELK::Vector4 v;
    readField(L, idx, "x", v.x);
    readField(L, idx, "y", v.y);
    readField(L, idx, "z", v.z);
    readField(L, idx, "w", v.w);
    return v;
}

ZELK::Quaternion readQuaternionFromLua(lua_State* L, int idx)
{
    if (!lua_istable(L, idx))
        return ZELK::Quaternion::INVALID;
    idx = lua_absindex(L, idx);
    ZELK::Quaternion q(1.0f, 0.0f, 0.0f, 0.0f);
    readField(L, idx, "w", q.w);
    readField(L, idx, "x", q.x);
    readField(L, idx, "y", q.y);
    readField(L, idx, "z", q.z);
    return q;
}

ZELK::Color readColorFromLua(lua_State* L, int idx, ZELK::Color start)
{
    idx = lua_absindex(L, idx);
    float* channels[] = {&start.r, &start.g, &start.b, &start.a};
    for (int i = 0; i < 4; ++i) {
        if (lua_geti(L, idx, i + 1) != LUA_TNIL)
            *channels[i] = static_cast<float>(lua_tonumberx(L, -1, nullptr));
        lua_pop(L, 1);
    }
    return start;
}

void pushVector2ToLua(lua_State* L, const ZELK::Vector2& v)
{
    if (anyInvalid({v.x, v.y}))
        return lua_pushnil(L);
    lua_createtable(L, 0, 3);
    setField(L, "x", v.x);
    setField(L, "y", v.y);
    setMetatableGlobal(L, "Vector2");
}

void pushVector3ToLua(lua_State* L, const ZELK::Vector3& v)
{
    if (anyInvalid({v.x, v.y, v.z}))
        return lua_pushnil(L);
    lua_createtable(L, 0, 3);
    setField(L, "x", v.x);
    setField(L, "y", v.y);
    setField(L, "z", v.z);
    setMetatableGlobal(L, "Vector3");
}

void pushVector4ToLua(lua_State* L, const ZELK::Vector4& v)
{
    if (anyInvalid({v.x, v.y, v.z, v.w}))
        return lua_pushnil(L);
    lua_createtable(L, 0, 3);
    setField(L, "x", v.x);
    setField(L, "y", v.y);
    setField(L, "z", v.z);
    setField(L, "w", v.w);
}

void pushQuaternionToLua(lua_State* L, const ZELK::Quaternion& q)
{
    if (anyInvalid({q.w, q.x, q.y, q.z}))
        return lua_pushnil(L);
    lua_createtable(L, 0, 4);
    setField(L, "w", q.w);
    setField(L, "x", q.x);
    setField(L, "y", q.y);
    setField(L, "z", q.z);
    setMetatableGlobal(L, "Quaternion");
}

void pushVector2iToLua(lua_State* L, const ZELK::Vector2i& v)
{
    if (v == ZELK::Vector2i::INVALID)
        return lua_pushnil(L);
    lua_createtable(L, 0, 3);
    lua_pushinteger(L, v.x);
    lua_setfield(L, -2, "x");
    lua_pushinteger(L, v.y);
    lua_setfield(L, -2, "y");
    setMetatableGlobal(L, "Vector2");
}

void pushColorToLua(lua_State* L, const ZELK::Color& c)
{
    lua_createtable(L, 4, 0);
    const float channels[] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        lua_pushnumber(L, channels[i]);
        lua_rawseti(L, -2, i + 1);
    }
}

void pushBoxToLua(lua_State* L, const ZELK::Box& box)
{
    if (box.isNull())
        return lua_pushnil(L);
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, static_cast<lua_Number>(box.getExtent()));
    lua_seti(L, -2, 1);
    pushVector3ToLua(L, box.getMinimum());
    lua_seti(L, -2, 2);
    pushVector3ToLua(L, box.getMaximum());
    lua_seti(L, -2, 3);
}

} // namespace LUA_REGISTER
