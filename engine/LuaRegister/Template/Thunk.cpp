#include "LuaRegister/Template/Thunk.h"

namespace LUA_REGISTER {

void raiseNativeError(lua_State* L, const char* what)
{
    luaL_error(L, "native error: %s", what);
    __builtin_unreachable();
}

} // namespace LUA_REGISTER
