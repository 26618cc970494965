#include <gtest/gtest.h>

#include "Render/GPUBuffer.h"
#include "RenderTestFixture.h"
#include "Tessolator/GizmoTransformRenderable2.h"
#include "Tessolator/TessBatches.h"

namespace ZELK {
namespace {

using TessBatches = testing::RenderTest;

TEST_F(TessBatches, PolylinesAreSeparateSegmentsAndRefusedWhenFull)
{
    LineRenderable lines(0);
    lines.setCapacity(1024);
    lines.beginPolygon();
    uint8_t* out = nullptr;
    ASSERT_TRUE(lines.lockPolyline(3, out));
    EXPECT_EQ(out, lines.vertices.data());
    ASSERT_TRUE(lines.lockPolyline(3, out));
    EXPECT_EQ(out, lines.vertices.data() + 3 * 16);
    EXPECT_EQ(lines.segmentCount, 4);
    EXPECT_EQ(std::vector<uint16_t>(lines.indices.begin(), lines.indices.begin() + 8),
              (std::vector<uint16_t>{0, 1, 1, 2, 3, 4, 4, 5}));
    EXPECT_FALSE(lines.lockPolyline(0, out));

    lines.beginPolygon();
    EXPECT_TRUE(lines.lockPolyline(1024, out));
    EXPECT_EQ(lines.segmentCount, 1023);
    EXPECT_FALSE(lines.lockPolyline(1, out));
    EXPECT_EQ(lines.vertexCount, 1024);

    lines.endPolygon();
    ASSERT_NE(lines.vertexBuffer, nullptr);
    EXPECT_EQ(lines.vertexBuffer->getSize(), 1024u * 16);
    EXPECT_EQ(lines.indexBuffer->getSize(), 1023u * 4);
    // A frame without polylines keeps the previous buffers.
    GPUBuffer* previous = lines.vertexBuffer;
    lines.beginPolygon();
    lines.endPolygon();
    EXPECT_EQ(lines.vertexBuffer, previous);
    EXPECT_EQ(lines.vertexBuffer->getSize(), 1024u * 16);
}

TEST_F(TessBatches, StagedBatchesHoldEitherTheirArrayOrTheirBuffer)
{
    struct Case
    {
        QuadBatch* batch;
        uint32_t bytesPerQuad;
    };
    WidgetRenderable widget;
    GizmoRenderable gizmo;
    ItemRenderMesh item;
    for (const Case& c : {Case{&widget, 64}, Case{&gizmo, 96}, Case{&item, 160}}) {
        c.batch->setCapacity(2048);
        c.batch->beginPolygon();
        EXPECT_TRUE(c.batch->hasStaging());
        EXPECT_EQ(c.batch->vertexBuffer, nullptr);
        c.batch->quadCount = 3;
        c.batch->endPolygon();
        EXPECT_FALSE(c.batch->hasStaging());
        ASSERT_NE(c.batch->vertexBuffer, nullptr);
        EXPECT_EQ(c.batch->vertexBuffer->getSize(), 3 * c.bytesPerQuad);
        const TessDraw lines = c.batch->describeDraw(true);
        EXPECT_EQ(lines.indexCount, 24u);
        EXPECT_EQ(lines.vertexCount, 12u);
        EXPECT_EQ(lines.stride, c.bytesPerQuad / 4);
    }
    // Closed without quads: an empty buffer.
    widget.beginPolygon();
    widget.endPolygon();
    ASSERT_NE(widget.vertexBuffer, nullptr);
    EXPECT_EQ(widget.vertexBuffer->getSize(), 0u);
}

TEST_F(TessBatches, PersistentBatchesCreateTheirBufferOnceAtFullSize)
{
    FxRenderable fx;
    fx.setCapacity(2048);
    fx.beginPolygon();
    GPUBuffer* buffer = fx.vertexBuffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getSize(), 229376u);
    fx.quadCount = 2;
    fx.endPolygon();
    EXPECT_EQ(fx.vertexBuffer->getSize(), 224u);
    fx.beginPolygon();
    EXPECT_EQ(fx.vertexBuffer, buffer);
    EXPECT_EQ(fx.quadCount, 0);
    EXPECT_TRUE(fx.hasStaging());
    fx.endPolygon();
    EXPECT_EQ(fx.vertexBuffer->getSize(), 0u);
    fx.release();
    EXPECT_EQ(fx.capacity, 0);
    EXPECT_EQ(fx.freeQuads(), 0);
    EXPECT_EQ(fx.vertexBuffer, nullptr);

    FontRenderable font;
    font.setCapacity(2048);
    font.beginPolygon();
    EXPECT_EQ(font.vertexBuffer->getSize(), 2048u * 96);
}

TEST_F(TessBatches, ItemRenderablesStartFromTheirQueueKind)
{
    ItemRenderable item;
    item.firstPerson = 1;
    item.worldMatrix[3][0] = 5;
    item.init(4);
    EXPECT_EQ(item.queueKind, 4);
    EXPECT_EQ(item.firstPerson, 0);
    EXPECT_EQ(item.glintTexture, nullptr);
    EXPECT_EQ(item.worldMatrix, Matrix4::IDENTITY);
}

TEST_F(TessBatches, GizmoPartsFollowVisibilityKindAndSinglePart)
{
    std::unique_ptr<GizmoTransformRenderable> rotate(GizmoTransformRenderable::create(1));
    std::unique_ptr<GizmoTransformRenderable> move(GizmoTransformRenderable::create(0));
    EXPECT_FLOAT_EQ(rotate->lineWidth, 3.0f);
    EXPECT_FLOAT_EQ(move->lineWidth, 1.0f);
    EXPECT_EQ(move->topology, 3);
    EXPECT_FLOAT_EQ(move->scale, 0.0f);
    move->setPartColor(3, {1, 1, 0});
    move->setPartColor(1, {0, 0, 0});
    EXPECT_EQ(move->getPartColors().size(), 4u);
    EXPECT_EQ(move->getPartColors()[1], Vector3(0, 0, 0));
    EXPECT_FALSE(move->isPartVisible(6));
    move->setPartVisible(6, true);
    EXPECT_FALSE(move->isPartVisible(6));
    move->clearPartMatrices();

    move->beginPolygon();
    uint8_t* out = nullptr;
    EXPECT_TRUE(move->lockVertices(2000, out));
    EXPECT_FALSE(move->lockVertices(49, out));
    EXPECT_EQ(move->vertexCount, 2000);
    move->endPolygon();
    for (int i = 0; i < 3; ++i)
        move->addPartMatrix(Matrix4::IDENTITY);
    move->singlePart = 2;
    EXPECT_FALSE(move->isPartDrawn(1));
    EXPECT_TRUE(move->isPartDrawn(2));
    move->setPartVisible(1, false);
    EXPECT_FALSE(move->isPartDrawn(2));

    // The second generation has no visibility bits and draws without indices.
    std::unique_ptr<GizmoTransformRenderable2> ring(GizmoTransformRenderable2::create(3));
    ring->beginPolygon();
    ASSERT_TRUE(ring->lockVertices(3, out));
    ring->endPolygon();
    ring->addPartMatrix(Matrix4::IDENTITY);
    ring->addPartMatrix(Matrix4::IDENTITY);
    ring->setPartVisible(0, false);
    EXPECT_FALSE(ring->isPartDrawn(1)); // kind 3 draws only the active part
    ring->activePart = 1;
    EXPECT_TRUE(ring->isPartDrawn(1));
    EXPECT_EQ(ring->describeDraw().indexBuffer, nullptr);
}

} // namespace
} // namespace ZELK
