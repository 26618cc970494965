#pragma once

// The game client's top object: one per process, created by its host and never deleted. Between
// InitGame and DestroyGame a game runs; MainTick drives one frame and carries out quit and reset
// requests between two frames. The editor's requests reach the game-side editor kernel through
// handleEditorCommand.

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Util/Singleton.h"
#include "game/AsyncCall.h"
#include "game/GamePath.h"
#include "game/StartParameter.h"

namespace LUA_REGISTER {
class LuaEngine;
}
namespace QUARRIN {
class Quarrin;
class InputStateRecorder;
class ClientNetwork;
} // namespace QUARRIN

namespace GameClient {

class ShellInterface;

class CGame : public ZELK::Singleton<CGame>
{
public:
    CGame();
    ~CGame() override;

    // Brings a constructed or destroyed client to the running state; does nothing while running.
    // Exceptions are reported, logged, delayed 2 seconds and thrown on.
    void InitGame(StartParameter& param);
    // Tears the running game down; the object stays ready for another InitGame.
    void DestroyGame();
    // One frame. Exceptions are reported, logged, delayed 2 seconds and thrown on.
    void MainTick();
    // The host's resize entry; safe from any thread.
    void OnSize(int32_t width, int32_t height);
    void ReSize();
    // Draws one frame into the host's frame buffer and presents it.
    void RenderTick();
    // "DC:.., GLES:.. FPS:.." of the profiler and debug overlays, from the last frame's counts.
    std::string statisticsLine() const;
    // The texts the overlays show this frame, in drawing order (the renderer draws no text yet).
    const std::vector<std::string>& overlayTexts() const { return m_overlayLines; }
    // The frame-rate limit; 0 means no limit.
    void SetMaxFps(uint32_t fps);

    // The editor's request entry: runs the kernel's "handle_editor_command" in the world's Lua
    // state. Answers nothing when there is no world, the handler raised an error or its answer is
    // not text.
    std::optional<std::string> handleEditorCommand(const char* request);
    // Ends the game at the next MainTick.
    bool exitGame(const std::string& params);
    // Copies a folder or a file, and deletes one; both only inside the game's own folders.
    bool copyDir(const std::string& source, const std::string& target);
    bool deleteDir(const std::string& path);
    bool renameFile(const std::string& from, const std::string& to);

    // The game's map is ready: creates the world (in the desktop editor on the script "we.lua").
    void onDownloadMapSuccess();

    // --- the game server and the game entry -----------------------------------------------------
    void connectServer(const std::string& ip, uint16_t port, const std::string& requestId);
    // Ends an entry that waits longer than the game settings allow after the connection stood.
    void checkEnterGameStatus();
    // The same at the given engine-timer milliseconds.
    void checkEnterGameStatus(uint32_t nowMs);
    // One entry status to the host; short codes are remembered (a "7" stays).
    void dataReport(const std::string& event, const std::string& value);
    void reportEnterGameStatus(const std::string& event);
    void dataReportNotType(const std::string& event, const std::string& value, bool raw);

    // --- jumps, resets and restarts ------------------------------------------------------------------
    void jumpOtherServer(const std::string& address, uint16_t port, const std::string& requestId);
    void resetGame(uint64_t targetId);
    void resetGameByGameId(uint64_t gameId);
    void resetGameAddr(uint64_t targetId, const std::string& gameType, const std::string& mapId,
                       const std::string& address, const std::string& attributes);
    bool retryConnect();
    void restartGame(const std::string& gameFolder, const std::string& gameName, int32_t state,
                     bool isEditor);
    void setGetServerInfo(bool entered);
    void runEventHandlers();
    bool onServerConnected();

    // --- error reports -------------------------------------------------------------------------------
    // Any thread: the report is made on the main thread.
    void dataReportError(const std::string& text);
    void reportErrorInternal(const std::string& text, const char* fileData, size_t fileSize,
                             const char* fileName);
    void reportCrashData(const std::string& text, bool engineError);
    void reportGameOver(const std::string& text);

    // --- loading page and UI options -------------------------------------------------------------
    void initLoadingPageEvent();
    bool onLoadingPageStep(int32_t step);
    bool onDownloadMapProgressStep(float progress, float total);
    void readUiOptions(const StartParameter& param, bool& useNewUI, bool& useNewUIPool);

