#include "game_entry.h"

#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "game/game.h"
#include "game_interface.h"
#include "gameenv.h"
#include "kernel/game/proto.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <filesystem>
#include <optional>

namespace {

struct Running
{
    std::unique_ptr<GameInterface> host;
    // The last answer; valid until the next request.
    std::string answer;
};

Running g_running;

// The program's data folder: the nearest "data" folder with the client's scripts above the
// executable.
std::string DataDir()
{
    std::error_code error;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "data/lua/client/we.lua", error))
            return (dir / "data").string() + "/";
    }
    return "./data/";
}

// The engine draws with an OpenGL context of its own; unless the host has given the game scope one,
// an offscreen one is made once and kept until the application ends.
QOffscreenSurface* g_surface = nullptr;
QOpenGLContext* g_context = nullptr;

void DestroyGameContext()
{
    if (g_context)
        g_context->doneCurrent();
    delete g_context;
    delete g_surface;
    g_context = nullptr;
    g_surface = nullptr;
}

void EnsureGameContext()
{
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    g_surface = new QOffscreenSurface();
    g_surface->create();
    g_context = new QOpenGLContext();
    // Left current: the game scope finds the surface to make it current with through the context.
    if (!g_context->create() || !g_context->makeCurrent(g_surface) ||
        !GameEnv::Instance()->SetGameCtx(g_context))
        DestroyGameContext();
    else
        qAddPostRoutine(DestroyGameContext);
}

GameClient::CGame* Game()
{
    GameClient::CGame* game = GameClient::CGame::Instance();
    return game ? game : GameClient::CGame::install(new GameClient::CGame());
}

bool KernelRunning()
{
    GameClient::CGame* game = GameClient::CGame::Instance();
    const QUARRIN::WorldClient* world = game && game->m_world ? game->m_world->getWorld() : nullptr;
    return world && world->mainScriptLoaded;
}

} // namespace

bool game_kernel_open(const std::string& kernelDir, const std::string& gamePath,
                      std::unique_ptr<GameInterface> host)
{
    game_kernel_close();
    const std::filesystem::path kernel(kernelDir);
    std::error_code error;
    if (!std::filesystem::is_regular_file(kernel / "main.lua", error))
        return false;
    host->setKernelRoot(kernel.parent_path().string());
    g_running.host = std::move(host);

    const std::filesystem::path game = std::filesystem::path(gamePath).lexically_normal();
    GameClient::StartParameter param;
    param.rootPath = DataDir();
    param.configPath = "./logs/editor/";
    param.gameRootDir = game.parent_path().string();
    param.gameName = game.filename().string();
    param.isMultiplayerGame = false;
    param.isEditor = true;
    param.editorType = 2;
    param.logicTickRate = 60.0f;
    param.windowWidth = 64;
    param.windowHeight = 64;
    param.shellInterface = g_running.host.get();

    EnsureGameContext();
    GameEnvScope scope;
    GameClient::CGame* client = Game();
    try {
        client->InitGame(param);
        client->SetMaxFps(0);
        client->MainTick();
        client->MainTick();
    } catch (...) {
    }
    if (!KernelRunning()) {
        game_kernel_close();
        return false;
    }
    SetKernelEntry(game_handle_editor_command);
    return true;
}

void game_kernel_close()
{
    SetKernelEntry(nullptr);
    if (GameClient::CGame* game = GameClient::CGame::Instance()) {
        GameEnvScope scope;
        game->DestroyGame();
    }
    g_running.host.reset();
    g_running.answer.clear();
}

const char* game_handle_editor_command(const char* request)
{
    GameClient::CGame* game = GameClient::CGame::Instance();
    if (!game || !KernelRunning())
        return nullptr;
    GameEnvScope scope;
    std::optional<std::string> answer = game->handleEditorCommand(request);
    if (!answer)
        return nullptr;
    g_running.answer = std::move(*answer);
    return g_running.answer.c_str();
}
