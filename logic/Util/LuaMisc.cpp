#include "Util/LuaMisc.h"

#include <string>

#include <lua.hpp>

#include "Util/SystemInfoHost.h"

namespace QUARRIN {

namespace {

void setField(lua_State* L, const char* key, const std::string& value)
{
    lua_pushlstring(L, value.data(), value.size());
    lua_setfield(L, -2, key);
}

int sysInfo(lua_State* L)
{
    lua_createtable(L, 0, 3);
    setField(L, "sys", ZELK::SystemInfo::getOsName());
    setField(L, "ip", ZELK::SystemInfo::getLocalIpAddresses());
    setField(L, "name", ZELK::SystemInfo::getHostName());
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"sys_info", sysInfo},
    {nullptr, nullptr},
};

} // namespace

int luaopen_misc(lua_State* L)
{
    luaL_checkversion(L);
    // The table has room for the module's whole set of functions.
    lua_createtable(L, 0, 35);
    luaL_setfuncs(L, kFunctions, 0);
    return 1;
}

} // namespace QUARRIN
