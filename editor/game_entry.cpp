// GLEW first: it must see no other OpenGL header before its own.
#include <GL/glew.h>

#include "game_entry.h"

#include "FileWatcher.h"
#include "game_client.h"
#include "game_interface.h"
#include "gameenv.h"
#include "hosted_engine.h"
#include "kernel/game/process_common.h"
#include "kernel/game/proto.h"
#include "mapwright.h"

#include "Log/Log.h"
#include "Object/Root.h"

#include <lua.hpp>

#include <QDir>

#include <cstdio>
#include <exception>

namespace {

struct Kernel
{
    lua_State* L = nullptr;
    std::unique_ptr<GameInterface> host;
    // The last answer, copied out of the Lua state; valid until the next request.
    std::string answer;
};

Kernel g_kernel;

HostedEngine g_engine;
// Set while a frame runs: a modal dialog opened inside the frame (by a kernel notification) runs
// an event loop whose repaints must not start another frame inside this one.
bool g_in_frame = false;

void PrintLuaError(int status, lua_State* L)
{
    const char* msg = lua_tostring(L, -1);
    if (!msg)
        msg = "(error object is not a string)";
    switch (status) {
    case LUA_ERRRUN:
        std::fprintf(stderr, "LUA_ERRRUN : %s\n", msg);
        break;
    case LUA_ERRMEM:
        std::fprintf(stderr, "LUA_ERRMEM : %s\n", msg);
        break;
    case LUA_ERRGCMM:
        std::fprintf(stderr, "LUA_ERRGCMM : %s\n", msg);
        break;
    case LUA_ERRERR:
        std::fprintf(stderr, "LUA_ERRERR : %s\n", msg);
        break;
    default:
        std::fprintf(stderr, "Unknown Lua error : %d\n", status);
        break;
    }
}

int Traceback(lua_State* L)
{
    const char* msg = lua_tostring(L, 1);
    if (!msg)
        return 1; // a non-text error object goes on unchanged
    luaL_traceback(L, L, msg, 1);
    return 1;
}

// Restores the stack height of a C call into Lua however the call ends.
class StackGuard
{
public:
    explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(L_, top_); }

private:
    lua_State* L_;
    int top_;
};

// Runs fn under the traceback handler with the given light userdata argument and nresults
// results; prints and returns false on an error.
bool ProtectedCall(lua_State* L, lua_CFunction fn, void* arg, int nresults)
{
    lua_pushcfunction(L, Traceback);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, fn);
    lua_pushlightuserdata(L, arg);
    const int status = lua_pcall(L, 1, nresults, handler);
    if (status != LUA_OK) {
        PrintLuaError(status, L);
        return false;
    }
    return true;
}

// Everything that may raise a Lua error runs inside the protected calls below.
int RunCommand(lua_State* L)
{
    const char* request = static_cast<const char*>(lua_touserdata(L, 1));
    lua_getglobal(L, "handle_editor_command");
    lua_pushstring(L, request);
    lua_call(L, 1, 1);
    return 1;
}

struct KernelStart
{
    const std::string* kernelDir;
    const std::string* gamePath;
};

int StartKernel(lua_State* L)
{
    const auto* start = static_cast<const KernelStart*>(lua_touserdata(L, 1));
    luaL_openlibs(L);
    g_kernel.host->registerLuaModules(L);
    lua_settop(L, 1);
    const std::string main = *start->kernelDir + "/main.lua";
    if (luaL_loadfile(L, main.c_str()) != LUA_OK)
        return lua_error(L);
    lua_pushlstring(L, start->kernelDir->data(), start->kernelDir->size());
    lua_pushlstring(L, start->gamePath->data(), start->gamePath->size());
    lua_call(L, 2, 0);
    return 0;
}

int CoreNotify(lua_State* L)
{
    const char* text = luaL_checkstring(L, 1);
    std::string answer;
    bool failed = false;
    // A C++ exception must not unwind through the Lua frames above.
    try {
        if (g_kernel.host)
            answer = g_kernel.host->notifyHost(text);
    } catch (const std::exception&) {
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed)
        return luaL_error(L, "the host failed to take a notification");
    lua_pushlstring(L, answer.data(), answer.size());
    return 1;
}

} // namespace

