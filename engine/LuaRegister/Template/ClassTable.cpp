#include "LuaRegister/Template/ClassTable.h"

#include "LuaRegister/Template/Util/LuaDebug.h"

namespace LUA_REGISTER {

namespace {

const char kAccessorTag = 0;

[[noreturn]] void raiseNotFound(lua_State* L)
{
    const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
    lua_pushfstring(L, "can't find '%s' class variable. (forgot registering class variable ?)", key);
    lua_error(L);
    __builtin_unreachable();
}

// The class table of the object at index 1, pushed; an object without one is no bound object.
int pushObjectClass(lua_State* L)
{
    if (!lua_getmetatable(L, 1) || !lua_istable(L, -1))
        raiseNoClass(L);
    return lua_gettop(L);
}

} // namespace

const void* accessorTag()
{
    return &kAccessorTag;
}

var_base* toAccessor(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA)
        return nullptr;
    lua_getuservalue(L, idx);
    const bool ours = lua_touserdata(L, -1) == accessorTag();
    lua_pop(L, 1);
    return ours ? static_cast<var_base*>(lua_touserdata(L, idx)) : nullptr;
}

void makeClassTable(lua_State* L, const char* name)
{
    const int type = lua_getglobal(L, name);
    lua_pop(L, 1);
    if (type != LUA_TNIL)
        return; // an existing table gains the new entries; any other value blocks the class
    lua_newtable(L);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "__name");
    lua_pushcfunction(L, &classIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &classNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &classGc);
    lua_setfield(L, -2, "__gc");
    lua_setglobal(L, name);
    lua_pushstring(L, name);
    lua_setfield(L, LUA_REGISTRYINDEX, name);
}

bool pushClassTable(lua_State* L, const char* name)
{
    if (lua_getglobal(L, name) == LUA_TTABLE)
        return true;
    lua_pop(L, 1);
    return false;
}

bool findInParents(lua_State* L, int table, int key)
{
    table = lua_absindex(L, table);
    key = lua_absindex(L, key);
    char name[100];
    for (int n = 0;; ++n) {
        std::snprintf(name, sizeof name, "__parent%d", n);
        const int type = lua_getfield(L, table, name);
        if (type == LUA_TNIL) {
            lua_pop(L, 1);
            return false;
        }
        if (type != LUA_TSTRING && type != LUA_TNUMBER) {
            lua_pop(L, 1);
            continue;
        }
        const int parentType = lua_getglobal(L, lua_tostring(L, -1));
        lua_remove(L, -2);
        if (parentType != LUA_TTABLE) {
            lua_pop(L, 1);
            continue;
        }
        lua_pushvalue(L, key);
        if (lua_rawget(L, -2) != LUA_TNIL) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
        if (findInParents(L, -1, key)) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
    }
}

int classIndex(lua_State* L)
{
    const int meta = pushObjectClass(L);
    lua_pushvalue(L, 2);
    lua_rawget(L, meta);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        if (!findInParents(L, meta, 2)) {
            LuaDebug::enumArguments(L);
            raiseNotFound(L);
        }
    }
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        var_base* accessor = toAccessor(L, -1);
        if (!accessor)
            return 1; // a plain value stored by a script
        return guarded(L, [&] {
            accessor->get(L);
            return 1;
        });
    }
    return 1;
}

int classNewIndex(lua_State* L)
{
    lua_settop(L, 3);
    const int meta = pushObjectClass(L);
    lua_pushvalue(L, 2);
    lua_rawget(L, meta);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        if (!findInParents(L, meta, 2))
            raiseNotFound(L);
    }
    if (var_base* accessor = toAccessor(L, -1)) {
        lua_settop(L, 3);
        return guarded(L, [&] {
            accessor->set(L);
            return 0;
        });
    }
    return 0;
}

int classGc(lua_State* L)
{
    // Only a live proxy is destroyed: a script may call "__gc" itself, and the collector calls it
    // again later.
    if (ProxyImpl* proxy = toProxy(L, 1)) {
        lua_pushnil(L);
        lua_setuservalue(L, 1);
        proxy->~ProxyImpl();
    }
    return 0;
}

} // namespace LUA_REGISTER
