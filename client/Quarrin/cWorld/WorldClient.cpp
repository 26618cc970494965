#include "Quarrin/cWorld/WorldClient.h"

#include "Debug/SwitchableProfiler.h"
#include "Editor/EditorCore.h"
#include "Editor/EditorJson.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "ShellInterface.h"
#include "Util/LuaModules.h"
#include "game/ClientLua.h"
#include "game/CpuMark.h"
#include "game/EngineTime.h"
#include "game/ScriptFiles.h"
#include "game/game.h"

namespace QUARRIN {

WorldClient::WorldClient(const std::string& gameName, const std::string& startScript,
                         std::shared_ptr<LUA_REGISTER::LuaEngine> lua)
    : World(gameName, std::move(lua))
{
    clock_ = std::make_unique<WorldClock>();
    clock_->flag = 1;
    clock_->startNs = WorldClock::steadyNowNs() - 50000000;
    clock_->tickStampNs = clock_->startNs;

    lua_State* L = getLuaEngine()->getLuaState();
    requireModule(L, "shader.core", GameClient::luaopen_shader_core);
    requireModule(L, "editor.core", luaopen_editor_core);
    requireModule(L, "editor.json", luaopen_editor_json);
    GameClient::CGame* game = GameClient::CGame::Instance();
    if (game && game->m_shell)
        game->m_shell->registerLuaModules(L);
    if (game) {
        requireModules(L, {"lfs"});
        GameClient::confineScriptFileChanges(L, game->gameFolders());
    }
    lua_settop(L, 0);
    setupScripts("lua/client", gameName, game ? game->m_startParam.lang : std::string(), startScript);
}

WorldClient::~WorldClient() = default;

void WorldClient::tick()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "QUARRIN::WorldClient::tick");
    if (lastInputTime_ == 0)
        lastInputTime_ = static_cast<int64_t>(GameClient::engineMilliseconds());
    {
        ZELK::SwitchableProfiler input(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope, "LuaHandleInput");
        GameClient::CpuMark mark("LuaHandleInput");
        const int64_t now = static_cast<int64_t>(GameClient::engineMilliseconds());
        getLuaEngine()->callFunction("handle_input", static_cast<long long>(now - lastInputTime_));
        lastInputTime_ = now;
    }
    GameClient::CpuMark mark("WorldTick");
    World::tick();
}

} // namespace QUARRIN
