#include "LuaRegister/Template/Int64.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include <lua.hpp>

namespace LUA_REGISTER {

namespace {

const char kSigned[] = "__s64";
const char kUnsigned[] = "__u64";

// The 64 bits of a value of either family; anything else is refused, never read.
bool read64(lua_State* L, int idx, uint64_t& bits)
{
    void* block = luaL_testudata(L, idx, kSigned);
    if (!block)
        block = luaL_testudata(L, idx, kUnsigned);
    if (!block || lua_rawlen(L, idx) < sizeof bits)
        return false;
    std::memcpy(&bits, block, sizeof bits);
    return true;
}

uint64_t check64(lua_State* L, int idx)
{
    uint64_t bits = 0;
    if (!read64(L, idx, bits))
        luaL_error(L, "attempt to compare a 64-bit integer with %s", luaL_typename(L, idx));
    return bits;
}

int toStringSigned(lua_State* L)
{
    char text[64];
    std::snprintf(text, sizeof text, "%" PRId64, static_cast<int64_t>(check64(L, 1)));
    lua_pushstring(L, text);
    return 1;
}

int toStringUnsigned(lua_State* L)
{
    char text[64];
    std::snprintf(text, sizeof text, "%" PRIu64, check64(L, 1));
    lua_pushstring(L, text);
    return 1;
}

int equal(lua_State* L)
{
    uint64_t a = 0, b = 0;
    lua_pushboolean(L, read64(L, 1, a) && read64(L, 2, b) && a == b);
    return 1;
}

template <class T, bool OrEqual> int compare(lua_State* L)
{
    const T a = static_cast<T>(check64(L, 1));
    const T b = static_cast<T>(check64(L, 2));
    lua_pushboolean(L, OrEqual ? a <= b : a < b);
    return 1;
}

void makeMetatable(lua_State* L, const char* name, lua_CFunction toString, lua_CFunction less,
                   lua_CFunction lessEqual)
{
    // Also kept in the registry under its name, where the type test looks it up.
    luaL_newmetatable(L, name);
    lua_pushcfunction(L, toString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, &equal);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, less);
    lua_setfield(L, -2, "__lt");
    lua_pushcfunction(L, lessEqual);
    lua_setfield(L, -2, "__le");
    lua_setglobal(L, name);
}

} // namespace

void registerInt64Metatables(lua_State* L)
{
    makeMetatable(L, kSigned, &toStringSigned, &compare<int64_t, false>, &compare<int64_t, true>);
    makeMetatable(L, kUnsigned, &toStringUnsigned, &compare<uint64_t, false>, &compare<uint64_t, true>);
}

} // namespace LUA_REGISTER
