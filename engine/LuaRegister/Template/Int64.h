#pragma once

// 64-bit integers as userdata: the first 8 bytes of the block hold the value, the global "__s64"
// (signed) or "__u64" (unsigned) is the metatable, giving printing, equality and ordering.

struct lua_State;

namespace LUA_REGISTER {

void registerInt64Metatables(lua_State* L);

} // namespace LUA_REGISTER
