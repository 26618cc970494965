#include "Render/RenderTarget.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "FrameTestFixture.h"
#include "GLES2Render/GLES2RenderTarget.h"
#include "LogCaptureSink.h"
#include "Render/RenderView.h"
#include "Render/Texture.h"
#include "UI/Viewport.h"

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::ScopedLogRecorder;

class RenderTargetTest : public FrameTest
{
protected:
    RenderTargetManager* targets() { return RenderTargetManager::Instance(); }
    RenderTarget* target(uint32_t id) { return targets()->getRenderTargetByID(id); }
    void resize(uint32_t width, uint32_t height)
    {
        renderer->setSize(width, height);
        targets()->onResize(width, height);
    }
};

TEST_F(RenderTargetTest, StartUpRecordsTheHostFrameBufferAndCreatesTheFrameTargets)
{
    auto* back = static_cast<GLES2RenderTarget*>(target(RTI_DefaultBackBuffer));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getFrameBufferName(), gl.frameBuffer());
    for (uint32_t id : {RTI_SceneColorMap, RTI_UpSample, RTI_LDRSceneColorMap, RTI_LDRSceneColorMap_Viewport,
                        RTI_LDRSceneColorMap_Half, RTI_MainUI})
        EXPECT_NE(target(id), nullptr) << id;
    ScopedLogRecorder recorder;
    EXPECT_EQ(target(RTI_GBuffer), nullptr) << "no G-buffer unless deferred rendering is on at start";
    EXPECT_TRUE(recorder.contains("Could not find RenderTarget[8]"));
    EXPECT_TRUE(target(RTI_LDRSceneColorMap)->getDepthStencilView()->isTexture());
    EXPECT_EQ(target(RTI_MainUI)->getWidth(), 1280u);
    ASSERT_TRUE(targets()->initDeferredRenderRT());
    EXPECT_EQ(target(RTI_GBuffer)->getColourCount(), 2u);
}

TEST_F(RenderTargetTest, TargetsFollowTheirCreationFlagsThroughResizes)
{
    ASSERT_TRUE(targets()->initBloomRT());
    ASSERT_TRUE(targets()->initVolumetricCloudRT());
    ASSERT_TRUE(targets()->initBakeRT());
    resize(1000, 500);
    EXPECT_EQ(target(RTI_BrightPassMap)->getWidth(), 250u);
    EXPECT_EQ(target(RTI_BrightPassMap)->getHeight(), 125u);
    EXPECT_EQ(target(RTI_VolumetricCloud)->getWidth(), 125u);
    EXPECT_EQ(target(RTI_VolumetricCloud)->getHeight(), 62u);
    EXPECT_EQ(target(RTI_Bake)->getWidth(), 2048u);
    EXPECT_EQ(target(RTI_MainUI)->getWidth(), 1000u) << "an absolute target takes the new size";
    EXPECT_EQ(target(RTI_DefaultBackBuffer)->getWidth(), 1000u);
    EXPECT_EQ(static_cast<GLES2RenderTarget*>(target(RTI_DefaultBackBuffer))->getFrameBufferName(),
              gl.frameBuffer());
    resize(4, 4);
    EXPECT_EQ(target(RTI_VolumetricCloud)->getWidth(), 1u) << "a scale that rounds to 0 gives 1";

    // The same size again leaves an absolute target's GL objects alone.
    auto* ui = static_cast<GLES2RenderTarget*>(target(RTI_MainUI));
    const uint32_t name = ui->getFrameBufferName();
    ui->doOnResize(4, 4);
    EXPECT_EQ(ui->getFrameBufferName(), name);
}

TEST_F(RenderTargetTest, MultiResolutionScalesTheScreenIntoItsRange)
{
    targets()->setMultiResolutionEnabled(true);
    resize(640, 360);
    EXPECT_EQ(targets()->getSizing().multiResolutionWidth, 1280u);
    EXPECT_EQ(targets()->getSizing().multiResolutionHeight, 720u);
    EXPECT_EQ(target(RTI_LDRSceneColorMap)->getWidth(), 1280u);
    resize(3840, 2160);
    EXPECT_EQ(target(RTI_LDRSceneColorMap)->getWidth(), 1920u);
    EXPECT_EQ(target(RTI_LDRSceneColorMap_Viewport)->getHeight(), 540u);
}

