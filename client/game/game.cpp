#include "game/game.h"

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <sstream>
#include <thread>

#include "Debug/PerformanceStatistics.h"
#include "Debug/SwitchableProfiler.h"
#include "Editor/transferFileMrg.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Image/ImageManager.h"
#include "Input/InputHandlers.h"
#include "Input/InputSystem.h"
#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Logic/GameVersionDefine.h"
#include "LuaRegister/Template/ClassTable.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "LuaRegister/Template/Util/AutoRunner.h"
#include "LuaRegister/Template/Util/LuaDebug.h"
#include "Network/ClientNetwork.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Prepare/MapManager.h"
#include "Quarrin/Event/ClientEvents.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Render/Renderer.h"
#include "Resource/HttpPromise.h"
#include "Resource/ResourceDownloadManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMonitor.h"
#include "ShellInterface.h"
#include "UI/Touch.h"
#include "Util/GlobalProperty.h"
#include "Util/LanguageManager.h"
#include "Util/PathUtil.h"
#include "Util/UThreadBase.h"
#include "game/BuildId.h"
#include "game/ClientLua.h"
#include "game/CpuMark.h"
#include "game/ScriptFiles.h"

namespace GameClient {

namespace {

int64_t steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

ZELK::String engineString(const std::string& text)
{
    return ZELK::String(text.data(), text.size());
}

// The host boundary: inside a catch block, reports and logs the exception being handled with the
// function's name, then waits 2 seconds; the caller throws it on.
void reportHostException(const char* function, const std::string& prefix, const char* unknown,
                         ShellInterface* shell, bool atStartUp)
{
    std::string text;
    try {
        throw;
    } catch (const ZELK::Exception& e) {
        if (atStartUp && shell &&
            std::string(e.getMessage().c_str()).find("ShaderProgramManager") != std::string::npos)
            shell->onAppActionTrigger(100, std::string());
        text =
            prefix + e.getFile().c_str() + ":" + std::to_string(e.getLine()) + ":" + e.getMessage().c_str();
    } catch (const std::exception& e) {
        text = prefix + e.what();
    } catch (...) {
        text = unknown;
    }
    ZELK::reportError("%s", text.c_str());
    if (ZELK::Log::isEnabled(ZELK::LogLevel::Error))
        ZELK::Log::capture(__FILE__, __LINE__, function, ZELK::LogLevel::Error, "%s", text.c_str());
    std::this_thread::sleep_for(std::chrono::seconds(2));
}

} // namespace

CGame::CGame()
{
    LUA_REGISTER::LuaDebug::setNeedReport(m_bGameNeedReport);
}

CGame::~CGame()
{
    m_lua.reset();
    m_asyncCalls.discardAll();
    m_lastEnterGameStatus.clear();
    for (auto& undo : m_eventConnections)
        undo();
    m_eventConnections.clear();
    m_pendingEvents.clear();
    m_stateRecorder.reset();
}

void CGame::SetMaxFps(uint32_t fps)
{
    if (fps == m_maxFps)
        return;
    m_maxFps = fps;
    m_frameInterval = fps == 0 ? std::numeric_limits<uint32_t>::max() : 1000 / fps;
}

void CGame::InitGame(StartParameter& param)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::InitGame");
    ZELK::PerformanceStatistics::RecordCurrentTime("InitGame");
    if (m_bInited)
        return;
    try {
        splitGameName(param);
        if (!param.isServerLib)
            param.userToken = m_startParam.userToken;
        if (&param != &m_startParam)
            param.baseUrl = m_startParam.baseUrl;
        param.inviter = m_startParam.inviter;

        m_startParam = param;
        m_shell = param.shellInterface;
        m_bShowDebugMessage = param.isDebug;
        m_screenOrientation = param.screenOrientation;

        if (!ZELK::Root::getSingletonPtr())
            PreInit(param);

        ZELK::UThread::setCurrentThreadName("MainTickThread");
        ZELK::UThread::setThreadPriorityImpl(2);
        m_mainThreadId = static_cast<int32_t>(ZELK::UThread::getCurrentThreadId());
        ZELK_LOG_INFO("MainTickThread started, id: %d", m_mainThreadId);

        std::ostringstream text;
        text << param;
        ZELK_LOG_INFO("startParameter: %s ", text.str().c_str());

        if (!m_network)
            m_network = QUARRIN::ClientNetwork::create();
        if (param.isMultiplayerGame && param.isDelayConnect && m_shell)
            m_shell->onDelayConnect();
        bool useNewUI = false;
        bool useNewUIPool = false;
        readUiOptions(param, useNewUI, useNewUIPool);

        ZELK::Root* root = ZELK::Root::getSingletonPtr();
        ZELK::GLES2Renderer* renderer = ZELK::GLES2Renderer::create();
        ZELK::RendererConfig config;
        config.width = static_cast<uint32_t>(param.windowWidth);
        config.height = static_cast<uint32_t>(param.windowHeight);
        config.halfScale = param.displayScale;
        if (!root->initRenderer(renderer, config))
            throw std::runtime_error("the renderer failed to start");
        root->onSize(static_cast<uint32_t>(param.windowWidth), static_cast<uint32_t>(param.windowHeight));
        if (const GLubyte* version = glGetString(GL_VERSION); version && m_shell)
            m_shell->onAppActionTrigger(14, reinterpret_cast<const char*>(version));

        if (param.gameName.empty())
            ZELK_LOG_INFO("Game Path Info Fullpath: [%s]", m_gamePaths.fullGamePath.c_str());
        else
            ZELK_LOG_INFO("Game Path Info Fullpath: [%s], gameName[%s]", m_gamePaths.fullGamePath.c_str(),
                          param.gameName.c_str());

        m_world = QUARRIN::Quarrin::create(param.logicTickRate);
        m_world->worldName = param.gameName;
        m_world->singleGame = !param.isMultiplayerGame;

        QUARRIN::InputSystem* input = QUARRIN::InputSystem::create();
        // The engine root does not make the touch manager yet; the input chain needs one.
        if (!ZELK::TouchManager::Instance())
            ZELK::TouchManager::create();
        m_stateRecorder = QUARRIN::installDefaultHandlers(*input);
        m_lua = createLuaEngine("lua/client", param.gameName, param.lang);

        subscribeStartUpEvents();
        m_wndWidth = param.windowWidth;
        m_wndHeight = param.windowHeight;
        m_bMapInited = false;
        m_bInited = true;
        if (!param.isEditor && param.editorType == 0)
            initLoadingPageEvent();
        m_bNoEarlyRender = param.editorType == 2;
        ZELK_LOG_INFO("init game finished!");
    } catch (...) {
        reportHostException("GameClient::CGame::InitGame",
                            "init game exception: ", "init game unknown exception", m_shell, true);
        throw;
    }
}

