// The engine root after start-up: renderer start, the frame, window resizes, the script-facing
// settings and shut-down.

#include <algorithm>
#include <cctype>
#include <cfloat>

#include "Debug/CPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Image/ImageCodec.h"
#include "Image/ImageManager.h"
#include "Log/Log.h"
#include "Math/SinTable.h"
#include "Model/PartBatchRenderer.h"
#include "Object/Root.h"

#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Render/GPUBuffer.h"
#include "Render/RenderManager.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/Archive.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ObjectStat.h"
#include "Resource/ResourceDownloadManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMonitor.h"
#include "Resource/ZelkThread.h"
#include "Resource/ZipResourceManager.h"
#include "Scene/CameraManager.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessManager.h"
#include "UI/Touch.h"
#include "UI/Viewport.h"
#include "Util/GlobalProperty.h"
#include "Util/Timer.h"
#include "Util/WorldConfig.h"
#include "platform/SyncPrimitives.h"

namespace ZELK {

namespace {
float g_totalSeconds = 0.0f;
constexpr uint32_t kBlankTextureUsage = 36;
} // namespace

float* Root::getTotalSeconds()
{
    return &g_totalSeconds;
}

bool Root::initRenderer(Renderer* renderer, const RendererConfig& config)
{
    renderer_ = renderer;
    if (!renderer_->initialize(config))
        return false;
    if (!rendererInited_) {
        if (!PartBatchRenderer::create()->initialize())
            return false;
        SceneManager* scene = SceneManager::Instance();
        if (!scene || !scene->initialize())
            return false;
        if (TessManager* tess = TessManager::Instance())
            tess->initialize();
        rendererInited_ = true;
    }
    ZELK_LOG_INFO("Init Renderer success.");

    RenderStageManager* stages = RenderStageManager::create();
    if (!stages->initialize()) {
        ZELK_LOG_INFO("Initialize RenderStageManager Failed !");
        return false;
    }
    ZELK_LOG_INFO("Initialize RenderStageManager Success !");

    if (TextureManager* textures = TextureManager::Instance()) {
        if (blankTexture_)
            textures->releaseTexture(blankTexture_);
        blankTexture_ = textures->createTexture("blank.png", kBlankTextureUsage);
        if (blankTexture_)
            blankTexture_->load();
    }

    if (SceneManager* scene = SceneManager::Instance())
        scene->setBakeEnabled(WorldConfig::enableBakeLight);
    setEnableRealtimeShadowType(2);
    return true;
}

bool Root::loadGameShaders(const String& name)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    if (!programs || !programs->loadFromFile(std::string(name.c_str()), false)) {
        ZELK_LOG_ERROR("loadGameShaders error: not found res %s", name.c_str());
        return false;
    }
    return true;
}

uint32_t Root::getRealFPS() const
{
    if (frameStamps_.empty())
        return 0;
    if (frameStamps_.size() == 1)
        return 1;
    const uint32_t span = frameStamps_.back() - frameStamps_.front();
    if (span == 0)
        return static_cast<uint32_t>(frameStamps_.size());
    return static_cast<uint32_t>(1000000.0 * double(frameStamps_.size()) / double(span));
}

void Root::frameMove(uint32_t elapsedMs)
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function, "ZELK::Root::frameMove");
    const uint32_t now = timer_ ? static_cast<uint32_t>(timer_->getMicroseconds()) : 0;
    while (!frameStamps_.empty() && now - frameStamps_.front() > 1000000u)
        frameStamps_.pop_front();
    frameStamps_.push_back(now);

    CPUTimerScope cpuTimer("(GT)RU frameMove");
    const float dt = float(elapsedMs) * 0.001f;
    g_totalSeconds += dt;
    lastFrameMs_ = elapsedMs;
    maxFrameMs_ = std::max(maxFrameMs_, elapsedMs);
    ++frameCounter_;
    windowMs_ += elapsedMs;
    ++windowFrames_;
    fps_ = static_cast<uint32_t>(float(windowFrames_) * 1000.0f / (float(windowMs_) + FLT_MIN));
    if (windowMs_ >= kFpsWindowMs) {
        windowMs_ -= kFpsWindowMs;
        windowFrames_ = 0;
        maxFrameMs_ = 0;
    }

    respondThreads();

    if (SceneManager* scene = SceneManager::Instance()) {
        scene->beginFrame(frameCounter_);
        scene->update(float(elapsedMs));
    }
    releaseDelayedResources();
    updateStrengths(dt);
}

