#include "Render/RenderStage/PostProcessRenderStage.h"

#include <gtest/gtest.h>

#include "FrameTestFixture.h"
#include "Render/RenderTarget.h"

namespace ZELK {
namespace {

class PostProcessTest : public testing::FrameTest
{
protected:
    // The scene colour as rows of RGBA bytes.
    std::vector<uint8_t> sceneColour(uint32_t& width)
    {
        RenderTargetManager* targets = RenderTargetManager::Instance();
        const RenderTarget* t = targets->getRenderTargetByID(RTI_LDRSceneColorMap);
        width = t->getWidth();
        EXPECT_TRUE(
            targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue{}, false, 1.0f, false, 0));
        std::vector<uint8_t> all;
        renderer->readPixels(0, 0, t->getWidth(), t->getHeight(), all);
        targets->endRenderTarget(RTI_LDRSceneColorMap);
        return all;
    }
};

TEST_F(PostProcessTest, TheVignetteDarkensTheCornersAndLeavesTheCentre)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    ASSERT_TRUE(targets->beginRenderTarget(RTI_LDRSceneColorMap, true, ColourValue{1, 1, 1, 1}, true, 1.0f,
                                           false, 0));
    targets->endRenderTarget(RTI_LDRSceneColorMap);
    PostProcessRenderStage stage;
    ASSERT_TRUE(stage.initialize());
    stage.render();
    uint32_t width = 0;
    std::vector<uint8_t> before = sceneColour(width);
    EXPECT_EQ(before[0], 255) << "no vignette while its strength is 0";

    root->setStrength(true, 1.0f);
    for (int i = 0; i < 30; ++i)
        root->frameMove(50);
    ASSERT_FLOAT_EQ(root->getStrength(), 1.0f);
    stage.render();
    std::vector<uint8_t> after = sceneColour(width);
    const size_t centre = (size_t(width / 2) * width + width / 2) * 4;
    EXPECT_GT(after[centre], 245);
    EXPECT_LT(after[0], 60) << "corner";
    EXPECT_LT(after[(size_t(width) * width - 1) * 4], 60) << "opposite corner";
    EXPECT_FLOAT_EQ(stage.getScreenSize()[0], float(width));
}

} // namespace
} // namespace ZELK
