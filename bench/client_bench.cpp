// layer: mw_client
// Frames of the game client in the desktop editor's mode on an empty game: one MainTick (engine
// frame, world tick, queued calls, scripts) with no frame-rate limit, under a GLX context with a
// host frame buffer. Run under a display (xvfb-run -a).

#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "engine/testing/GLTestContext.h"
#include "game/game.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void BM_EmptyWorldFrame(benchmark::State& state)
{
    ZELK::testing::GLTestContext context;
    if (!context.valid()) {
        state.SkipWithError("no X display with GLX");
        return;
    }
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mw_client_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "games/empty");
    GameClient::CGame* game = GameClient::CGame::install(new GameClient::CGame());
    GameClient::StartParameter param;
    param.rootPath = MW_SOURCE_DIR "/data/";
    param.configPath = (root / "logs").string() + "/";
    param.gameRootDir = (root / "games").string();
    param.gameName = "empty";
    param.isEditor = true;
    param.editorType = 2;
    param.logicTickRate = 60.0f;
    param.windowWidth = ZELK::testing::GLTestContext::kWidth;
    param.windowHeight = ZELK::testing::GLTestContext::kHeight;
    game->InitGame(param);
    game->SetMaxFps(0);
    game->MainTick();
    game->MainTick();
    if (!game->m_world || !game->m_world->getWorld()) {
        state.SkipWithError("the world did not start");
    } else {
        // The game's per-tick input hook; the world ticks from here on.
        luaL_dostring(game->m_world->getWorld()->getLuaEngine()->getLuaState(),
                      "function handle_input() end");
        game->m_bEnteredGame = true;
        for (auto _ : state)
            game->MainTick();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    game->DestroyGame();
    GameClient::CGame::destroy();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_EmptyWorldFrame)->Unit(benchmark::kMicrosecond);

} // namespace
