#include "LuaRegister/Template/ValueShapes.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace LUA_REGISTER {

namespace {

void setMetatableGlobal(lua_State* L, const char* global)
{
    if (!global)
        return;
    if (lua_getglobal(L, global) == LUA_TNIL)
        lua_pop(L, 1);
    else
        lua_setmetatable(L, -2);
}

// The named float components of a value type, in the order they are read and written.
template <class V> struct FieldTable;
template <> struct FieldTable<ZELK::Vector2>
{
    static constexpr std::pair<const char*, float ZELK::Vector2::*> fields[] = {{"x", &ZELK::Vector2::x},
                                                                                {"y", &ZELK::Vector2::y}};
};
template <> struct FieldTable<ZELK::Vector3>
{
    static constexpr std::pair<const char*, float ZELK::Vector3::*> fields[] = {
        {"x", &ZELK::Vector3::x}, {"y", &ZELK::Vector3::y}, {"z", &ZELK::Vector3::z}};
};
template <> struct FieldTable<ZELK::Vector4>
{
    static constexpr std::pair<const char*, float ZELK::Vector4::*> fields[] = {{"x", &ZELK::Vector4::x},
                                                                                {"y", &ZELK::Vector4::y},
                                                                                {"z", &ZELK::Vector4::z},
                                                                                {"w", &ZELK::Vector4::w}};
};
template <> struct FieldTable<ZELK::Quaternion>
{
    static constexpr std::pair<const char*, float ZELK::Quaternion::*> fields[] = {
        {"w", &ZELK::Quaternion::w},
        {"x", &ZELK::Quaternion::x},
        {"y", &ZELK::Quaternion::y},
        {"z", &ZELK::Quaternion::z}};
};

// A table's fields over `start` (absent ones keep their start value; a non-number reads as 0); a
// value that is no table gives `invalid`.
template <class V> V readFields(lua_State* L, int idx, V start, const V& invalid)
{
    if (!lua_istable(L, idx))
        return invalid;
    idx = lua_absindex(L, idx);
    for (const auto& [name, member] : FieldTable<V>::fields) {
        if (lua_getfield(L, idx, name) != LUA_TNIL)
            start.*member = static_cast<float>(lua_tonumberx(L, -1, nullptr));
        lua_pop(L, 1);
    }
    return start;
}

// A new table of the fields, with the global `metatable` as metatable when it names one; nil when
// a component is the largest float or NaN.
template <class V> void pushFields(lua_State* L, const V& v, int hashSlots, const char* metatable)
{
    for (const auto& field : FieldTable<V>::fields) {
        const float f = v.*field.second;
        if (f == FLT_MAX || std::isnan(f))
            return lua_pushnil(L);
    }
    lua_createtable(L, 0, hashSlots);
    for (const auto& [name, member] : FieldTable<V>::fields) {
        lua_pushnumber(L, v.*member);
        lua_setfield(L, -2, name);
    }
    setMetatableGlobal(L, metatable);
}

} // namespace

ZELK::Vector2 readVector2FromLua(lua_State* L, int idx)
{
    return readFields(L, idx, ZELK::Vector2(), ZELK::Vector2::INVALID);
}

ZELK::Vector3 ReadVector3(lua_State* L, int idx)
{
    return readFields(L, idx, ZELK::Vector3(), ZELK::Vector3::INVALID);
}

ZELK::Vector4 readVector4FromLua(lua_State* L, int idx)
{
    return readFields(L, idx, ZELK::Vector4(), ZELK::Vector4::INVALID);
}

ZELK::Quaternion readQuaternionFromLua(lua_State* L, int idx)
{
    return readFields(L, idx, ZELK::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), ZELK::Quaternion::INVALID);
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
    pushFields(L, v, 3, "Vector2");
}

void pushVector3ToLua(lua_State* L, const ZELK::Vector3& v)
{
    pushFields(L, v, 3, "Vector3");
}

void pushVector4ToLua(lua_State* L, const ZELK::Vector4& v)
{
    pushFields(L, v, 3, nullptr);
}

void pushQuaternionToLua(lua_State* L, const ZELK::Quaternion& q)
{
    pushFields(L, q, 4, "Quaternion");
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