TEST_F(RenderTargetTest, DestroyedTargetsGoAtOnceFromLookupsAndFromMemoryAtTheFlush)
{
    ASSERT_TRUE(targets()->initBakeRT());
    targets()->destroyRenderTarget(RTI_Bake);
    ScopedLogRecorder recorder;
    EXPECT_EQ(target(RTI_Bake), nullptr);
    targets()->destroyRenderTarget(RTI_Bake);
    EXPECT_TRUE(recorder.contains("Could not found RenderTarget[22]"));
    // Created and destroyed again before the flush: both wait for it.
    ASSERT_TRUE(targets()->initBakeRT());
    const GLuint second = static_cast<GLES2RenderTarget*>(target(RTI_Bake))->getFrameBufferName();
    targets()->destroyRenderTarget(RTI_Bake);
    EXPECT_TRUE(glIsFramebuffer(second));
    targets()->flushDestroyedRenderTargets();
    EXPECT_FALSE(glIsFramebuffer(second));
}

TEST_F(RenderTargetTest, CopiesRefuseTheBackBufferAsSourceAndFillTheHostFrameBuffer)
{
    ScopedLogRecorder recorder;
    EXPECT_FALSE(
        targets()->updateRenderTarget(RTI_DefaultBackBuffer, RTI_LDRSceneColorMap, false, false, false));
    EXPECT_TRUE(recorder.contains("Could not support copy from default back buffer!"));
    EXPECT_FALSE(targets()->updateRenderTarget(RTI_LDRSceneColorMap, RTI_None, false, false, false));

    ColourValue blue{0, 0, 1, 1};
    targets()->beginRenderTarget(RTI_LDRSceneColorMap, true, blue, true, 1.0f, false, 0);
    ASSERT_TRUE(
        targets()->updateRenderTarget(RTI_LDRSceneColorMap, RTI_DefaultBackBuffer, false, false, false));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, GLint(gl.frameBuffer()));
    const auto p = pixel(10, 50);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
}

TEST_F(RenderTargetTest, ARenderScaleChangeIsAppliedByTheNextCopy)
{
    root->render.renderScaleChanged = true;
    ASSERT_TRUE(targets()->updateRenderTarget(RTI_LDRSceneColorMap, RTI_SceneColorMap, false, false, false));
    EXPECT_FALSE(root->render.renderScaleChanged);
    EXPECT_TRUE(root->render.renderScaleApplied);
}

TEST_F(RenderTargetTest, ATargetWithSeveralColoursDrawsIntoEachOfThem)
{
    ASSERT_NE(targets()->createRenderTarget(41, RTCF_Scale, 1, 1, 3, PF_RGBA8_UNORM, PF_RGBA8_UNORM,
                                            PF_RGBA16_FLOAT, 0, true, false, false),
              nullptr);
    GLint drawBuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLES2RenderTarget*>(target(41))->getFrameBufferName());
    glGetIntegerv(GL_DRAW_BUFFER2, &drawBuffer);
    EXPECT_EQ(drawBuffer, GL_COLOR_ATTACHMENT2);
    targets()->restoreDefaultRenderTarget();
}

TEST_F(RenderTargetTest, BeginningTheSceneColourUsesTheMainViewport)
{
    renderer->getMainViewport()->setDimensions(0, 0, 32, 16);
    targets()->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue(), false, 1.0f, false, 0);
    EXPECT_FALSE(target(RTI_LDRSceneColorMap)->getSetViewportOnBind());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 32);
    targets()->beginRenderTarget(RTI_SceneColorMap, false, ColourValue(), false, 1.0f, false, 0);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);
    EXPECT_EQ(targets()->getCurrentTargetID(), uint32_t(RTI_SceneColorMap));
}

} // namespace
} // namespace ZELK
