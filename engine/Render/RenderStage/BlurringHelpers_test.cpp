#include "Render/RenderStage/BlurringHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FrameTestFixture.h"
#include "LogCaptureSink.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"

namespace ZELK {
namespace {

TEST(GaussianFilter, TapsMergeNeighbourTexelsAndTheWeightsSumToTheMultiplier)
{
    struct Case
    {
        uint32_t taps;
        float multiplier;
        uint32_t used;
    };
    for (const Case c :
         {Case{7, 1.0f, 7}, Case{4, 2.5f, 4}, Case{1, 0.75f, 1}, Case{9, 1.0f, 7}, Case{0, 1.0f, 1}}) {
        GaussianFilterParams p;
        p.taps = c.taps;
        p.multiplier = c.multiplier;
        GaussianFilter f;
        ASSERT_TRUE(calculateBlurringFilter(320, 200, p, f)) << c.taps;
        EXPECT_EQ(f.taps, c.used) << "tap counts are kept within the 7 entries";
        float sum = f.a[0][2];
        EXPECT_FLOAT_EQ(f.a[0][0], 0.0f);
        for (uint32_t i = 1; i < f.taps; ++i) {
            const float texels = f.a[i][0] * 320.0f;
            EXPECT_GT(texels, float(2 * i - 1)) << i;
            EXPECT_LT(texels, float(2 * i)) << i;
            EXPECT_FLOAT_EQ(f.b[i][1] * 200.0f, texels) << "table B steps along y";
            EXPECT_FLOAT_EQ(f.a[i][1], 0.0f);
            EXPECT_FLOAT_EQ(f.b[i][2], f.a[i][2]);
            sum += 2.0f * f.a[i][2];
        }
        EXPECT_NEAR(sum, c.multiplier, 1e-5f) << c.taps;
        for (uint32_t i = f.taps; i < GaussianFilter::kMaxTaps; ++i)
            EXPECT_FLOAT_EQ(f.a[i][2], 0.0f) << "entries past the tap count stay empty";
    }
}

TEST(GaussianFilter, UnusableParametersKeepThePreviousFilter)
{
    GaussianFilter f;
    GaussianFilterParams good;
    ASSERT_TRUE(calculateBlurringFilter(64, 64, good, f));
    const GaussianFilter before = f;
    for (GaussianFilterParams bad :
         {GaussianFilterParams{0.0f, 0.0f, 1.0f, 7}, GaussianFilterParams{7.0f, 0.0f, std::nanf(""), 7}}) {
        testing::ScopedLogRecorder log;
        EXPECT_FALSE(calculateBlurringFilter(64, 64, bad, f));
        EXPECT_TRUE(log.contains("Gaussian Blurring Parameter Exception!"));
        for (uint32_t i = 0; i < GaussianFilter::kMaxTaps; ++i) {
            EXPECT_FLOAT_EQ(f.a[i][2], before.a[i][2]);
            EXPECT_FALSE(std::isnan(f.b[i][2]));
        }
    }
    EXPECT_FLOAT_EQ(gaussian(0.0f, 0.0f, 1.0f), 0.39894229f);
}

class BloomTest : public testing::FrameTest
{
protected:
    // Black scene colour with a white square over clip -0.1..0.1.
    void drawBrightSquare()
    {
        RenderTargetManager* targets = RenderTargetManager::Instance();
        ASSERT_TRUE(targets->beginRenderTarget(RTI_LDRSceneColorMap, true, ColourValue{0, 0, 0, 1}, true,
                                               1.0f, false, 0));
        quad(colourMaterial("white", {1, 1, 1, 1}), -0.1f, -0.1f, 0.1f, 0.1f)->render(renderer);
        targets->endRenderTarget(RTI_LDRSceneColorMap);
    }

    // Pixel of the scene colour at a clip-space position.
    std::array<uint8_t, 4> sceneAt(float x, float y)
    {
        RenderTargetManager* targets = RenderTargetManager::Instance();
        const RenderTarget* t = targets->getRenderTargetByID(RTI_LDRSceneColorMap);
        EXPECT_TRUE(
            targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue{}, false, 1.0f, false, 0));
        std::vector<uint8_t> all;
        renderer->readPixels(0, 0, t->getWidth(), t->getHeight(), all);
        targets->endRenderTarget(RTI_LDRSceneColorMap);
        const size_t px = size_t((x + 1.0f) * 0.5f * float(t->getWidth()));
        const size_t py = size_t((y + 1.0f) * 0.5f * float(t->getHeight()));
        const size_t at = (py * t->getWidth() + px) * 4;
        return {all[at], all[at + 1], all[at + 2], all[at + 3]};
    }
};

TEST_F(BloomTest, ABrightSquareGlowsIntoItsNeighbourhoodAndDarkAreasStayDark)
{
    for (int32_t mode : {BloomHelper::BLUR_GAUSSIAN, BloomHelper::BLUR_DUAL_KAWASE}) {
        drawBrightSquare();
        EXPECT_EQ(sceneAt(0.15f, 0.0f)[0], 0) << "black beside the square before the bloom";
        root->render.enableFullscreenBloom = true;
        BloomHelper* bloom = stages->getBloomHelper();
        ASSERT_NE(bloom, nullptr);
        bloom->setBloomParam(0.5f, 1.0f, 1.0f);
        if (mode == BloomHelper::BLUR_GAUSSIAN)
            bloom->setGaussianBlurParam(2.0f, 1.0f, 7);
        else
            bloom->setDualKawaseBlurParam(2, 3);
        bloom->render(false);
        EXPECT_EQ(sceneAt(0.0f, 0.0f)[0], 255) << mode;
        EXPECT_GT(sceneAt(0.15f, 0.0f)[0], 8) << mode << ": the glow reaches past the square";
        EXPECT_LT(sceneAt(0.9f, 0.9f)[0], 3) << mode << ": far corners stay dark";
    }
}

TEST_F(BloomTest, DualKawaseRunsOnePairOfPassesPerIteration)
{
    drawBrightSquare();
    BloomHelper* bloom = stages->getBloomHelper();
    ASSERT_NE(bloom, nullptr);
    for (auto [iterations, passes] : {std::pair<int32_t, uint32_t>{0, 2}, {1, 2}, {3, 6}}) {
        bloom->setDualKawaseBlurParam(iterations, 3);
        bloom->blurBrightPass(RTI_LDRSceneColorMap);
        EXPECT_EQ(bloom->getDualKawase().getLastPassCount(), passes) << iterations;
    }
}

} // namespace
} // namespace ZELK
