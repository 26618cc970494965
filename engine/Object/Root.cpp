#include "Object/Root.h"

#include <clocale>

#include <rapidjson/document.h>

#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Image/ImageCodec.h"
#include "Image/ImageManager.h"
#include "Log/Log.h"
#include "Log/LogConfig.h"
#include "Math/SinTable.h"
#include "Object/ConfigFile.h"
#include "Object/Exception.h"
#include "Render/RenderManager.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ObjectStat.h"
#include "Resource/ResourceDownloadManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMD5Maker.h"
#include "Resource/ResourceMonitor.h"
#include "Resource/ZelkThread.h"
#include "Resource/ZipArchive.h"
#include "Resource/ZipResourceManager.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessManager.h"
#include "UI/Touch.h"
#include "Util/CharsetEncoding.h"
#include "Util/GlobalProperty.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"
#include "Util/Timer.h"
#include "Util/WorldConfig.h"
#include "platform/SyncPrimitives.h"

namespace ZELK {

namespace {
Root* g_root = nullptr;
bool g_utf8Locale = false;
} // namespace

Root::Root()
{
    g_root = this;
}

Root::~Root()
{
    if (g_root == this)
        g_root = nullptr;
}

Root* Root::getSingletonPtr()
{
    return g_root;
}

void Root::setRootPath(const String& path)
{
    rootPath_ = path;
    if (!rootPath_.empty() && rootPath_.back() != '/' && rootPath_.back() != '\\')
        rootPath_ += '/';
}

void Root::setWriteablePath(const std::string& path)
{
    writeablePath_ = path;
    Log::setLogPath(path);
}

std::string Root::getLogPath() const
{
    return writeablePath_ + Log::getConfig().fileName;
}

bool Root::initialize(const GamePathConfig& config)
{
    LoadCharsetEncoding();
    hostFlag_ = config.hostFlag;
    setRootPath(config.rootPath);
    rootPath_ = PathUtil::GetAbsolutePath(rootPath_);
    if (!PathUtil::IsEndWithSlash(rootPath_))
        rootPath_ += '/';

    resCachePath_ = (config.resCacheBase.empty() ? rootPath_ : config.resCacheBase);
    if (!PathUtil::IsEndWithSlash(resCachePath_))
        resCachePath_ += '/';
    resCachePath_ += "ResCache";
    if (!PathUtil::IsDirExist(resCachePath_) && !PathUtil::CreateDir(resCachePath_))
        ZELK_LOG_WARNING("Root::initialize:PathUtil::CreateDir resCachePath fail [%s]",
                         resCachePath_.c_str());

    SinTable::build();
    hostValue_ = config.hostValue;
    hostManagesLog_ = config.hostManagesLog;
    fixedAspect_ = config.fixedAspect;
    fixedAspectRatio_ = config.fixedAspectRatio;

    // Paths are UTF-8 text; numbers are always written and read the C way.
    g_utf8Locale = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    if (!g_utf8Locale)
        std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");

    try {
        if (!hostManagesLog_)
            Log::init("ZelkLog.cfg", std::string(rootPath_.c_str()), false);
        // Text is UTF-8 throughout: the code-page tables are identities.
        ZELK_LOG_DEBUG("Loading charset encoding...");
        ZELK_LOG_DEBUG("Charset encoding loaded success.");
        if (!PathUtil::IsDirExist(rootPath_)) {
            ZELK_LOG_ERROR("Set root path failed [%s], initialise Zelk Engine failed.", rootPath_.c_str());
            return false;
        }
        createSingletons(config);
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        return false;
    }

    if (!PathUtil::IsFileExist(config.resourceConfigFile)) {
        ZELK_LOG_ERROR("Not found resource config fail [%s], initialise Zelk Engine failed.",
                       config.resourceConfigFile.c_str());
        return false;
    }
    auto file = std::make_unique<ConfigFile>();
    file->load(config.resourceConfigFile, "\t:=", true);
    setupResource(config.gameName, *file);
    WorldConfig::ReLoad();
    configEngine(config.engineConfigFile);

    render.caps = DeviceCapabilities{};
    enableFrameProfile_ = true;
    ZELK_LOG_INFO("Zelk Engine initialised success.");
    return true;
}

bool Root::createSingletons(const GamePathConfig& config)
{
    MemoryProfiler::create();
    globalProperty_ = std::make_unique<GlobalProperty>();
    ImageCodecRegistry::create();
    AnimManager::create();
    SkeletonManager::create();
    RenderManager::create();
    SceneManager::create();
    ImageManager::create();
    timer_ = new Timer();
    ArchiveManager::create();
    registerArchiveFactories(config);

    ResourceGroupManager::create(rootPath_);
    ZipResourceManager::create();
    FileResourceManager::create(config.gameName);
    ResourceDownloadManager::create(config.downloadSetting);
    if (!ResourceMonitor::Instance())
        ResourceMonitor::create();
    ResourceMD5Maker::setGenUrlsUrl(config.uploadSetting);
    TessManager::create();
    WorldConfig::ReLoad();
    TouchManager::create();
    streamThread_ = StreamThread::create();
    calcDoneEvent_ = std::make_unique<platform::ManualResetEvent>();
    calcThread_ = new CalcThread(calcDoneEvent_.get());
    return true;
}

void Root::registerArchiveFactories(const GamePathConfig& config)
{
    archiveFactories_.clear();
    archiveFactories_.emplace_back(new FileSystemArchiveFactory());
    archiveFactories_.emplace_back(new ZipArchiveFactory());
    archiveFactories_.emplace_back(new RelativePathFileSystemArchiveFactory());
    for (auto& factory : archiveFactories_)
        ArchiveManager::Instance()->addArchiveFactory(factory.get());
    for (ArchiveFactory* extra : config.extraArchiveFactories)
        ArchiveManager::Instance()->addArchiveFactory(extra);
}

void Root::configEngine(const String& path)
{
    bool filterAdditional = false;
    bool calcThread = false;
    bool streamThread = true;

    String text;
    if (FileResourceManager* files = FileResourceManager::Instance())
        text = files->OpenResourceAsStrInMedia(path);
    if (text.empty()) {
        ZELK_LOG_INFO("Not found engine config file [%s], use default engine config.", path.c_str());
    } else {
        StringUtil::StripUTF8BOM(text);
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
        if (doc.HasParseError()) {
            ZELK_LOG_INFO("invalid engine config file [%s].", path.c_str());
        } else if (doc.IsObject()) {
            for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
                const std::string key = it->name.GetString();
                const bool on = it->value.IsBool() && it->value.GetBool();
                if (key == "EnableFilterAdditional")
                    filterAdditional = on;
                else if (key == "EnableCalcThread")
                    calcThread = on;
                else if (key == "EnableStreamThread")
                    streamThread = on;
                // "EnableHighEffectActor" and "EnableDistortion" are recognised and change nothing.
            }
        }
    }

    if (SceneManager* scene = SceneManager::Instance())
        scene->sceneFlagClearedByConfig = false;
    render.enableFilterAdditional = filterAdditional;
    if (streamThread_) {
        if (streamThread)
            streamThread_->Startup();
        else
            streamThread_->Shutdown();
    }
    if (calcThread_) {
        if (calcThread) {
            calcThread_->Startup();
            // The thread signals once when it is ready; only batches that frames start count after.
            calcDoneEvent_->waitFor(std::chrono::milliseconds(calcWaitMs_));
            calcDoneEvent_->reset();
        } else
            calcThread_->Shutdown();
    }
}

void Root::messageBox(const String& text, const String& caption)
{
    // The desktop program has no modal box at this layer; the text reaches the log instead.
    if (messageBoxEnabled_)
        ZELK_LOG_ERROR("%s: %s", caption.c_str(), text.c_str());
}

} // namespace ZELK
