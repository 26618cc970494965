#include "World/World.h"

#include <chrono>

#include "LuaRegister/Template/LuaEngine.h"
#include "Object/Root.h"
#include "Resource/ResourceDownloadManager.h"
#include "Util/LuaModules.h"

namespace QUARRIN {

int64_t WorldClock::steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t WorldClock::elapsedMs() const
{
    return (steadyNowNs() - startNs) / 1000000;
}

World::World(const std::string& gameName, std::shared_ptr<LUA_REGISTER::LuaEngine> lua)
    : name_(gameName), lua_(lua ? std::move(lua) : std::make_shared<LUA_REGISTER::LuaEngine>())
{
}

World::~World() = default;

void World::tick()
{
    ++tickCount;
    // Finished resource downloads reach their requesters here, on the main thread, and stale
    // downloads start again.
    if (ZELK::ResourceDownloadManager* downloads = ZELK::ResourceDownloadManager::Instance())
        downloads->update();
}

bool World::checkEditor(int32_t mask) const
{
    if (mask == -1)
        return isEditor || editorType != 0;
    return (editorType & mask) != 0;
}

void World::setupScripts(const std::string& gameFolder, const std::string& gameName,
                         const std::string& language, const std::string& mainScript)
{
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    const std::string rootPath = root ? root->getRootPath().c_str() : "./";
    lua_->addSearchPath(rootPath);
    lua_->addSearchPath(rootPath + "lua");
    lua_->addSearchPath(rootPath + gameFolder);

    lua_State* L = lua_->getLuaState();
    requireModules(L, {"lfs", "cjson", "seri", "misc", "memoryfile", "socket.core", "mime.core"});
    lua_getglobal(L, "World");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "World");
    }
    lua_pushlstring(L, gameName.data(), gameName.size());
    lua_setfield(L, -2, "GameName");
    lua_pushlightuserdata(L, this);
    lua_setfield(L, -2, "CurWorld");
    lua_pushlstring(L, language.data(), language.size());
    lua_setfield(L, -2, "Lang");
    lua_pop(L, 1);
    lua_pushboolean(L, 0);
    lua_setglobal(L, "DEBUG");
    if (lua_getglobal(L, "MEMORY_FILE") == LUA_TNIL) {
        lua_pushstring(L, "");
        lua_setglobal(L, "MEMORY_FILE");
    }
    lua_pop(L, 1);

    const std::string script = mainScript.empty() ? "main.lua" : mainScript;
    mainScriptLoaded = lua_->runFile(rootPath + gameFolder + "/" + script);
    lua_settop(L, 0);
}

} // namespace QUARRIN
