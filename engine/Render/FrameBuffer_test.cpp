#include "Render/FrameBuffer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameTestFixture.h"
#include "GLES2Render/GLES2FrameBuffer.h"
#include "Render/RenderView.h"
#include "Render/Texture.h"

namespace ZELK {
namespace {

using testing::FrameTest;

std::vector<std::string> g_events;

// Views that record what the frame buffer does with them.
class RecordingColourView : public RenderTargetView
{
public:
    explicit RecordingColourView(const char* name) : RenderTargetView(0, 1, 1), mName(name) {}
    ~RecordingColourView() override { g_events.push_back(mName + " deleted"); }
    void onAttached(int32_t index) override
    {
        mAttachmentIndex = index;
        g_events.push_back(mName + " attached " + std::to_string(index));
    }
    void onDetached() override { g_events.push_back(mName + " detached"); }

private:
    std::string mName;
};

class RecordingDepthView : public DepthStencilView
{
public:
    explicit RecordingDepthView(const char* name) : DepthStencilView(0, false, 1, 1), mName(name) {}
    ~RecordingDepthView() override { g_events.push_back(mName + " deleted"); }
    void onAttached() override { g_events.push_back(mName + " attached"); }
    void onDetached() override { g_events.push_back(mName + " detached"); }

private:
    std::string mName;
};

// The owning behaviour of the base without any graphics API.
class PlainFrameBuffer : public FrameBuffer
{
public:
    void clear(uint32_t, const float*, float, int32_t) override {}
    void bind() override {}
    void unbind() override {}
    void attachTexture(Texture*) override {}
    void attachTextureLayer(Texture*, uint32_t) override {}
    void attachTextureColor0(Texture*) override {}
    void createDepthRenderbuffer(uint32_t, uint32_t) override {}
    void setAttachmentPoint(uint32_t) override {}
    void setColor0AttachmentPoint(uint32_t) override {}
};

struct Aux : FrameBufferAuxiliary
{
    ~Aux() override { g_events.push_back("aux deleted"); }
};

TEST(FrameBufferTest, AttachingReplacesAndDeletesWhatASlotHeld)
{
    g_events.clear();
    {
        PlainFrameBuffer fb;
        EXPECT_EQ(fb.getRenderTargetView(2), nullptr);
        fb.detachRenderTargetView(2);
        fb.detachDepthStencilView();
        EXPECT_TRUE(g_events.empty()) << "empty slots are left alone";
        fb.attachRenderTargetView(1, new RecordingColourView("a"));
        fb.attachRenderTargetView(1, new RecordingColourView("b"));
        EXPECT_EQ(fb.getRenderTargetView(1)->getAttachmentIndex(), 1);
        fb.attachDepthStencilView(new RecordingDepthView("d"));
        fb.attachDepthStencilView(new RecordingDepthView("e"));
        fb.setAuxiliary(new Aux());
        fb.setAuxiliary(new Aux());
    }
    EXPECT_EQ(g_events, (std::vector<std::string>{"a attached 1", "a detached", "a deleted", "b attached 1",
                                                  "d attached", "d detached", "d deleted", "e attached",
                                                  "aux deleted", "b deleted", "e deleted", "aux deleted"}));
}

TEST_F(FrameTest, ADepthViewAsTextureTakesTheFirstDepthFormatTheDeviceMakes)
{
    std::unique_ptr<DepthStencilView> view(renderer->createDepthStencilView(PF_D16_UNORM, true, 16, 16));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getTexture(), nullptr);
    EXPECT_EQ(view->getTexture()->getFormat(), PF_D24_UNORM);
}

TEST_F(FrameTest, AFrameBufferDrawsIntoAnAttachedTextureAndUnbindsToZero)
{
    Texture* texture = renderer->createTexture2D(PF_RGBA8_UNORM, 0, 8, 8, 1, Buffer());
    ASSERT_NE(texture, nullptr);
    std::unique_ptr<FrameBuffer> fb(renderer->createFrameBuffer());
    fb->bind();
    fb->setAttachmentPoint(FrameBuffer::FBA_COLOUR0);
    fb->attachTexture(texture);
    fb->attachDepthStencilView(renderer->createDepthStencilView(PF_D24_UNORM, false, 8, 8));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    const float red[4] = {1, 0, 0, 1};
    fb->clear(FrameBuffer::FBC_COLOUR | FrameBuffer::FBC_DEPTH, red, 1.0f, 0);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, 8, 8, pixels));
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    fb->unbind();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    RenderTargetManager::Instance()->restoreDefaultRenderTarget();
    fb.reset();
    delete texture;
}

} // namespace
} // namespace ZELK
