#include "game/ClientLua.h"

#include "LuaRegister/Template/LuaEngine.h"
#include "Object/Root.h"
#include "Render/ShaderProgramManager.h"
#include "Util/LuaModules.h"
#include "game/game.h"

namespace GameClient {

namespace {

int shaderLoad(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const char* vertex = luaL_checkstring(L, 2);
    const char* pixel = luaL_checkstring(L, 3);
    ZELK::ShaderProgramManager* programs = ZELK::ShaderProgramManager::getSingletonPtr();
    if (programs && !programs->findShaderProgram(name))
        programs->addShaderProgramFromSource(name, vertex, pixel);
    return 0;
}

} // namespace

int luaopen_shader_core(lua_State* L)
{
    const luaL_Reg functions[] = {{"load", shaderLoad}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

std::shared_ptr<LUA_REGISTER::LuaEngine> createLuaEngine(const std::string& dirName,
                                                         const std::string& gameName, const std::string& lang)
{
    auto engine = std::make_shared<LUA_REGISTER::LuaEngine>();
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    const std::string rootPath = root ? root->getRootPath().c_str() : "./";
    engine->addSearchPath(rootPath);
    engine->addSearchPath(rootPath + "lua");
    engine->addSearchPath(rootPath + dirName);

    lua_State* L = engine->getLuaState();
    QUARRIN::requireModules(L, {"lfs", "cjson", "seri", "misc", "memoryfile", "socket.core", "mime.core"});
    QUARRIN::requireModule(L, "shader.core", luaopen_shader_core);

    lua_getglobal(L, "World");
    if (lua_istable(L, -1)) {
        lua_pushlstring(L, gameName.data(), gameName.size());
        lua_setfield(L, -2, "GameName");
        lua_pushlstring(L, lang.data(), lang.size());
        lua_setfield(L, -2, "Lang");
    }
    lua_pop(L, 1);
    lua_pushboolean(L, 0);
    lua_setglobal(L, "DEBUG");
    CGame* game = CGame::Instance();
    const std::string memoryFile = game ? game->m_startParam.rootExtraText : std::string();
    lua_pushlstring(L, memoryFile.data(), memoryFile.size());
    lua_setglobal(L, "MEMORY_FILE");

    engine->runFile(rootPath + dirName + "/loader.lua");
    lua_settop(L, 0);
    return engine;
}

} // namespace GameClient
