#pragma once

// The engine root: one per process, constructed by its host (the game client). initialize reads the
// resource and engine configurations, declares the resource locations, creates the engine's
// singletons and starts the request threads; initRenderer brings up the renderer side; frameMove
// runs the engine's share of every frame; onSize follows the window; destroy shuts it all down,
// after which initialize may run again.

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Memory/MemoryAllocatorConfig.h"
#include "Object/GamePathConfig.h"
#include "Render/RenderSettings.h"

namespace platform {
class ManualResetEvent;
}

namespace ZELK {

class ArchiveFactory;
class CalcThread;
class GlobalProperty;
class ConfigFile;
class Renderer;
class StreamThread;
class Texture;
class Timer;
struct RendererConfig;

// A screenshot the scripts asked for; the root only keeps the list.
struct ScreenShotInfo
{
    String fileName;
    int32_t a = 0;
    int32_t b = 0;
};

// The rate the host measured for the last frame (script getter "frameState").
struct FrameState
{
    float instantFps = 0.0f;
    void setFrameSeconds(float seconds) { instantFps = 1.0f / std::max(seconds, 1e-9f); }
};

class Root
{
public:
    // How long frameMove waits for a calculation batch it started before it logs and goes on.
    static constexpr uint32_t kDefaultCalcWaitMs = 2000;
    // Length of the FPS averaging window.
    static constexpr uint32_t kFpsWindowMs = 5000;

    using ResourceLists = std::map<String, StringVector>;
    using ShadowTypeListener = std::function<void(int32_t)>;

    Root();
    ~Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    static Root* getSingletonPtr();

    // --- start-up ---------------------------------------------------------------------------
    bool initialize(const GamePathConfig& config);
    void configEngine(const String& path);
    void setupResource(const String& gameName, ConfigFile& file);
    void readResConfig(const String& name, ResourceLists& lists);

    // --- renderer, frame, resize, shut-down ----------------------------------------------------
    bool initRenderer(Renderer* renderer, const RendererConfig& config);
    bool loadGameShaders(const String& name);
    void frameMove(uint32_t elapsedMs);
    bool onSize(uint32_t width, uint32_t height);
    void resetRenderTargetSize();
    void destroy();
    // Starts a calculation batch while the frame renders; frameMove then waits for its end.
    void wakeCalcThread();
    void setCalcWaitTimeout(uint32_t ms) { calcWaitMs_ = ms; }

    // --- paths ----------------------------------------------------------------------------------
    // A separator is appended to a non-empty path that lacks one.
    void setRootPath(const String& path);
    const String& getRootPath() const { return rootPath_; }
    // The current game's resource folder (script "getGamePath", "setGamePath").
    void setGamePath(const String& path) { gamePath_ = path; }
    const String& getGamePath() const { return gamePath_; }
    void setResCachePath(const String& path) { resCachePath_ = path; }
    const String& getResCachePath() const { return resCachePath_; }
    void setGameMasterPath(const String& path) { gameMasterPath_ = path; }
    const String& getGameMasterPath() const { return gameMasterPath_; }
    void setMetaPath(const String& path) { metaPath_ = path; }
    const String& getMetaPath() const { return metaPath_; }
    const String& getLogicZipPath() const { return logicZipPath_; }
    const String& getGameLogicZipPath() const { return gameLogicZipPath_; }
    const String& getGameZipPath() const { return gameZipPath_; }
    const String& getGameFolderPath() const { return gameFolderPath_; }
    // The host's writable folder; the same text becomes the engine log's folder.
    void setWriteablePath(const std::string& path);
    const std::string& getWriteablePath() const { return writeablePath_; }
    std::string getLogPath() const;

    // Appended to the time-stamped log file name when not empty.
    void setLogFileSuffix(const std::string& suffix) { logFileSuffix_ = suffix; }
    const std::string& getLogFileSuffix() const { return logFileSuffix_; }