    const GamePaths& gamePaths() const { return m_gamePaths; }
    // The folders the game's scripts may change files in: the game's folder, its temporary folder
    // and its editor folder.
    std::vector<std::string> gameFolders() const;
    // Scripts: "getGameRootDir", "getMapName".
    std::string getGameRootDir() const { return m_startParam.gameRootDir; }
    std::string getMapName() const { return m_startParam.gameName; }

    bool m_bInited = false;
    int32_t m_platformId = 1;
    bool m_bQuit = false;
    std::atomic<bool> m_bNeedResize{false};
    std::atomic<int32_t> m_newWidth{0};
    std::atomic<int32_t> m_newHeight{0};
    StartParameter m_startParam;
    std::shared_ptr<QUARRIN::InputStateRecorder> m_stateRecorder;
    std::vector<std::function<void()>> m_pendingEvents;
    uint32_t m_maxFps = 1000;
    uint32_t m_frameInterval = 1;
    QUARRIN::Quarrin* m_world = nullptr;
    ShellInterface* m_shell = nullptr;
    uint64_t m_tickCount = 0;
    float touchThresholdScale = 1.0f;
    std::vector<std::function<void()>> m_eventConnections;
    std::string m_lastEnterGameStatus;
    bool m_bShowDebugMessage = false;
    bool m_bResetRequested = false;
    bool m_bResetting = false;
    bool m_bEnteredGame = false;
    bool m_bGameNeedReport = true;
    bool m_bMapInited = false;
    bool m_bRenderBeforeLogic = false;
    bool m_bNoEarlyRender = false;
    int32_t m_mapState = 0;
    std::shared_ptr<LUA_REGISTER::LuaEngine> m_lua;
    QUARRIN::UAsyncCall m_asyncCalls;
    int32_t m_screenOrientation = 0;
    int32_t m_wndWidth = 0;
    int32_t m_wndHeight = 0;
    float m_avgFps = 0.0f;
    float m_curFps = 0.0f;
    float m_renderFps = 0.0f;
    uint64_t m_fpsSamples = 0;
    uint64_t m_gameTickCount = 0;
    int32_t m_mainThreadId = 0;
    QUARRIN::ClientNetwork* m_network = nullptr;
    // Engine-timer milliseconds when the server connection was confirmed; 0 before.
    uint32_t m_connectedTime = 0;
    bool m_bEnterTimeoutReported = false;
    bool m_bGameOverReported = false;
    bool m_bRetryConnect = false;
    bool m_bReportConnectSuccess = true;
    bool m_bShowFps = false;
    bool m_bShowRenderableObjs = false;
    bool m_bShowConsole = false;
    float m_shownFps = 0.0f;
    int64_t m_shownFpsSecond = 0;
    // The engine's counts of the last frame, kept for the overlays.
    int32_t m_frameDrawCalls = 0;
    int32_t m_frameTriangles = 0;
    int32_t m_frameVertices = 0;
    std::vector<std::string> m_overlayLines;
    int32_t m_mouseState = 1;
    uint8_t m_networkState = 1;
    int32_t m_logicPing = -1;
    // Where the error reports are posted; the path is fixed, the host is the start parameters'.
    static constexpr const char* kErrorLogPath = "/clientlogs/api/logs/eventv2";

    // Translates the key and hands the text to the host's loading page.
    void showTipsInLoadingPage(const std::string& key, bool flag);

    // --- the map download ------------------------------------------------------------------------
    void onDownloadMapProgress(double progress, float total);
    // ok true is the success.
    void onDownloadMapFailure(bool ok);
    void onUploadProgress(double progress, float total);
    void onUploadFinished(bool ok);

private:
    void PreInit(const StartParameter& param);
    void networkTick();
    void subscribeStartUpEvents();
    void frame();
    // Render tick steps: the counts of the frame before, then the overlay texts.
    void takeFrameStatistics();
    void layOutOverlayTexts();
    bool showsFrameRateLine() const;
    void initMap();
    void runRequestedReset();
    void logicTick(uint32_t deltaMs);
    void updateFrameRate(int64_t frameNs);
    // Whether the path lies inside the game's folder, its temporary folder or its editor folder.
    bool isInGameFolders(const std::string& path) const;

    GamePaths m_gamePaths;
    // Pacing state: the steady-clock time the last frame's pacing ended (0 before the first).
    int64_t m_lastFrameNs = 0;
};

} // namespace GameClient
