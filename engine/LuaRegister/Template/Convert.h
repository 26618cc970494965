#pragma once

// One pair of conversions per native type: LuaToCpp<T>::get(L, idx) reads a T from the stack
// (raising the script error for a wrong kind where the type tests it) and CppToLua<T>::push(L, v)
// pushes exactly one value. Scalars, strings, objects of bound classes, counted and shared
// pointers, table handles and containers are here; the math value shapes in ValueShapes.h.
// Scalars convert leniently: a wrong kind gives 0, false or the empty string.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "LuaRegister/Template/Proxy.h"
#include "LuaRegister/Template/TableVisitor.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace LUA_REGISTER {

// Types with a conversion of their own; every other class type is a bound class, crossing as a
// proxy. Other layers add their value types (block positions) by specialising this.
template <class T, class Enable = void> struct IsValueShape : std::false_type
{
};
// Logic instances cross as script tables; the logic layer specialises this and the two
// conversions for its instance pointers.
template <class T, class Enable = void> struct IsScriptInstance : std::false_type
{
};

template <class T> constexpr bool isBoundClass = std::is_class_v<T> && !IsValueShape<T>::value;

template <class T, class Enable = void> struct LuaToCpp;
template <class T, class Enable = void> struct CppToLua;

// --- Scalars --------------------------------------------------------------------------------------

// A number truncated toward zero into an integer type; outside the type's range (or NaN) gives 0
// instead of an undefined conversion.
template <class I> I truncateNumber(lua_Number n)
{
    using Wide = std::conditional_t<std::is_signed_v<I>, int64_t, uint64_t>;
    if (!(n > -9.2233720368547758e18 && n < 9.2233720368547758e18))
        return I{};
    if (std::is_unsigned_v<I> && n < 0)
        return static_cast<I>(static_cast<int64_t>(n));
    return static_cast<I>(static_cast<Wide>(n));
}

template <> struct LuaToCpp<bool>
{
    static bool get(lua_State* L, int idx)
    {
        if (lua_isboolean(L, idx))
            return lua_toboolean(L, idx);
        const lua_Number n = lua_tonumberx(L, idx, nullptr);
        return n != 0 && n == n;
    }
};
template <> struct CppToLua<bool>
{
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
};

template <class T> struct LuaToCpp<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static T get(lua_State* L, int idx) { return static_cast<T>(lua_tointegerx(L, idx, nullptr)); }
};
template <class T> struct CppToLua<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static void push(lua_State* L, T v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
};

template <class T> struct LuaToCpp<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static T get(lua_State* L, int idx) { return static_cast<T>(lua_tonumberx(L, idx, nullptr)); }
};
template <class T> struct CppToLua<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

// Enumerations cross as float numbers, unlike integers.
template <class T> struct LuaToCpp<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static T get(lua_State* L, int idx)
    {
        return static_cast<T>(truncateNumber<std::underlying_type_t<T>>(lua_tonumberx(L, idx, nullptr)));
    }
};
template <class T> struct CppToLua<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static void push(lua_State* L, T v)
    {
        lua_pushnumber(L, static_cast<lua_Number>(static_cast<std::underlying_type_t<T>>(v)));
    }
};

// --- Strings: all bytes, embedded zeros included; a number becomes its text ----------------------

template <class S> struct StringConversion
{
    static S get(lua_State* L, int idx)
    {
        size_t length = 0;
        const char* text = lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER
                               ? lua_tolstring(L, idx, &length)
                               : nullptr;
        return text ? S(text, length) : S();
    }
    static void push(lua_State* L, const S& s) { lua_pushlstring(L, s.data(), s.size()); }
};

template <> struct IsValueShape<ZELK::String> : std::true_type
{
};
template <> struct IsValueShape<std::string> : std::true_type
{
};
template <> struct LuaToCpp<ZELK::String> : StringConversion<ZELK::String>
{
};
template <> struct CppToLua<ZELK::String> : StringConversion<ZELK::String>
{
};
template <> struct LuaToCpp<std::string> : StringConversion<std::string>
{
};
template <> struct CppToLua<std::string> : StringConversion<std::string>
{
};
template <> struct CppToLua<const char*>
{
    static void push(lua_State* L, const char* s) { s ? (void)lua_pushstring(L, s) : lua_pushnil(L); }
};