void CGame::PreInit(const StartParameter& param)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::PreInit");
    if (ZELK::Root::getSingletonPtr())
        return;
    m_bQuit = false;
    m_startParam = param;
    m_shell = param.shellInterface;

    // Engine errors become the client's error reports, on the main thread.
    ZELK::setErrorHook([](const char* text, const char* data, int32_t size, const char* name) {
        CGame* game = CGame::Instance();
        if (!game)
            return;
        const std::string message = text ? text : "";
        if (static_cast<int32_t>(ZELK::UThread::getCurrentThreadId()) == game->m_mainThreadId) {
            game->reportErrorInternal(message, data, size > 0 ? static_cast<size_t>(size) : 0, name);
            return;
        }
        game->m_asyncCalls.post([message, file = std::string(data ? data : "", size > 0 ? size : 0),
                                 fileName = std::string(name ? name : "")] {
            if (CGame* owner = CGame::Instance())
                owner->reportErrorInternal(message, file.data(), file.size(), fileName.c_str());
        });
    });

    ZELK::Root* root = new ZELK::Root();
    ZELK::PathUtil::MakeDirIfNotExist(engineString(param.configPath));
    root->setWriteablePath(param.configPath);
    ZELK::Log::initSynchronousLog();

    m_gamePaths = computeGamePaths(param);
    if (m_gamePaths.usesGameRes)
        m_startParam.gameRootDir = "./game_res";
    root->setGamePath(engineString(m_gamePaths.fullGamePath));

    ZELK::GamePathConfig config;
    config.rootPath = engineString(param.rootPath);
    config.resCacheBase = engineString(param.resCachePath);
    config.resourceConfigFile = engineString(param.rootPath + "resource.cfg");
    config.hostManagesLog = param.editorType == 2;
    config.gameName = engineString(param.gameName);
    config.hostFlag = param.isLowModel;
    root->setGameFilter(true);
    if (!root->initialize(config))
        throw std::runtime_error("the engine failed to start");
    if (ZELK::ResourceDownloadManager* downloads = ZELK::ResourceDownloadManager::Instance())
        downloads->startCurlmService();

    if (ZELK::GlobalProperty* properties = ZELK::GlobalProperty::getSingletonPtr()) {
        properties->setProperty("ScriptExceptionAssert", param.scriptExceptionAssert);
        if (param.region == "China") {
            properties->setProperty("IsChina", true);
            ZELK_LOG_DEBUG("GlobalProperty::Instance()->setBoolProperty IsChina true");
        }
    }
    ZELK_LOG_INFO("Client version: %s", kClientBuildId);
    ZELK_LOG_INFO("Core version: %s", kCoreBuildId);
    if (!m_startParam.extraResPath.empty())
        if (ZELK::ResourceGroupManager* groups = ZELK::ResourceGroupManager::Instance())
            groups->addResourceLocation("./", engineString(m_startParam.extraResPath), "FileSystem",
                                        ZELK::ResourceGroupManager::GENERAL_GROUP);
    QUARRIN::EngineVersionSetting::loadSetting();
    if (ZELK::ImageManager* images = ZELK::ImageManager::Instance())
        images->loadUrlConfig();
    QUARRIN::LanguageManager::create()->setCurrentLanguage(param.lang);
}

