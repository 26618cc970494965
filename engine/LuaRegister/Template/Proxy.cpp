#include "LuaRegister/Template/Proxy.h"

namespace LUA_REGISTER {

namespace {
const char kProxyTag = 0;
} // namespace

const void* proxyTag()
{
    return &kProxyTag;
}

void raiseNoClass(lua_State* L)
{
    luaL_traceback(L, L, "\n no class at first argument. (forgot ':' expression ?)", 1);
    lua_error(L);
    __builtin_unreachable();
}

void raiseError(lua_State* L, const char* format, int index)
{
    luaL_error(L, format, index);
    __builtin_unreachable();
}

void* proxyObjectAs(const ProxyImpl* proxy, const ClassInfo* target)
{
    if (proxy->kind == ProxyKind::Handle)
        return castObject(proxy->info, proxy->resolveHandle(), target);
    if (void* object = castObject(proxy->info, proxy->typed, target))
        return object;
    return castObject(proxy->dynamicInfo, proxy->dynamicTyped, target);
}

void setObjectMetatable(lua_State* L, const char* runtimeTypeName, const char* staticSlot)
{
    const char* name = getClassName(runtimeTypeName);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_getglobal(L, staticSlot);
    }
    if (lua_istable(L, -1))
        lua_setmetatable(L, -2);
    else
        lua_pop(L, 1);
}

} // namespace LUA_REGISTER
