#pragma once

// Loading Lua modules into a state with the semantics of require: each is recorded among the loaded
// modules under its name and no global is made; a module already loaded is not opened again.

#include <initializer_list>

#include <lua.hpp>

namespace QUARRIN {

// Opens the module with the given opener unless it is loaded.
void requireModule(lua_State* L, const char* name, lua_CFunction opener);

// The Lua modules of the system's Lua 5.3 packages ("lfs", "cjson", "socket.core", "mime.core") and
// our own ("seri", "misc", "memoryfile"), opened into the state. A module that cannot be found is logged
// and left out.
void requireModules(lua_State* L, std::initializer_list<const char*> names);

} // namespace QUARRIN