    // True when the host has started the engine log itself.
    void setHostManagesLog(bool on) { hostManagesLog_ = on; }
    bool isHostManagesLog() const { return hostManagesLog_; }
    // The host switches the game filter of the resource locations on before initialize.
    void setGameFilter(bool on) { gameFilter_ = on; }
    bool isFixedAspect() const { return fixedAspect_; }
    uint64_t getHostValue() const { return hostValue_; }
    bool getHostFlag() const { return hostFlag_; }
    bool isEnableFilterAdditional() const { return render.enableFilterAdditional; }

    // Per-frame limits of the request threads' answers (script calls "setThreadRespondEventMaxNum",
    // "setMaxEventsHandleTime", "getMaxEventsHandleTime").
    void setThreadRespondEventMaxNum(uint32_t n) { threadRespondEventMaxNum_ = n; }
    uint32_t getThreadRespondEventMaxNum() const { return threadRespondEventMaxNum_; }
    void setMaxEventsHandleTime(uint32_t ms) { maxEventsHandleTime_ = ms; }
    uint32_t getMaxEventsHandleTime() const { return maxEventsHandleTime_; }

    void setTimer(Timer* timer) { timer_ = timer; }
    Timer* getTimer() const { return timer_; }
    StreamThread* getStreamThread() const { return streamThread_; }
    CalcThread* getCalcThread() const { return calcThread_; }
    Renderer* getRenderer() const { return renderer_; }
    bool isRendererInited() const { return rendererInited_; }

    // --- window and frame statistics ---------------------------------------------------------
    uint32_t getRealWidth() const { return width_; }
    uint32_t getRealHeight() const { return height_; }
    void setViewportOffset(int32_t x, int32_t yOffset)
    {
        viewportX_ = x;
        viewportYOffset_ = yOffset;
    }
    void setSkipGuiResize(bool on) { skipGuiResize_ = on; }
    uint32_t getFPS() const { return fps_; }
    uint32_t getRealFPS() const;
    uint32_t getLastFrameMs() const { return lastFrameMs_; }
    uint32_t getMaxFrameMs() const { return maxFrameMs_; }
    uint32_t getWindowMs() const { return windowMs_; }
    uint32_t getWindowFrames() const { return windowFrames_; }
    uint32_t getFrameCounter() const { return frameCounter_; }
    static float* getTotalSeconds();
    FrameState& frameState() { return frameState_; }

    // --- strengths ---------------------------------------------------------------------------
    void setStrength(bool on, float target)
    {
        strengthOn_ = on;
        strengthTarget_ = target;
    }
    float getStrength() const { return strength_; }

    // --- screenshots -------------------------------------------------------------------------
    void pushScreenShotInfo(const String& fileName, int32_t a, int32_t b)
    {
        screenShots_.push_back({fileName, a, b});
    }
    void clearScreenShotInfo() { screenShots_.clear(); }
    uint32_t getScreenShotInfoSize() const { return static_cast<uint32_t>(screenShots_.size()); }

