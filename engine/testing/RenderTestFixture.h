#pragma once

// An engine set up for drawing: a GLX context, the root, the resource groups with the engine's
// shader folder (and a scratch folder for the test's own files), the image codecs and an
// initialised OpenGL renderer the size of the context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GLES2Render/GLES2Renderer.h"
#include "GLTestContext.h"
#include "Image/ImageCodec.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "ResourceFixtures.h"

namespace ZELK {
namespace testing {

class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MW_REQUIRE_GL(gl);
        root = std::make_unique<Root>();
        root->setRootPath(MW_SOURCE_DIR "/data/");
        ArchiveManager::create();
        ArchiveManager::Instance()->addArchiveFactory(&folders);
        groups = ResourceGroupManager::create(String(MW_SOURCE_DIR "/data/"));
        for (const char* folder : {"Media/ZelkCore/shader", "Media/ZelkCore/shader/headers"})
            groups->addResourceLocation(String(MW_SOURCE_DIR "/data/"), folder, "FileSystem",
                                        ResourceGroupManager::GENERAL_GROUP);
        FileResourceManager::create(String());
        ImageCodecRegistry::create();
        renderer = GLES2Renderer::create();
        renderer->setSize(GLTestContext::kWidth, GLTestContext::kHeight);
        RendererConfig config;
        config.width = GLTestContext::kWidth;
        config.height = GLTestContext::kHeight;
        ASSERT_TRUE(renderer->initialize(config));
    }

    void TearDown() override
    {
        if (renderer)
            renderer->destroyInstance();
        ImageCodecRegistry::destroy();
        FileResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
        root.reset();
    }

    // Makes the files written to the scratch folder so far known to the resource groups by name.
    void useScratchFolder()
    {
        groups->addResourceLocation("", String(scratch.path().c_str()), "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
    }

    GLTestContext gl;
    TempDir scratch;
    std::unique_ptr<Root> root;
    FileSystemArchiveFactory folders;
    ResourceGroupManager* groups = nullptr;
    GLES2Renderer* renderer = nullptr;
};

} // namespace testing
} // namespace ZELK
