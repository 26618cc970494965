#pragma once

// The game client's Lua environment: a Lua engine with the client's search folders, modules and
// globals, which has run the client's start script "<dirName>/loader.lua".

#include <memory>
#include <string>

struct lua_State;

namespace LUA_REGISTER {
class LuaEngine;
}

namespace GameClient {

// Built once per initialisation (dirName "lua/client"). The engine is returned whether the start
// script ran or not.
std::shared_ptr<LUA_REGISTER::LuaEngine>
createLuaEngine(const std::string& dirName, const std::string& gameName, const std::string& lang);

// Opener of the module "shader.core": load(name, vertexSource, pixelSource).
int luaopen_shader_core(lua_State* L);

} // namespace GameClient
