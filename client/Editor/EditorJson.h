#pragma once

// The kernel's JSON writer, in C++ for speed: the Lua module "editor.json" with
// encode(value, array_mt), which writes compact JSON as the editor reads it: object members in
// ascending byte order of their keys, every digit of a double (a whole number below 2^53 as an
// integer), tables with the metatable array_mt (or sequences with a first element) as arrays, so
// an empty array stays []. Reading stays with lua-cjson, which is C already.

struct lua_State;

int luaopen_editor_json(lua_State* L);