    // --- shadow and render settings (script "Root" and "GameSettings") --------------------------
    float getEnableRealtimeShadow() const { return realtimeShadow_; }
    void setEnableRealtimeShadow(float on) { realtimeShadow_ = on; }
    float getEnableActorReceiveShadow() const { return actorReceiveShadow_; }
    void setEnableActorReceiveShadow(float on) { actorReceiveShadow_ = on; }
    uint32_t getRealtimeShadowOpenMask() const { return realtimeShadowOpenMask_; }
    void setRealtimeShadowOpenMask(uint32_t mask) { realtimeShadowOpenMask_ = mask; }
    bool isRealtimeShadowOpen(uint32_t mask) const
    {
        return realtimeShadow_ > 0.0f && (mask & realtimeShadowOpenMask_) != 0;
    }
    float getRealtimeShadowIntensityLevel() const { return realtimeShadowIntensityLevel_; }
    void setRealtimeShadowIntensityLevel(float level);
    float getRealtimeShadowCamSizeLevel() const { return realtimeShadowCamSizeLevel_; }
    void setRealtimeShadowCamSizeLevel(float level);
    int32_t getRealtimeShadowTexSizeLevel() const { return realtimeShadowTexSizeLevel_; }
    void setRealtimeShadowTexSizeLevel(int32_t level);
    int32_t getRealtimeShadowCamHighestLevel() const { return realtimeShadowCamHighestLevel_; }
    void setRealtimeShadowCamHighestLevel(int32_t level);
    int32_t getRealtimeShadowCamLowestLevel() const { return realtimeShadowCamLowestLevel_; }
    void setRealtimeShadowCamLowestLevel(int32_t level);
    void setRealtimeShadowPcfLevel(int32_t level) { realtimeShadowPcfLevel_ = level; }
    bool getRealtimeShadowCullFront() const { return realtimeShadowCullFront_; }
    void setRealtimeShadowCullFront(bool on) { realtimeShadowCullFront_ = on; }
    int32_t getEnableRealtimeShadowType() const { return realtimeShadowType_; }
    void setEnableRealtimeShadowType(int32_t type);
    // A name already present keeps its first callback; listeners are called in name order.
    void addRealtimeShadowTypeListener(const String& name, ShadowTypeListener listener);
    // For listeners whose owner goes before the root.
    void removeRealtimeShadowTypeListener(const String& name) { shadowTypeListeners_.erase(name); }
    // Shader parameters borrow these values by address; they live as long as the root.
    const float* getEnableRealtimeShadowAddress() const { return &realtimeShadow_; }
    const float* getRealtimeShadowIntensityLevelAddress() const { return &realtimeShadowIntensityLevel_; }
    void setEnableBlockPBRLightType(int32_t type) { blockPBRLightType_ = type; }
    void setBloomDualKawaseBlurParam(int32_t a, int32_t b)
    {
        bloomDualKawaseBlurParam_[0] = a;
        bloomDualKawaseBlurParam_[1] = b;
    }
    bool getEnableScreenSpaceCull() const { return enableScreenSpaceCull_; }
    void setEnableScreenSpaceCull(bool on) { enableScreenSpaceCull_ = on; }
    bool getEnableLazyUpdate() const { return enableLazyUpdate_; }
    void setEnableLazyUpdate(bool on) { enableLazyUpdate_ = on; }
    bool getEnableFrameProfile() const { return enableFrameProfile_; }
    void setEnableFrameProfile(bool on) { enableFrameProfile_ = on; }
    void setDeferredRendering(bool on);
    bool getEnableUIRenderStageBlend() const { return enableUIRenderStageBlend_; }
    void setEnableUIRenderStageBlend(bool on) { enableUIRenderStageBlend_ = on; }
    uint64_t getSettingsChangeCount() const { return settingsChanges_; }

    // LOD: 0 when off; else how many thresholds lie at or above the value.
    void setEnableLOD(bool on) { lodEnabled_ = on; }
    void setLODThresholds(std::vector<float> thresholds) { lodThresholds_ = std::move(thresholds); }
    int32_t getLODLevel(float value) const;
    bool onQualityChanged();
    int32_t getQualityLevel() const { return qualitySelector_; }

    // Sets the device capability flags whose extension names occur in the list; never clears one.
    void detectGLCapabilities(const std::string& extensions) { render.caps.parseExtensions(extensions); }

    // The scripts' "messageBox": shown only when switched on; a headless run never blocks on it.
    void setMessageBoxEnabled(bool on) { messageBoxEnabled_ = on; }
    void messageBox(const String& text, const String& caption);

    // The engine's "blank.png", made when the renderer starts; null before.
    Texture* getBlankTexture() const { return blankTexture_; }
    // Render settings, device capabilities and render statistics.
    RenderSettings render;

    // Device and UI options the game client sets at start-up from the host's device information
    // and the game's "setting.json".
    int32_t memorySizeMB = 0;
    bool useNewUI = false;
    float partViewDistance = std::numeric_limits<float>::max();

private:
    bool createSingletons(const GamePathConfig& config);
    void registerArchiveFactories(const GamePathConfig& config);
    void setupLogicFolder(const String& folder, const String& archiveName, const String& base,
                          String& zipPath);
    void declareResources(const String& gameName, ConfigFile& file, const ResourceLists& common,
                          const ResourceLists& decoration, const ResourceLists& game);
    void respondThreads();
    void releaseDelayedResources();
    void updateStrengths(float dt);
    void applyViewport(uint32_t width, uint32_t height);
    void resizeRenderTargets();