void CGame::DestroyGame()
{
    if (!m_bInited)
        return;
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::DestroyGame");
    ZELK_LOG_DEBUG("DestroyGame start...");
    for (auto& undo : m_eventConnections)
        undo();
    m_eventConnections.clear();
    QUARRIN::InputSystem::destroy();
    ZELK::TouchManager::destroy();
    m_stateRecorder.reset();
    QUARRIN::Quarrin::destroy();
    m_world = nullptr;
    QUARRIN::ClientNetwork::destroy();
    m_network = nullptr;
    MapManager::destroy();
    FileTransfer::destroy();
    TemplateManager::destroy();
    QUARRIN::LanguageManager::destroy();
    if (ZELK::Root* root = ZELK::Root::getSingletonPtr()) {
        root->destroy();
        delete root;
    }

    m_bInited = false;
    m_bMapInited = false;
    m_bRenderBeforeLogic = false;
    m_bEnteredGame = false;
    m_bResetting = false;
    m_avgFps = 0.0f;
    m_fpsSamples = 0;
    m_tickCount = 0;
    m_gameTickCount = 0;
    m_lua.reset();
    m_asyncCalls.discardAll();
    m_shell = nullptr;
    m_bQuit = false;
    m_connectedTime = 0;
    m_bEnterTimeoutReported = false;
    ZELK::PerformanceStatistics::Reset();
    ZELK_LOG_DEBUG("DestroyGame finished.");
}

void CGame::MainTick()
{
    try {
        frame();
    } catch (...) {
        reportHostException("GameClient::CGame::MainTick", "exception: ", "unknown exception", m_shell,
                            false);
        throw;
    }
}

void CGame::frame()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::MainTick");
    if (m_bQuit) {
        DestroyGame();
        return;
    }
    if (!m_bInited)
        return;

    // Pacing. A limit of 0 means no limit: the frame never waits.
    int64_t now = steadyNowNs();
    if (m_lastFrameNs == 0)
        m_lastFrameNs = now;
    uint32_t elapsed = static_cast<uint32_t>((now - m_lastFrameNs) / 1000000);
    if (m_maxFps != 0 && elapsed < m_frameInterval) {
        CpuMark idle("Idle");
        ZELK::SwitchableProfiler sleep(__FILE__, __LINE__, ZELK::SwitchableProfiler::scope,
                                       "QUARRIN::SystemProxy::Sleep");
        std::this_thread::sleep_for(std::chrono::milliseconds(m_frameInterval - elapsed));
        now = steadyNowNs();
        elapsed = static_cast<uint32_t>((now - m_lastFrameNs) / 1000000);
    }
    const uint32_t delta = std::min<uint32_t>(elapsed, 100);
    const int64_t frameNs = now - m_lastFrameNs;
    m_lastFrameNs = now;

    if (m_bNeedResize)
        ReSize();
    ZELK::PerformanceStatistics::StartNewFrame();
    initMap();

    CpuMark total("TotalTime");
    ++m_tickCount;
    if (m_bEnteredGame)
        ++m_gameTickCount;
    runRequestedReset();
    if (m_bRenderBeforeLogic)
        RenderTick();
    m_bRenderBeforeLogic = !m_bNoEarlyRender && m_gameTickCount > 5;

    runEventHandlers();
    ZELK::HttpPromise::tickAll();
    networkTick();

    logicTick(delta);
    while (m_asyncCalls.realCall()) {
    }
    if (m_lua)
        m_lua->callFunction("handle_tick");
    if (!m_bRenderBeforeLogic)
        RenderTick();
    // Files changed on disk reach their listeners (shader reloads and the like) once a frame.
    if (ZELK::ResourceMonitor* monitor = ZELK::ResourceMonitor::Instance())
        monitor->dispatchEvents();
    updateFrameRate(frameNs);
    if (!m_bEnteredGame)
        checkEnterGameStatus();
}

