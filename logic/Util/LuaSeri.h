#pragma once

// Lua modules of our own that the game's scripts load with require:
// - "seri": pack(...) turns Lua values (nil, booleans, numbers, strings and tables of them, without
//   cycles) into one string; unpack(text) gives the values back.
// - "memoryfile": open([text]) makes a file object over a growing byte buffer with write, read
//   ("a", "l", "L", "n" or a byte count), seek, size and close; tostring gives its content.

struct lua_State;

namespace QUARRIN {

int luaopen_seri(lua_State* L);
int luaopen_memoryfile(lua_State* L);

} // namespace QUARRIN
