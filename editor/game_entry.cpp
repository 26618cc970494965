// GLEW first: it must see no other OpenGL header before its own.
#include <GL/glew.h>

#include "game_entry.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "FileWatcher.h"
#include "Input/InputSystem.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Render/RenderTarget.h"
#include "game/game.h"
#include "game_client.h"
#include "game_interface.h"
#include "gameenv.h"
#include "ini_manager.h"
#include "kernel/game/process_common.h"
#include "kernel/game/proto.h"
#include "mapwright.h"

#include <QCoreApplication>
#include <QDir>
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
// Set while a frame runs: a modal dialog opened inside the frame (by a kernel notification) runs
// an event loop whose repaints must not start another frame inside this one.
bool g_in_frame = false;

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
    if (tried || GameEnv::Instance()->GameCtx())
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

namespace {

// Starts the client on the game with the kernel, drawing width x height frames into the
// framebuffer bound now.
bool StartClient(const std::string& kernelDir, const std::string& gamePath,
                 std::unique_ptr<GameInterface> host, int width, int height)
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
    param.windowWidth = width;
    param.windowHeight = height;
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

// Watches the game folder's sub-folders for changed assets; the terrain, the scripts and the map
// storage are the game's own business.
void WatchGameFolder(const std::string& gamePath)
{
    if (!FileWatcher::Instance())
        FileWatcher::Install(std::make_unique<FileWatcher>());
    FileWatcher* watcher = FileWatcher::Instance();
    const QDir game(QString::fromStdString(gamePath));
    for (const QString& name : game.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("terrain") || name == QLatin1String("lua") || name == QLatin1String("map"))
            continue;
        watcher->watchForSyncIndex(gamePath, game.filePath(name).toStdString());
    }
    watcher->StartWatching();
}

// The program's frame-rate limit and performance switches from "mapwright.ini" (without a loaded
// settings file, as in a bare kernel host, the client runs unlimited and the switches stay as they
// are). A missing key is written with its default.
void ApplyProgramSettings(GameClient::CGame* client)
{
    IniManager* ini = IniManager::GetInst();
    if (!ini)
        return;
    const int maxFps = ini->GetInt("mapwright", "maxFps", 0, true);
    client->SetMaxFps(maxFps > 0 ? uint32_t(maxFps) : 0u);
    const QString debugPerf = ini->GetString("mapwright", "debugPerf", QString(), true);
    if (debugPerf.isEmpty())
        return;
    const bool on = debugPerf == QLatin1String("true");
    client->m_bShowDebugMessage = on;
    ZELK::CPUTimer::SetEnable(on);
    ZELK::GPUTimer::SetEnable(on);
}

} // namespace

bool game_kernel_open(const std::string& kernelDir, const std::string& gamePath,
                      std::unique_ptr<GameInterface> host)
{
    return StartClient(kernelDir, gamePath, std::move(host), 64, 64);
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

bool game_init(void* window, int width, int height, const char* gameName)
{
    GameEnvScope scope;
    const std::string name = gameName ? gameName : "";
    // The projects folder sits beside the program (which works in its own folder).
    const std::string gamePath = g_editor_dir + "/" + name;
    // The kernel's file notifications may name files of this game only.
    SetKernelPathRoots(QString::fromStdString(g_editor_dir_name + "/" + name), QString());
    WatchGameFolder(gamePath);
    if (!StartClient(DataDir() + "../kernel", gamePath, std::make_unique<GameInterface>(), width, height))
        ZELK_LOG_ERROR("the game client could not start on the game \"%s\"", gamePath.c_str());
    else
        ApplyProgramSettings(GameClient::CGame::Instance());
    return true;
}

bool game_loop()
{
    if (g_in_frame)
        return false;
    g_in_frame = true;
    bool ok = true;
    try {
        // Outside the game scope: reloads may ask the kernel, which enters the scope itself.
        if (FileWatcher* watcher = FileWatcher::Instance())
            watcher->ProcessEvents();
        if (GameClient::CGame* game = GameClient::CGame::Instance()) {
            GameEnvScope scope;
            game->MainTick();
            // The views sample the frame from their own contexts: it must be on its way first.
            glFlush();
        }
    } catch (const std::exception& e) {
        ZELK_LOG_ERROR("the game frame failed: %s", e.what());
        ok = false;
    } catch (...) {
        ZELK_LOG_ERROR("the game frame failed");
        ok = false;
    }
    g_in_frame = false;
    return ok;
}

bool game_resize(int width, int height)
{
    GameClient::CGame* game = GameClient::CGame::Instance();
    if (!game)
        return true;
    GameEnvScope scope;
    // The framebuffer bound now is where the frames go from here on; the old one is the host's
    // and may be gone already. Resizing the engine's own targets binds theirs on the way.
    GLint host = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &host);
    game->OnSize(width, height);
    game->ReSize();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(host));
    if (ZELK::RenderTargetManager* targets = ZELK::RenderTargetManager::Instance()) {
        targets->destroyRenderTarget(ZELK::RTI_DefaultBackBuffer);
        targets->storeDefaultRenderTarget();
    }
    return true;
}

bool game_exit()
{
    game_kernel_close();
    return true;
}

namespace {

void OfferKey(int subtype, int key)
{
    GameEnvScope scope;
    QUARRIN::KeyboardInput input;
    input.subtype = subtype;
    input.code = key;
    OfferKeyEvent(input);
}

void OfferTouch(int subtype, float x, float y, int index)
{
    GameEnvScope scope;
    QUARRIN::TouchScreenInput input;
    input.subtype = subtype;
    QUARRIN::TouchScreenInput::SingleTouch touch;
    touch.id = index;
    touch.position = ZELK::Vector2(x, y);
    input.touches.push_back(touch);
    OfferTouchEvent(input);
}

} // namespace

void game_key_down(int key)
{
    OfferKey(QUARRIN::KeyboardInput::KEY_DOWN, key);
}

void game_key_up(int key)
{
    OfferKey(QUARRIN::KeyboardInput::KEY_UP, key);
}

void game_mouse_down(float x, float y, int index)
{
    OfferTouch(QUARRIN::TouchScreenInput::BEGIN, x, y, index);
}

void game_mouse_up(float x, float y, int index)
{
    OfferTouch(QUARRIN::TouchScreenInput::END, x, y, index);
}

void game_mouse_move(float x, float y, int index)
{
    OfferTouch(QUARRIN::TouchScreenInput::MOVE, x, y, index);
}

// The client keeps no hover position and no key bindings yet; these have nothing to write.
void game_set_mouse_pos(float x, float y) {}

void game_reset_input() {}

std::string GetGamePath()
{
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    return root ? std::string(root->getGamePath().c_str()) : std::string();
}

std::string GetPluginPath()
{
    return GetGamePath() + "plugin/myplugin";
}