void CGame::networkTick()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::NetworkTick");
    CpuMark mark("NetworkTick");
    if (!m_network || (m_world && m_world->singleGame) ||
        m_network->getState() == QUARRIN::ClientNetwork::FAILED)
        return;
    if (m_network->getState() == QUARRIN::ClientNetwork::RETRY) {
        QUARRIN::ClientNetwork::destroy();
        m_network = nullptr;
        connectServer(m_startParam.ip, m_startParam.port, m_startParam.reqId);
        ZELK_LOG_WARNING("game:network on retry connect.");
    }
}

void CGame::subscribeStartUpEvents()
{
    using namespace QUARRIN;
    m_eventConnections.push_back(EVENT::EventFor<NETWORK::NetworkConnectionSuccessfulEvent>::subscribe(
        [this] { return onServerConnected(); }));
    m_eventConnections.push_back(EVENT::EventFor<APPLICATION::CheckCSVersionSuccEvent>::subscribe(
        [this] { return onServerConnected(); }));
    m_eventConnections.push_back(
        EVENT::EventFor<NETWORK::NetworkRetryConnectionEvent>::subscribe([this] { return retryConnect(); }));
    m_network->addRetryHandler([this] { return retryConnect(); });
    m_eventConnections.push_back(
        EVENT::EventFor<APPLICATION::LoginSuccEvent>::subscribe([this] { return onLoadingPageStep(8); }));
    m_eventConnections.push_back(EVENT::EventFor<APPLICATION::LoginTargetNotExistEvent>::subscribe(
        [this] { return onLoadingPageStep(26); }));
}

void CGame::showTipsInLoadingPage(const std::string& key, bool flag)
{
    QUARRIN::LanguageManager* language = QUARRIN::LanguageManager::Instance();
    const std::string text = language ? language->getString(key) : key;
    if (m_shell)
        m_shell->showLoadingTips(text, flag);
}

void CGame::initMap()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::initMap");
    if (m_bMapInited || m_tickCount < 1)
        return;
    m_bMapInited = true;
    m_mapState = 1;
    if (!m_startParam.needDownloadMap) {
        onDownloadMapSuccess();
        return;
    }
    MapManager* maps = MapManager::Instance();
    if (!maps) {
        ZELK_LOG_ERROR("the game must be downloaded, but there is no map manager");
        onDownloadMapFailure(false);
        return;
    }
    maps->downloadGame([this](double progress, float total) { onDownloadMapProgress(progress, total); },
                       [this](bool ok) { onDownloadMapFailure(ok); });
}

void CGame::runRequestedReset()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::_resetGame");
    if (!m_bResetRequested)
        return;
    m_bResetting = true;
    DestroyGame();
    m_bInited = false;
    InitGame(m_startParam);
    m_bResetRequested = false;
    m_tickCount = 0;
    m_gameTickCount = 0;
    m_bRenderBeforeLogic = false;
}

void CGame::logicTick(uint32_t deltaMs)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::GameLogicTick");
    CpuMark mark("GameLogicTick");
    if (ZELK::Root* root = ZELK::Root::getSingletonPtr())
        root->frameMove(deltaMs);
    if (m_bEnteredGame && m_world)
        m_world->tick(deltaMs * 0.001f);
}

void CGame::updateFrameRate(int64_t frameNs)
{
    const double seconds = std::max(static_cast<double>(frameNs) * 1e-9, 1e-9);
    const float rate = static_cast<float>(1.0 / seconds);
    if (ZELK::Root* root = ZELK::Root::getSingletonPtr())
        root->frameState().setFrameSeconds(static_cast<float>(seconds));
    if (!m_bEnteredGame)
        return;
    ++m_fpsSamples;
    m_curFps = rate;
    const float avg = m_avgFps > 0.0f ? m_avgFps : rate;
    m_avgFps = avg + (rate - avg) / static_cast<float>(m_fpsSamples);
}

void CGame::OnSize(int32_t width, int32_t height)
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::OnSize");
    if (width == 0 || height == 0)
        return;
    m_newWidth.exchange(width);
    m_newHeight.exchange(height);
    const QUARRIN::WorldClient* world = m_world ? m_world->getWorld() : nullptr;
    if (world && world->checkEditor(-1))
        ReSize();
    else
        m_bNeedResize.exchange(true);
}

