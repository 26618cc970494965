// The GUI drawn for real: a layout read from its file renders into a frame buffer object of the
// host, and the pixels read back show the frame, the image, the button with its text, the scroll
// view's clipped content and the slider.

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "GUITestFixture.h"
#include "Image/Image.h"
#include "Image/PixelFormat.h"
#include "Math/Vector4.h"
#include "Render/Material.h"
#include "RenderTestFixture.h"
#include "UI/GUIImage.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUIWidgets.h"
#include "UI/Viewport.h"

namespace ZELK {
namespace {

constexpr int kW = 320, kH = 240;

struct Rgb
{
    int r, g, b;
};

class GUIRenderTest : public testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        renderer->bindFrameBuffer(fbo);
        renderer->setSize(kW, kH);
        renderer->getMainViewport()->setDimensions(0, 0, kW, kH);
        renderer->setViewportRect(0, 0, kW, kH);
        GUISystem::create();
        ASSERT_TRUE(GUISystem::Instance()->Initialize(kW, kH));
        ASSERT_NE(GUIFontManager::Instance()->createFreeTypeFont("HT16", testing::kDejaVuSans, 18.0f),
                  nullptr);
        GUIImagesetManager::create();
        writeAtlas();
    }

    void TearDown() override
    {
        GUISystem::destroy();
        GUIImagesetManager::destroy();
        if (fbo) {
            glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer());
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &colour);
        }
        RenderTest::TearDown();
    }

    // A 16 x 8 picture: red on the left half, green on the right; two images of 8 x 8.
    void writeAtlas()
    {
        std::vector<uint8_t> texels(16 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &texels[(y * 16 + x) * 4];
                p[0] = x < 8 ? 255 : 0;
                p[1] = x < 8 ? 0 : 255;
                p[2] = 0;
                p[3] = 255;
            }
        Image image(texels.data(), 16, 8, 1, PF_RGBA8_UNORM, 1, 1);
        ASSERT_TRUE(image.saveToFile(scratch / "ui.png", IF_PNG, 0));
        const std::string atlas = scratch.write(
            "ui.imageset", "<Imageset imagefile=\"ui.png\">\n"
                           "  <Image name=\"red\" x=\"1\" y=\"1\" width=\"6\" height=\"6\"/>\n"
                           "  <Image name=\"green\" x=\"9\" y=\"1\" width=\"6\" height=\"6\"/>\n"
                           "</Imageset>\n");
        GUIImageset* set = GUIImagesetManager::Instance()->loadAtlas("ui", atlas);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->imageCount(), 2u);
    }

    Rgb pixel(const std::vector<uint8_t>& pixels, int x, int y) const
    {
        const size_t i = (size_t(kH - 1 - y) * kW + x) * 4; // rows come bottom first
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    GLuint fbo = 0, colour = 0;
};

bool near(const Rgb& c, int r, int g, int b)
{
    return std::abs(c.r - r) < 8 && std::abs(c.g - g) < 8 && std::abs(c.b - b) < 8;
}

TEST_F(GUIRenderTest, ALayoutDrawsItsWindowsWithTextAndClipping)
{
    GUIWindow* frame =
        GUIWindowManager::Instance()->LoadWindowFromJSON(MW_SOURCE_DIR "/engine/UI/testdata/screen.json");
    ASSERT_NE(frame, nullptr);
    GUISystem::Instance()->GetRootWindow()->AddChildWindow(frame);
    ClearColour black;
    renderer->clear(black, true, false, false);
    GUISystem::Instance()->UpdateGUI(16);
    GUISystem::Instance()->RenderGUI();
    const GUIRenderManager::Stats stats = GUIRenderManager::Instance()->lastStats();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, kW, kH, pixels));
    ASSERT_EQ(pixels.size(), size_t(kW * kH * 4));
    // A picture for a reviewer, beside the test program, top row first.
    std::vector<uint8_t> upright(pixels.size());
    for (int y = 0; y < kH; ++y)
        std::copy_n(&pixels[size_t(kH - 1 - y) * kW * 4], kW * 4, &upright[size_t(y) * kW * 4]);
    const std::string beside =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "gui_render_test.png";
    Image(upright.data(), kW, kH, 1, PF_RGBA8_UNORM, 1, 1).saveToFile(beside, IF_PNG, 0);

    // The frame's blue fills what nothing else covers.
    EXPECT_TRUE(near(pixel(pixels, 300, 220), 0, 0, 255));
    EXPECT_TRUE(near(pixel(pixels, 2, 2), 0, 0, 255));
    // The image.
    EXPECT_TRUE(near(pixel(pixels, 25, 25), 255, 0, 0));
    EXPECT_TRUE(near(pixel(pixels, 45, 25), 0, 0, 255));
    // The button: green, with white text somewhere in its middle band.
    EXPECT_TRUE(near(pixel(pixels, 62, 12), 0, 255, 0));
    int white = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 60; x < 160; ++x)
            white += near(pixel(pixels, x, y), 255, 255, 255);
    EXPECT_GT(white, 20) << "no text on the button";
    // The scroll view: its content is 300 wide but cut at the pane's edge (x 110).
    EXPECT_TRUE(near(pixel(pixels, 105, 80), 255, 0, 0));
    EXPECT_TRUE(near(pixel(pixels, 115, 80), 0, 0, 255));
    EXPECT_TRUE(near(pixel(pixels, 50, 115), 0, 0, 255)); // below the pane
    // The slider at one half: green up to x 110, red after.
    EXPECT_TRUE(near(pixel(pixels, 100, 140), 0, 255, 0));
    EXPECT_TRUE(near(pixel(pixels, 120, 140), 255, 0, 0));
    EXPECT_GE(stats.scissoredBatches, 1u);
    EXPECT_LT(stats.drawCalls, stats.queued);
}