    // Paths.
    String rootPath_;
    String gamePath_;
    String resCachePath_;
    String gameMasterPath_;
    String metaPath_;
    String logicZipPath_;
    String gameLogicZipPath_;
    String gameZipPath_;
    String gameFolderPath_;
    std::string writeablePath_;
    std::string logFileSuffix_;

    // Start-up record copies.
    bool hostManagesLog_ = false;
    bool fixedAspect_ = true;
    float fixedAspectRatio_ = 0.5625f;
    uint64_t hostValue_ = 0;
    bool hostFlag_ = false;
    bool gameFilter_ = false;

    uint32_t threadRespondEventMaxNum_ = 99;
    uint32_t maxEventsHandleTime_ = 100;

    // What start-up created and destroy deletes.
    Timer* timer_ = nullptr;
    std::unique_ptr<GlobalProperty> globalProperty_;
    std::vector<std::unique_ptr<ArchiveFactory>> archiveFactories_;
    StreamThread* streamThread_ = nullptr;
    CalcThread* calcThread_ = nullptr;
    std::unique_ptr<platform::ManualResetEvent> calcDoneEvent_;
    bool calcBatchStarted_ = false;
    uint32_t calcWaitMs_ = kDefaultCalcWaitMs;
    Renderer* renderer_ = nullptr;
    Texture* blankTexture_ = nullptr;
    bool rendererInited_ = false;

    // Window.
    uint32_t width_ = 800;
    uint32_t height_ = 600;
    int32_t viewportX_ = 0;
    int32_t viewportYOffset_ = 0;
    bool skipGuiResize_ = false;

    // Frame statistics.
    uint32_t lastFrameMs_ = 0;
    uint32_t windowMs_ = 0;
    uint32_t windowFrames_ = 0;
    uint32_t frameCounter_ = 0;
    uint32_t fps_ = 0;
    uint32_t maxFrameMs_ = 0;
    std::deque<uint32_t> frameStamps_;
    FrameState frameState_;

    bool strengthOn_ = false;
    float strength_ = 0.0f;
    float strengthTarget_ = 0.0f;

    std::vector<ScreenShotInfo> screenShots_;

    float realtimeShadow_ = 0.0f;
    uint32_t realtimeShadowOpenMask_ = 3;
    float realtimeShadowIntensityLevel_ = 0.25f;
    float realtimeShadowCamSizeLevel_ = 0.4f;
    int32_t realtimeShadowTexSizeLevel_ = 1;
    int32_t realtimeShadowPcfLevel_ = 0;
    int32_t realtimeShadowCamHighestLevel_ = 40;
    int32_t realtimeShadowCamLowestLevel_ = -20;
    float actorReceiveShadow_ = 0.0f;
    int32_t realtimeShadowType_ = 0;
    bool realtimeShadowCullFront_ = false;
    int32_t blockPBRLightType_ = 1;
    int32_t bloomDualKawaseBlurParam_[2] = {1, 3};
    bool enableScreenSpaceCull_ = false;
    bool enableLazyUpdate_ = false;
    bool enableFrameProfile_ = true;
    bool messageBoxEnabled_ = false;
    bool enableUIRenderStageBlend_ = false;
    uint64_t settingsChanges_ = 0;
    float screenSpaceCullStart_ = 12.0f;
    float screenSpaceCullRatioSq_ = 300.0f;
    float screenSpaceCullPairs_[2][2] = {{12.0f, 300.0f}, {12.0f, 300.0f}};
    int32_t qualitySelector_ = 0;
    bool lodEnabled_ = false;
    std::vector<float> lodThresholds_ = {0.1f, 0.05f, 0.02f, 0.01f};
    std::map<String, ShadowTypeListener> shadowTypeListeners_;
};

} // namespace ZELK
