#pragma once

// The Lua module "editor.core": the game-side editor kernel's door to the host editor. notify(text)
// hands a kernel notification to the host callback object of the game client and returns the
// host's answer text ("" when no host serves it).

struct lua_State;

int luaopen_editor_core(lua_State* L);
