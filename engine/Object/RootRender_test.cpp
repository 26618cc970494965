#include <GL/glew.h>
#include <gtest/gtest.h>

#include "GLES2Render/GLES2Renderer.h"
#include "GLTestContext.h"
#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "ResourceFixtures.h"
#include "Scene/SceneManager.h"
#include "UI/Viewport.h"

namespace ZELK {
namespace {

using testing::GLTestContext;

// The root started on the engine's own data, drawing into the test context's host frame buffer.
class RootRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MW_REQUIRE_GL(gl);
        GamePathConfig c;
        c.rootPath = MW_SOURCE_DIR "/data";
        c.resourceConfigFile = MW_SOURCE_DIR "/data/resource.cfg";
        c.resCacheBase = String(scratch.path().c_str());
        c.hostManagesLog = true;
        c.fixedAspect = fixedAspect;
        ASSERT_TRUE(root.initialize(c));
        started = true;
        RendererConfig config;
        config.width = GLTestContext::kWidth;
        config.height = GLTestContext::kHeight;
        renderer = GLES2Renderer::create();
        renderer->setSize(GLTestContext::kWidth, GLTestContext::kHeight);
        ASSERT_TRUE(root.initRenderer(renderer, config));
    }
    void TearDown() override
    {
        if (started)
            root.destroy();
    }

    GLTestContext gl;
    testing::TempDir scratch;
    testing::ScopedLogRecorder log;
    Root root;
    GLES2Renderer* renderer = nullptr;
    bool started = false;
    bool fixedAspect = false;
};

class RootFixedAspect : public RootRender
{
protected:
    RootFixedAspect() { fixedAspect = true; }
};

TEST_F(RootRender, FramesClearAndPresentIntoTheHostFrameBuffer)
{
    EXPECT_TRUE(log.contains("Init Renderer success."));
    EXPECT_TRUE(log.contains("Initialize RenderStageManager Success !"));
    ASSERT_TRUE(root.onSize(GLTestContext::kWidth, GLTestContext::kHeight));
    // Every frame hands the scene's background colour to the targets that clear to the scene colour.
    ASSERT_NE(SceneManager::Instance(), nullptr);
    SceneManager::Instance()->setBackgroundColour(0.0f, 0.0f, 1.0f, 1.0f);
    RenderTargetManager::sceneClearColour() = {0.0f, 0.0f, 1.0f, 1.0f};
    glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int frame = 0; frame < 3; ++frame) {
        root.frameMove(16);
        ASSERT_TRUE(renderer->renderScene());
    }
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, GLint(gl.frameBuffer()));
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, pixels));
    const size_t centre = (size_t(32) * GLTestContext::kWidth + 32) * 4;
    EXPECT_EQ(pixels[centre + 0], 0);
    EXPECT_EQ(pixels[centre + 2], 255);
    RenderTargetManager::sceneClearColour() = {0.0f, 0.0f, 0.0f, 1.0f};

    root.destroy();
    started = false;
    EXPECT_TRUE(log.contains("Zelk Engine has been shutdown."));
    EXPECT_TRUE(log.contains("Zelk Renderer has been shutdown."));
}

TEST_F(RootFixedAspect, AFixedAspectViewportKeepsItsHeightAndIsCentred)
{
    root.setViewportOffset(0, 3);
    ASSERT_TRUE(root.onSize(1000, 1000));
    Viewport* viewport = renderer->getMainViewport();
    EXPECT_EQ(viewport->getWidth(), 1000u);
    EXPECT_EQ(viewport->getHeight(), 562u);
    EXPECT_EQ(viewport->getTop(), 219u + 3u);
    EXPECT_EQ(root.getRealHeight(), 1000u);

    ASSERT_TRUE(root.onSize(1000, 400));
    EXPECT_EQ(viewport->getHeight(), 562u);
    EXPECT_EQ(viewport->getTop(), 3u);

    EXPECT_FALSE(root.onSize(0, 600));
    EXPECT_EQ(viewport->getHeight(), 562u);
    EXPECT_EQ(root.getRealWidth(), 1000u);
}

} // namespace
} // namespace ZELK