void CGame::ReSize()
{
    ZELK::SwitchableProfiler profile(__FILE__, __LINE__, ZELK::SwitchableProfiler::function,
                                     "GameClient::CGame::ReSize");
    m_wndWidth = m_newWidth;
    m_wndHeight = m_newHeight;
    if (ZELK::Root* root = ZELK::Root::getSingletonPtr())
        root->onSize(static_cast<uint32_t>(m_wndWidth), static_cast<uint32_t>(m_wndHeight));
    m_bNeedResize.exchange(false);
}

namespace {

// Replaces the error message by its traceback from level 1.
int editorCommandTraceback(lua_State* L)
{
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

void printLuaError(int status, const char* text)
{
    switch (status) {
    case LUA_ERRRUN:
        std::printf("LUA_ERRRUN : %s\n", text);
        break;
    case LUA_ERRMEM:
        std::printf("LUA_ERRMEM : %s\n", text);
        break;
    case LUA_ERRGCMM:
        std::printf("LUA_ERRGCMM : %s\n", text);
        break;
    case LUA_ERRERR:
        std::printf("LUA_ERRERR : %s\n", text);
        break;
    default:
        std::printf("Unknown Lua error : %d\n", status);
        break;
    }
    std::fflush(stdout);
}

} // namespace

std::optional<std::string> CGame::handleEditorCommand(const char* request)
{
    const QUARRIN::WorldClient* world = m_world ? m_world->getWorld() : nullptr;
    if (!world || !request)
        return std::nullopt;
    lua_State* L = world->getLuaEngine()->getLuaState();
    if (!lua_checkstack(L, 4))
        return std::nullopt;
    const int top = lua_gettop(L);
    lua_pushcfunction(L, editorCommandTraceback);
    lua_getglobal(L, "handle_editor_command");
    lua_pushstring(L, request);
    const int status = lua_pcall(L, 1, 1, top + 1);
    std::optional<std::string> answer;
    if (status != LUA_OK) {
        const char* text = lua_tostring(L, -1);
        printLuaError(status, text ? text : "(error object is not a string)");
    } else if (lua_isstring(L, -1)) {
        // A number answers as Lua's own text of it; tables, booleans and nil answer nothing.
        // Copied while it is still on the stack: once popped it may be collected.
        size_t length = 0;
        const char* text = lua_tolstring(L, -1, &length);
        answer.emplace(text, length);
    }
    lua_settop(L, top);
    return answer;
}

bool CGame::exitGame(const std::string& params)
{
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::exitGame", ZELK::LogLevel::Debug,
                       " CGame::exitGame:params:%s :", params.c_str());
    const std::string text = params.empty() ? "normal" : params;
    if (QUARRIN::WorldClient* world = m_world ? m_world->getWorld() : nullptr)
        world->getLuaEngine()->callFunction("on_exit_game", false);
    ZELK::Log::capture(__FILE__, __LINE__, "GameClient::CGame::exitGame", ZELK::LogLevel::Debug,
                       " CGame::exitGame:params2:%s :", text.c_str());
    m_bQuit = true;
    if (m_shell) {
        if (m_bGameNeedReport)
            m_shell->onDataReport("engine2_quit_game_new",
                                  m_startParam.gameName + " " + m_lastEnterGameStatus);
        m_shell->onExitGame(text);
    }
    return true;
}

std::vector<std::string> CGame::gameFolders() const
{
    return {m_gamePaths.fullGamePath, m_gamePaths.gameTempPath, m_gamePaths.editorGamePath};
}

bool CGame::isInGameFolders(const std::string& path) const
{
    if (isInsideFolders(path, gameFolders()))
        return true;
    ZELK_LOG_WARNING("refused a file operation outside the game's folders: %s", path.c_str());
    return false;
}

bool CGame::copyDir(const std::string& source, const std::string& target)
{
    return isInGameFolders(source) && isInGameFolders(target) &&
           ZELK::PathUtil::CopyPath(engineString(source), engineString(target));
}

bool CGame::deleteDir(const std::string& path)
{
    return isInGameFolders(path) && ZELK::PathUtil::DelPath(engineString(path));
}

bool CGame::renameFile(const std::string& from, const std::string& to)
{
    return isInGameFolders(from) && isInGameFolders(to) &&
           ZELK::PathUtil::Rename(engineString(from), engineString(to));
}

} // namespace GameClient