// --- Objects of bound classes ---------------------------------------------------------------------

template <class T> struct LuaToCpp<T*, std::enable_if_t<isBoundClass<T> && !IsScriptInstance<T>::value>>
{
    static T* get(lua_State* L, int idx) { return ProxyDataToCpp<T*>::get(L, idx); }
};
template <class T> struct CppToLua<T*, std::enable_if_t<isBoundClass<T> && !IsScriptInstance<T>::value>>
{
    static void push(lua_State* L, T* p) { pushPointer(L, p); }
};

// By value: a copy of whatever object the proxy designates, of any kind.
template <class T> struct LuaToCpp<T, std::enable_if_t<isBoundClass<T>>>
{
    static T get(lua_State* L, int idx)
    {
        ProxyImpl* proxy = toProxy(L, idx);
        if (!proxy)
            raiseNoClass(L);
        return *ProxyDataToCpp<T*>::objectOf(L, proxy);
    }
};
template <class T> struct CppToLua<T, std::enable_if_t<isBoundClass<T>>>
{
    static void push(lua_State* L, const T& v) { pushValue(L, v); }
};

template <class T> struct IsValueShape<ZELK::Ref<T>> : std::true_type
{
};
template <class T> struct LuaToCpp<ZELK::Ref<T>>
{
    static ZELK::Ref<T> get(lua_State* L, int idx) { return ProxyDataToCpp<ZELK::Ref<T>>::get(L, idx); }
};
template <class T> struct CppToLua<ZELK::Ref<T>>
{
    static void push(lua_State* L, const ZELK::Ref<T>& r) { pushRef(L, r); }
};

template <class T> struct IsValueShape<std::shared_ptr<T>> : std::true_type
{
};
template <class T> struct LuaToCpp<std::shared_ptr<T>>
{
    static std::shared_ptr<T> get(lua_State* L, int idx)
    {
        return ProxyDataToCpp<std::shared_ptr<T>>::get(L, idx);
    }
};
template <class T> struct CppToLua<std::shared_ptr<T>>
{
    static void push(lua_State* L, const std::shared_ptr<T>& p) { pushShared(L, p); }
};

// --- Table handles --------------------------------------------------------------------------------

template <> struct IsValueShape<TableVisitor> : std::true_type
{
};
template <> struct LuaToCpp<TableVisitor>
{
    static TableVisitor get(lua_State* L, int idx) { return TableVisitor(L, idx); }
};
template <> struct CppToLua<TableVisitor>
{
    static void push(lua_State* L, const TableVisitor& t) { t.push(L); }
};

// --- Containers: arrays 1..n ----------------------------------------------------------------------

// Longer arrays are refused with a script error rather than reserved (a __len metamethod can
// claim any length).
constexpr lua_Integer kMaxArrayLength = lua_Integer(1) << 26;

// The length of the array argument at idx, checked.
lua_Integer arrayLength(lua_State* L, int idx);

// Reads element i of the array at idx. An element type may carry state from one element to the
// next (colours: a missing component keeps the previous colour's).
template <class E> struct ElementReader
{
    E read(lua_State* L) { return LuaToCpp<E>::get(L, -1); }
};

template <class E, class A> struct IsValueShape<std::vector<E, A>> : std::true_type
{
};
template <class E, class A> struct LuaToCpp<std::vector<E, A>>
{
    static std::vector<E, A> get(lua_State* L, int idx)
    {
        idx = lua_absindex(L, idx);
        const lua_Integer n = arrayLength(L, idx);
        std::vector<E, A> result;
        result.reserve(static_cast<size_t>(n));
        ElementReader<E> reader;
        for (lua_Integer i = 1; i <= n; ++i) {
            lua_geti(L, idx, i);
            result.push_back(reader.read(L));
            lua_pop(L, 1);
        }
        return result;
    }
};
template <class E, class A> struct CppToLua<std::vector<E, A>>
{
    static void push(lua_State* L, const std::vector<E, A>& v)
    {
        lua_createtable(L, 0, 0);
        lua_Integer i = 0;
        for (const E& e : v) {
            CppToLua<E>::push(L, e);
            lua_seti(L, -2, ++i);
        }
    }
};

} // namespace LUA_REGISTER