void Root::wakeCalcThread()
{
    if (!calcThread_ || !calcThread_->isRunning() || !calcThread_->getStartEvent())
        return;
    // The completion signal of an earlier pass must not stand for this batch.
    calcDoneEvent_->reset();
    calcBatchStarted_ = true;
    calcThread_->getStartEvent()->set();
}

void Root::respondThreads()
{
    if (calcThread_ && calcThread_->isRunning()) {
        // Only a batch this frame started is waited for, and never for ever: a calculation thread
        // that stopped answering must not freeze the game.
        if (calcBatchStarted_) {
            if (calcDoneEvent_->waitFor(std::chrono::milliseconds(calcWaitMs_))) {
                calcDoneEvent_->reset();
                calcBatchStarted_ = false;
                calcThread_->RespondEvents();
            } else {
                ZELK_LOG_WARNING("Root::frameMove: calculation thread did not finish its batch in %u ms",
                                 calcWaitMs_);
            }
        }
    }
    if (streamThread_ && streamThread_->isRunning())
        streamThread_->RespondEvents();
}

void Root::releaseDelayedResources()
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function,
                             "ZELK::Root::updateAllManagerDelayResource");
    // One kind of manager every five frames, so that no frame releases every kind at once.
    switch ((windowFrames_ % 25) / 5) {
    case 0:
        if (TextureManager* textures = TextureManager::Instance())
            textures->updateDelayResource(lastFrameMs_ * 5);
        break;
    case 2:
        if (SkeletonManager* skeletons = SkeletonManager::Instance())
            skeletons->updateDelayResource(lastFrameMs_ * 5);
        break;
    case 3:
        if (AnimManager* animations = AnimManager::Instance())
            animations->updateDelayResource(lastFrameMs_ * 5);
        break;
    default:
        // Meshes and actors release theirs in phases 1 and 4.
        break;
    }
}

void Root::updateStrengths(float dt)
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function, "ZELK::Root::updateStrengths");
    // Rises to its target and holds there while on; falls to 0 only once switched off.
    if (strengthOn_)
        strength_ = strength_ < strengthTarget_ ? std::min(strength_ + dt, strengthTarget_) : strength_;
    else
        strength_ = std::max(strength_ - dt, 0.0f);
}

bool Root::onSize(uint32_t width, uint32_t height)
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function, "ZELK::Root::onSize");
    ZELK_LOG_DEBUG(" Root::onSize: m_bRendererInited:%d %u %u -> %u %u ", rendererInited_ ? 1 : 0, width_,
                   height_, width, height);
    if (width == 0 || height == 0) {
        ZELK_LOG_ERROR(" Root::onSize: Width or Height is 0 !!! %u %u -> %u %u ", width_, height_, width,
                       height);
        return false;
    }
    if (rendererInited_)
        applyViewport(width, height);
    resizeRenderTargets();
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->onWindowResize(width, height);
    return true;
}

void Root::applyViewport(uint32_t width, uint32_t height)
{
    width_ = width;
    height_ = height;
    const uint32_t h = fixedAspect_ ? static_cast<uint32_t>(float(width) * fixedAspectRatio_) : height;
    const int32_t spare = std::max<int32_t>(int32_t(height) - int32_t(h), 0);
    const int32_t y = fixedAspect_ ? spare / 2 + viewportYOffset_ : viewportYOffset_;
    if (!renderer_)
        return;
    if (Viewport* viewport = renderer_->getMainViewport()) {
        viewport->setDimensions(uint32_t(viewportX_), uint32_t(y), width, h);
        renderer_->setViewport(viewport);
    }
    renderer_->setSize(width, h);
}

void Root::resizeRenderTargets()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!targets)
        return;
    // Every target follows the window, the UI target (the GUI's own size) included until the GUI
    // system sizes it.
    targets->onResize(width_, height_);
}

void Root::resetRenderTargetSize()
{
    resizeRenderTargets();
}

