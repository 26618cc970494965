#include "UI/GUIRenderManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "LogCaptureSink.h"
#include "Render/Material.h"

namespace ZELK {
namespace {

class GUIBatchTest : public ::testing::Test
{
protected:
    GUIBatchTest() : rm(640, 480), x(new Material(true, "X")), y(new Material(true, "Y"))
    {
        x->addRef();
        y->addRef();
    }
    ~GUIBatchTest() override
    {
        x->release();
        y->release();
    }

    void quad(float l, float t, float r, float b, Material* m)
    {
        const Vector3 corners[4] = {{l, t, 0}, {r, b, 0}, {l, b, 0}, {r, t, 0}};
        const Color c[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        rm.AddQuad(corners, GUIRect(0, 0, 1, 1), c, c, nullptr, nullptr, m);
    }

    GUIRenderManager rm;
    Material* x;
    Material* y;
};

TEST_F(GUIBatchTest, ConsecutiveCompatibleQuadsShareABatchAndAChangeOpensTheNext)
{
    quad(0, 0, 10, 10, x);
    quad(20, 0, 30, 10, x);
    quad(40, 0, 50, 10, y);
    quad(60, 0, 70, 10, x);
    const auto batches = rm.GenerateBatches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].vertices.size(), 8u);
    EXPECT_EQ(batches[1].material, y);
    EXPECT_EQ(batches[2].material, x);
    // Corner order left-top, right-bottom, left-bottom, right-top with their colours.
    const GUIVertexDeclaration& v1 = batches[0].vertices[1];
    EXPECT_EQ(v1.x, 10);
    EXPECT_EQ(v1.y, 10);
    EXPECT_EQ(v1.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v1.u, 1);
    EXPECT_EQ(batches[0].vertices[3].colour, GUIRenderManager::PackColour(Color(0, 1, 0, 1)));
    rm.Render();
    EXPECT_EQ(rm.lastStats().batches, 3u);
    EXPECT_TRUE(rm.GenerateBatches().empty());
}

TEST_F(GUIBatchTest, QuadsAcrossTheClipCarryItInsideOnesDoNotAndOutsideOnesAreDropped)
{
    rm.SetClipRect(GUIRect(0, 0, 100, 100));
    quad(10, 10, 20, 20, x);     // inside
    quad(90, 90, 120, 120, x);   // across the edge
    quad(200, 200, 210, 210, x); // outside
    quad(30, 30, 40, 40, x);     // inside again
    rm.ClearClipRect();
    quad(30, 30, 40, 40, x);
    const auto batches = rm.GenerateBatches();
    // Different clip rectangles never share a batch: the crossing quad is scissored alone.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_TRUE(batches[0].clip.empty());
    EXPECT_EQ(batches[1].clip, GUIRect(0, 0, 100, 100));
    EXPECT_EQ(batches[1].vertices.size(), 4u);
    EXPECT_EQ(batches[2].vertices.size(), 8u);
}

TEST_F(GUIBatchTest, TasksKeepTheirRectanglesAndOverfullBatchesDropTheExcess)
{
    int ran = 0;
    rm.AddCustomRenderTask(GUIRect(0, 0, 10, 10), [&] { ++ran; });
    rm.AddCustomRenderTask(GUIRect(0, 0, 10, 10), [&] { ++ran; });
    rm.SetClipRect(GUIRect(700, 700, 710, 710));
    rm.AddCustomRenderTask(GUIRect(0, 0, 10, 10), [&] { ++ran; }); // clipped to nothing
    rm.ClearClipRect();
    auto batches = rm.GenerateBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].clip, GUIRect(0, 0, 640, 480));
    EXPECT_EQ(batches[0].tasks.size(), 2u);
    rm.Render();

    testing::ScopedLogRecorder log;
    for (int i = 0; i < 6001; ++i)
        quad(0, 0, 1, 1, x);
    batches = rm.GenerateBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 24000u);
    EXPECT_TRUE(log.contains("Too many vertices in a single GUI batch!"));
    rm.Render();
}

TEST_F(GUIBatchTest, ColoursPackRedInTheLowestByte)
{
    const uint32_t packed = GUIRenderManager::PackColour(Color(1, 0.5f, 0, 2));
    uint8_t bytes[4];
    std::memcpy(bytes, &packed, 4);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 128);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
    EXPECT_EQ(GUIRenderManager::PackColour(Color(-1, 0, 0, 0)), 0u);
    EXPECT_EQ(rm.GetScreenSize(), Vector2(640, 480));
    EXPECT_EQ(rm.GetMaterial(2), nullptr); // no renderer: no materials
}

} // namespace
} // namespace ZELK