int luaopen_editor_core(lua_State* L)
{
    const luaL_Reg functions[] = {{"notify", CoreNotify}, {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

bool game_kernel_open(const std::string& kernelDir, const std::string& gamePath,
                      std::unique_ptr<GameInterface> host)
{
    game_kernel_close();
    lua_State* L = luaL_newstate();
    if (!L)
        return false;
    g_kernel.L = L;
    g_kernel.host = std::move(host);
    const KernelStart start{&kernelDir, &gamePath};
    bool started;
    {
        GameEnvScope scope;
        started = ProtectedCall(L, StartKernel, const_cast<KernelStart*>(&start), 0);
        lua_settop(L, 0);
    }
    if (!started) {
        game_kernel_close();
        return false;
    }
    SetKernelEntry(game_handle_editor_command);
    return true;
}

void game_kernel_close()
{
    if (!g_kernel.L)
        return;
    SetKernelEntry(nullptr);
    lua_close(g_kernel.L);
    g_kernel.L = nullptr;
    g_kernel.host.reset();
    g_kernel.answer.clear();
}

const char* game_handle_editor_command(const char* request)
{
    lua_State* L = g_kernel.L;
    if (!L || !request || !lua_checkstack(L, 4))
        return nullptr;
    GameEnvScope scope;
    StackGuard guard(L);
    if (!ProtectedCall(L, RunCommand, const_cast<char*>(request), 1))
        return nullptr;
    if (lua_type(L, -1) != LUA_TSTRING)
        return nullptr;
    // Copied before the guard pops it: the Lua string may be collected once it leaves the stack.
    size_t len = 0;
    const char* text = lua_tolstring(L, -1, &len);
    g_kernel.answer.assign(text, len);
    return g_kernel.answer.c_str();
}

namespace {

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

} // namespace

bool game_init(void* window, int width, int height, const char* gameName)
{
    GameEnvScope scope;
    const std::string name = gameName ? gameName : "";
    // The projects folder sits beside the program (which works in its own folder).
    const std::string gamePath = g_editor_dir + "/" + name;
    // The kernel's file notifications may name files of this game only.
    SetKernelPathRoots(QString::fromStdString(g_editor_dir_name + "/" + name), QString());
    const std::string data = HostedEngine::DataDir();
    if (!g_engine.Start(width, height, gamePath))
        ZELK_LOG_ERROR("the engine could not start on the data folder \"%s\"", data.c_str());
    WatchGameFolder(gamePath);
    if (!data.empty() && !game_kernel_open(data + "../kernel", gamePath, std::make_unique<GameInterface>()))
        ZELK_LOG_ERROR("the editor kernel could not start on the game \"%s\"", gamePath.c_str());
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
        GameEnvScope scope;
        g_engine.Frame();
        // The views sample the frame from their own contexts: it must be on its way first.
        glFlush();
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
    GameEnvScope scope;
    g_engine.Resize(width, height);
    return true;
}

bool game_exit()
{
    GameEnvScope scope;
    game_kernel_close();
    g_engine.Stop();
    return true;
}

namespace {

void OfferKey(int action, int key)
{
    GameEnvScope scope;
    GameKeyEvent event;
    event.action = action;
    event.key = key;
    OfferKeyEvent(event);
}

void OfferTouch(int phase, float x, float y, int index)
{
    GameEnvScope scope;
    GameTouchEvent event;
    event.phase = phase;
    event.touches.push_back({index, x, y});
    OfferTouchEvent(event);
}

} // namespace

void game_key_down(int key)
{
    OfferKey(1, key);
}

void game_key_up(int key)
{
    OfferKey(2, key);
}

void game_mouse_down(float x, float y, int index)
{
    OfferTouch(1, x, y, index);
}

void game_mouse_up(float x, float y, int index)
{
    OfferTouch(2, x, y, index);
}

void game_mouse_move(float x, float y, int index)
{
    OfferTouch(3, x, y, index);
}

void game_set_mouse_pos(float x, float y) {}

void game_reset_input()
{
    GameEnvScope scope;
}

std::string GetGamePath()
{
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    return root ? std::string(root->getGamePath().c_str()) : std::string();
}

std::string GetPluginPath()
{
    return GetGamePath() + "plugin/myplugin";
}