void Root::destroy()
{
    if (streamThread_)
        streamThread_->Shutdown();

    TouchManager::destroy();
    if (TessManager* tess = TessManager::Instance())
        tess->destroy();
    Singleton<TessManager>::destroy();
    if (SceneManager* scene = SceneManager::Instance())
        scene->shutdown();
    SceneManager::destroy();
    RenderManager::destroy();
    SkeletonManager::destroy();
    AnimManager::destroy();
    PartBatchRenderer::destroy();
    ImageCodecRegistry::destroy();
    ImageManager::destroy();

    if (calcThread_) {
        calcThread_->Shutdown();
        delete calcThread_;
        calcThread_ = nullptr;
    }
    calcDoneEvent_.reset();
    calcBatchStarted_ = false;

    if (blankTexture_) {
        if (TextureManager* textures = TextureManager::Instance())
            textures->releaseTexture(blankTexture_);
        blankTexture_ = nullptr;
    }
    ArchiveManager::destroy();
    archiveFactories_.clear();
    ZipResourceManager::destroy();
    FileResourceManager::destroy();
    ResourceDownloadManager::destroy();
    ResourceMonitor::destroy();
    delete timer_;
    timer_ = nullptr;
    RenderStageManager::destroy();
    ZELK_LOG_INFO("Zelk Engine has been shutdown.");

    if (renderer_) {
        GPUBuffer::releaseDelayed();
        renderer_->shutdown();
        renderer_->destroyInstance();
        ZELK_LOG_INFO("Zelk Renderer has been shutdown.");
        renderer_ = nullptr;
    }
    rendererInited_ = false;

    ResourceGroupManager::destroy();
    SinTable::release();
    globalProperty_.reset();
    if (streamThread_) {
        StreamThread::destroy();
        streamThread_ = nullptr;
    }
    MemoryProfiler::destroy();
}

// --- settings ---------------------------------------------------------------------------------

void Root::setRealtimeShadowIntensityLevel(float level)
{
    if (level >= 0.0f && level <= 10.0f)
        realtimeShadowIntensityLevel_ = level;
}

namespace {
void refreshSceneShadow()
{
    if (SceneManager* scene = SceneManager::Instance())
        scene->refreshShadow();
}
} // namespace

void Root::setRealtimeShadowCamSizeLevel(float level)
{
    if (level > 0.0f && level != realtimeShadowCamSizeLevel_) {
        realtimeShadowCamSizeLevel_ = level;
        refreshSceneShadow();
    }
}

void Root::setRealtimeShadowTexSizeLevel(int32_t level)
{
    if (level < 4 && level != realtimeShadowTexSizeLevel_) {
        realtimeShadowTexSizeLevel_ = level;
        refreshSceneShadow();
    }
}

void Root::setRealtimeShadowCamHighestLevel(int32_t level)
{
    realtimeShadowCamHighestLevel_ = level;
    refreshSceneShadow();
}

void Root::setRealtimeShadowCamLowestLevel(int32_t level)
{
    realtimeShadowCamLowestLevel_ = level;
    refreshSceneShadow();
}

void Root::setEnableRealtimeShadowType(int32_t type)
{
    if (type == realtimeShadowType_)
        return;
    realtimeShadowType_ = type;
    // The shared actor materials switch their shadow defines here once actors exist.
    if (type < 1 || type > 3)
        return;
    for (auto& listener : shadowTypeListeners_)
        listener.second(type);
}

void Root::addRealtimeShadowTypeListener(const String& name, ShadowTypeListener listener)
{
    shadowTypeListeners_.emplace(name, std::move(listener));
}

void Root::setDeferredRendering(bool on)
{
    if (render.deferredRendering == on)
        return;
    render.deferredRendering = on;
    if (RenderStageManager* stages = RenderStageManager::Instance())
        stages->setDeferred(on);
    ++settingsChanges_;
}

int32_t Root::getLODLevel(float value) const
{
    if (!lodEnabled_ || lodThresholds_.empty())
        return 0;
    int32_t level = static_cast<int32_t>(lodThresholds_.size());
    for (auto it = lodThresholds_.rbegin(); it != lodThresholds_.rend(); ++it, --level)
        if (*it >= value)
            return level;
    return 0;
}

bool Root::onQualityChanged()
{
    ++settingsChanges_;
    const int pair = qualitySelector_ == 0 ? 0 : 1;
    screenSpaceCullStart_ = screenSpaceCullPairs_[pair][0];
    screenSpaceCullRatioSq_ = screenSpaceCullPairs_[pair][1];
    return true;
}

void Root::pushScreenShotInfo(const String& fileName, int32_t width, int32_t height)
{
    std::string name(fileName.c_str());
    std::replace(name.begin(), name.end(), '\\', '/');
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const bool picture = extension == "png" || extension == "jpg" || extension == "jpeg" ||
                         extension == "bmp" || extension == "tga";
    bool climbs = false;
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        climbs = climbs || name.compare(start, end - start, "..") == 0;
        start = end + 1;
    }
    if (name.empty() || name[0] == '/' || name.find(':') != std::string::npos || climbs || !picture ||
        width < 0 || height < 0) {
        ZELK_LOG_ERROR("Root::pushScreenShotInfo refused '%s': a picture file inside the game's screenshot "
                       "folder is expected",
                       name.c_str());
        return;
    }
    std::string folder(gamePath_.c_str());
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    screenShots_.push_back({String((folder + "screenshot/" + name).c_str()), width, height});
}

} // namespace ZELK