TEST_F(GUIRenderTest, ShaderValuesGoToTheWindowsOwnMaterialAndLeaveWithIt)
{
    GUIWindowManager* m = GUIWindowManager::Instance();
    GUIWindow* a = m->CreateGUIWindow("DefaultWindow", "a");
    GUIWindow* b = m->CreateGUIWindow("DefaultWindow", "b");
    Material* shared = GUIRenderManager::Instance()->GetMaterial(GMT_CullBack);
    const size_t sharedParams = shared->getShaderParamCount();
    a->SetShaderParam1f("gain", 0.5f);
    a->SetShaderParam1f("gain", 0.75f); // updated in place, not added twice
    a->SetShaderParam4f("tint", Vector4(1, 0, 0, 1));
    Material* own = a->getMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(b->getMaterial(), shared);
    EXPECT_EQ(shared->getShaderParamCount(), sharedParams);
    size_t gains = 0;
    for (const auto& p : own->getShaderParams())
        gains += p.name == "gain";
    EXPECT_EQ(gains, 1u);
    EXPECT_FLOAT_EQ(own->getShaderParamFloat("gain"), 0.75f);
    EXPECT_EQ(own->getShaderParamVector4("tint").x, 1.0f);
    own->addRef();
    const int32_t before = own->getRefCount();
    m->DestroyGUIWindow(a);
    m->CleanDeadPool();
    EXPECT_EQ(own->getRefCount(), before - 1); // the window's reference went with it
    own->release();
}

TEST_F(GUIRenderTest, CellsDrawTheirQuadsAtTheirScreenPositionSkippingThoseWithoutTexture)
{
    auto* cell = static_cast<GUICell*>(GUIWindowManager::Instance()->CreateGUIWindow("Cell", "cell"));
    URect area;
    area.min = UVector2(UDim(0, 200), UDim(0, 150));
    area.max = UVector2(UDim(0, 240), UDim(0, 190));
    cell->SetArea(area);
    GUISystem::Instance()->GetRootWindow()->AddChildWindow(cell);
    const GUIImage* red = GUIImagesetManager::Instance()->resolve("set:ui image:red");
    const GUIImage* green = GUIImagesetManager::Instance()->resolve("set:ui image:green");
    ASSERT_TRUE(red && green);
    auto quad = [](float left, const GUIImage* image) {
        ImageBuffer q;
        q.rect = GUIRect(left, 0, left + 10, 10);
        if (image) {
            q.uv = image->uv();
            q.texture = image->owner->getTexture();
        }
        return q;
    };
    cell->SetVertexData({quad(0, red), quad(10, nullptr), quad(20, green)});
    ClearColour black;
    renderer->clear(black, true, false, false);
    GUISystem::Instance()->RenderGUI();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, kW, kH, pixels));
    EXPECT_TRUE(near(pixel(pixels, 205, 155), 255, 0, 0));
    EXPECT_TRUE(near(pixel(pixels, 215, 155), 0, 0, 0));
    EXPECT_TRUE(near(pixel(pixels, 225, 155), 0, 255, 0));
    EXPECT_TRUE(near(pixel(pixels, 205, 165), 0, 0, 0)); // quads are 10 pixels high
}

} // namespace
} // namespace ZELK
