#pragma once

// The engine's math values cross as plain tables with named fields (optionally with the metatable
// of a global), colours as arrays {r, g, b, a}. A value marked invalid (its "no value" sentinel)
// becomes nil, and nil or a non-table argument becomes the invalid value again.

#include "LuaRegister/Template/Convert.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Quaternion.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace LUA_REGISTER {

ZELK::Vector2 readVector2FromLua(lua_State* L, int idx);
ZELK::Vector3 ReadVector3(lua_State* L, int idx);
ZELK::Vector4 readVector4FromLua(lua_State* L, int idx);
ZELK::Quaternion readQuaternionFromLua(lua_State* L, int idx);
// One colour; the components of `start` stay where the table lacks an element (alpha starts at 1).
ZELK::Color readColorFromLua(lua_State* L, int idx, ZELK::Color start = ZELK::Color());

void pushVector2ToLua(lua_State* L, const ZELK::Vector2& v);
void pushVector3ToLua(lua_State* L, const ZELK::Vector3& v);
void pushVector4ToLua(lua_State* L, const ZELK::Vector4& v);
void pushQuaternionToLua(lua_State* L, const ZELK::Quaternion& q);
void pushVector2iToLua(lua_State* L, const ZELK::Vector2i& v);
void pushColorToLua(lua_State* L, const ZELK::Color& c);
void pushBoxToLua(lua_State* L, const ZELK::Box& box);

// Declares the conversion pair of a value type from its reader and pusher.
template <class T, T (*Read)(lua_State*, int), void (*Push)(lua_State*, const T&)> struct ShapeConversion
{
    static T get(lua_State* L, int idx) { return Read(L, idx); }
    static void push(lua_State* L, const T& v) { Push(L, v); }
};
template <class T, void (*Push)(lua_State*, const T&)> struct ShapePush
{
    static void push(lua_State* L, const T& v) { Push(L, v); }
};

#define MW_LUA_VALUE_SHAPE(Type)                                                                             \
    template <> struct IsValueShape<Type> : std::true_type                                                   \
    {                                                                                                        \
    }

MW_LUA_VALUE_SHAPE(ZELK::Vector2);
MW_LUA_VALUE_SHAPE(ZELK::Vector3);
MW_LUA_VALUE_SHAPE(ZELK::Vector4);
MW_LUA_VALUE_SHAPE(ZELK::Quaternion);
MW_LUA_VALUE_SHAPE(ZELK::Vector2i);
MW_LUA_VALUE_SHAPE(ZELK::Color);
MW_LUA_VALUE_SHAPE(ZELK::Box);
#undef MW_LUA_VALUE_SHAPE

template <>
struct LuaToCpp<ZELK::Vector2> : ShapeConversion<ZELK::Vector2, readVector2FromLua, pushVector2ToLua>
{
};
template <> struct CppToLua<ZELK::Vector2> : LuaToCpp<ZELK::Vector2>
{
};
template <> struct LuaToCpp<ZELK::Vector3> : ShapeConversion<ZELK::Vector3, ReadVector3, pushVector3ToLua>
{
};
template <> struct CppToLua<ZELK::Vector3> : LuaToCpp<ZELK::Vector3>
{
};
template <>
struct LuaToCpp<ZELK::Vector4> : ShapeConversion<ZELK::Vector4, readVector4FromLua, pushVector4ToLua>
{
};
template <> struct CppToLua<ZELK::Vector4> : LuaToCpp<ZELK::Vector4>
{
};
template <>
struct LuaToCpp<ZELK::Quaternion>
    : ShapeConversion<ZELK::Quaternion, readQuaternionFromLua, pushQuaternionToLua>
{
};
template <> struct CppToLua<ZELK::Quaternion> : LuaToCpp<ZELK::Quaternion>
{
};
template <> struct CppToLua<ZELK::Vector2i> : ShapePush<ZELK::Vector2i, pushVector2iToLua>
{
};
template <> struct CppToLua<ZELK::Color> : ShapePush<ZELK::Color, pushColorToLua>
{
};
template <> struct LuaToCpp<ZELK::Color>
{
    static ZELK::Color get(lua_State* L, int idx) { return readColorFromLua(L, idx); }
};
template <> struct CppToLua<ZELK::Box> : ShapePush<ZELK::Box, pushBoxToLua>
{
};

// In a list of colours a missing red, green or blue keeps the previous colour's value.
template <> struct ElementReader<ZELK::Color>
{
    ZELK::Color previous;
    ZELK::Color read(lua_State* L)
    {
        previous.a = 1.0f;
        previous = readColorFromLua(L, -1, previous);
        return previous;
    }
};

} // namespace LUA_REGISTER
