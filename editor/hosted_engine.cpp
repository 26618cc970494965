#include "hosted_engine.h"

#include "GLES2Render/GLES2Renderer.h"
#include "Image/ImageCodec.h"
#include "Object/Root.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "Scene/SceneManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace ZELK;

struct HostedEngine::Parts
{
    Root root;
    FileSystemArchiveFactory folders;
    GLES2Renderer* renderer = nullptr;
};

std::string HostedEngine::DataDir()
{
    QDir dir(QCoreApplication::applicationDirPath());
    do {
        if (QFileInfo(dir.filePath(QStringLiteral("data/Media/ZelkCore/shader"))).isDir())
            return QDir::cleanPath(dir.filePath(QStringLiteral("data"))).toStdString() + "/";
    } while (dir.cdUp());
    return std::string();
}

bool HostedEngine::Start(int width, int height, const std::string& gamePath)
{
    Stop();
    const std::string data = DataDir();
    if (data.empty())
        return false;
    parts_ = new Parts();
    parts_->root.setRootPath(String(data.c_str()));
    parts_->root.setGamePath(String(gamePath.c_str()));
    ArchiveManager::create()->addArchiveFactory(&parts_->folders);
    ResourceGroupManager* groups = ResourceGroupManager::create(String(data.c_str()));
    for (const char* folder :
         {"Media/ZelkCore/shader", "Media/ZelkCore/shader/headers", "Media/ZelkCore/scene"})
        groups->addResourceLocation(String(data.c_str()), folder, "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
    FileResourceManager::create(String());
    ImageCodecRegistry::create();
    running_ = true;
    GLES2Renderer* renderer = GLES2Renderer::create();
    renderer->setSize(uint32_t(width), uint32_t(height));
    RendererConfig config;
    config.width = uint32_t(width);
    config.height = uint32_t(height);
    if (!renderer->initialize(config)) {
        renderer->destroyInstance();
        Stop();
        return false;
    }
    parts_->renderer = renderer;
    if (!SceneManager::create()->initialize() || !RenderStageManager::create()->initialize()) {
        Stop();
        return false;
    }
    return true;
}

void HostedEngine::Frame()
{
    if (!running_ || !parts_->renderer)
        return;
    parts_->renderer->setRendering(true);
    parts_->renderer->renderScene();
    parts_->renderer->setRendering(false);
}

void HostedEngine::Resize(int width, int height)
{
    if (!running_ || !parts_->renderer)
        return;
    parts_->renderer->setSize(uint32_t(width), uint32_t(height));
    RenderTargetManager* targets = RenderTargetManager::Instance();
    // The framebuffer bound now is where the frames go from here on; the old one is the host's
    // and may be gone already.
    targets->destroyRenderTarget(RTI_DefaultBackBuffer);
    targets->storeDefaultRenderTarget();
    targets->onResize(uint32_t(width), uint32_t(height));
}

void HostedEngine::Stop()
{
    if (!running_)
        return;
    if (RenderStageManager::Instance())
        RenderStageManager::destroy();
    if (SceneManager::Instance())
        SceneManager::destroy();
    if (parts_->renderer)
        parts_->renderer->destroyInstance();
    ImageCodecRegistry::destroy();
    FileResourceManager::destroy();
    ResourceGroupManager::destroy();
    ArchiveManager::destroy();
    delete parts_;
    parts_ = nullptr;
    running_ = false;
}
