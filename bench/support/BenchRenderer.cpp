#include "BenchRenderer.h"

#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceGroupManager.h"

using namespace ZELK;

BenchRenderer::BenchRenderer(int size, std::initializer_list<const char*> extraFolders) : context(size, size)
{
    if (!context.valid())
        return;
    root.setRootPath(MW_SOURCE_DIR "/data/");
    ArchiveManager::create()->addArchiveFactory(&folders);
    ResourceGroupManager* groups = ResourceGroupManager::create(String(MW_SOURCE_DIR "/data/"));
    auto addFolder = [groups](const char* folder) {
        groups->addResourceLocation(String(MW_SOURCE_DIR "/data/"), folder, "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
    };
    addFolder("Media/ZelkCore/shader");
    addFolder("Media/ZelkCore/shader/headers");
    for (const char* folder : extraFolders)
        addFolder(folder);
    FileResourceManager::create(String());
    GLES2Renderer* created = GLES2Renderer::create();
    created->setSize(size, size);
    RendererConfig config;
    config.width = config.height = size;
    if (created->initialize(config))
        renderer = created;
    else
        created->destroyInstance();
}

BenchRenderer::~BenchRenderer()
{
    if (!context.valid())
        return;
    if (renderer)
        renderer->destroyInstance();
    FileResourceManager::destroy();
    ResourceGroupManager::destroy();
    ArchiveManager::destroy();
}
