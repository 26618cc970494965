#pragma once

// The game scripts' "misc" module: native services gathered in one table. So far it holds
// "sys_info", the machine the game runs on as {sys = system name, ip = IPv4 addresses joined by ";",
// name = host name}.

struct lua_State;

namespace QUARRIN {

int luaopen_misc(lua_State* L);

} // namespace QUARRIN
