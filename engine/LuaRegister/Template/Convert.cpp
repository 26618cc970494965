#include "LuaRegister/Template/Convert.h"

namespace LUA_REGISTER {

lua_Integer arrayLength(lua_State* L, int idx)
{
    const lua_Integer n = luaL_len(L, idx);
    if (n > kMaxArrayLength)
        luaL_error(L, "array of %I elements is too long", n);
    return n < 0 ? 0 : n;
}

} // namespace LUA_REGISTER
