#include "Render/RenderInput.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Render/LightBakeManager.h"

namespace ZELK {
namespace {

// The bookkeeping alone; nothing is bound.
class CpuRenderInput : public RenderInput
{
public:
    void bind(bool) override {}
    bool unbind() override { return true; }
    void bindInstance() override {}
    void unbindInstance() override {}
};

// Model vertices of 44 bytes: position, normal, 8 bytes unused, light-map uv, parameter.
struct ModelVertex
{
    float position[3];
    float normal[3];
    float unused[2];
    float lightMap[2];
    float param;
};
static_assert(sizeof(ModelVertex) == 44, "the layout the edits assume");

std::vector<ModelVertex> twoVertices()
{
    return {{{1, 2, 3}, {0, 0, 2}, {0, 0}, {0.5f, 0.25f}, 7}, {{0, 0, 0}, {0, 0, 0}, {0, 0}, {1, 1}, 7}};
}

const ModelVertex& vertexAt(const RenderInput& input, size_t i)
{
    return reinterpret_cast<const ModelVertex*>(input.getCpuVertices().data())[i];
}

class OneBake : public LightBakeManager
{
public:
    LightBake* getLightBake(const void* object) override { return object == this ? &bake : nullptr; }
    LightBake bake;
};

TEST(RenderInputBuffers, ANullIndexBufferKeepsThePreviousBindingUntilUnbound)
{
    CpuRenderInput input;
    auto* vb = reinterpret_cast<GPUBuffer*>(0x10);
    auto* ib = reinterpret_cast<GPUBuffer*>(0x20);
    input.setVertexAndIndexBuffer(vb, 24, ib, 2, 3.0f);
    EXPECT_FLOAT_EQ(input.lineWidth, 3.0f);
    input.setBuffers(vb, 32, nullptr, 2);
    EXPECT_EQ(input.indexBuffer, ib);
    EXPECT_EQ(input.vertexStride, 32u);
    input.vertexCount = 8;
    input.indexCount = 12;
    input.unbindBuffers();
    EXPECT_EQ(input.vertexBuffer, nullptr);
    EXPECT_EQ(input.indexBuffer, nullptr);
    EXPECT_EQ(input.vertexStride + input.vertexCount + input.indexCount, 0u);
    EXPECT_FLOAT_EQ(input.lineWidth, 3.0f) << "the width stays for the next draw";
}

TEST(RenderInputBatches, SlotsKeepTheirPlacesAndMinusOneMeansTheCurrentSlot)
{
    CpuRenderInput input;
    EXPECT_EQ(input.getBatchBufferIndex(-1), -1);
    EXPECT_EQ(input.getBatchVertexOffset(-1), 0);
    EXPECT_EQ(input.getBatchIndexOffset(-1), 0);
    input.setBatchBufferIndex(5, -1); // no current slot: nothing to set
    input.setBatchBufferIndex(2, 3);
    input.setBatchVertexOffset(960, 3);
    input.setBatchIndexOffset(120, 3);
    EXPECT_EQ(input.getBatchBufferIndex(4), -1);
    input.currentBatchSlot = 3;
    EXPECT_EQ(input.getBatchBufferIndex(), 2);
    EXPECT_EQ(input.getBatchVertexOffset(), 960);
    EXPECT_EQ(input.getBatchIndexOffset(), 120);
    EXPECT_EQ(input.getBatchBufferIndex(11), -1) << "slots end at 10";

    input.setBatchDirty(true, -1);
    for (int32_t slot = 0; slot < RenderInput::kBatchSlots; ++slot)
        EXPECT_TRUE(input.isBatchDirty(slot)) << slot;
    input.setBatchDirty(false, 3);
    EXPECT_FALSE(input.isBatchDirty());
    EXPECT_TRUE(input.isBatchDirty(4));
}

TEST(RenderInputEdits, WorldMatricesMoveSourcePositionsAndTurnNormalsOnce)
{
    CpuRenderInput input;
    const auto v = twoVertices();
    input.setCpuVertexData(v.data(), sizeof(ModelVertex), 2);
    EXPECT_EQ(input.vertexCount, 2u);
    EXPECT_FALSE(input.applyWorldMatrix(Matrix4::IDENTITY)) << "the identity is already applied";

    Matrix4 m = Matrix4::IDENTITY; // a quarter turn about y, then a move by (10, 0, 0)
    m[0][0] = 0, m[0][2] = -1, m[2][0] = 1, m[2][2] = 0, m[3][0] = 10;
    EXPECT_TRUE(input.applyWorldMatrix(m));
    EXPECT_FLOAT_EQ(vertexAt(input, 0).position[0], 13);
    EXPECT_FLOAT_EQ(vertexAt(input, 0).position[2], -1);
    EXPECT_FLOAT_EQ(vertexAt(input, 0).normal[0], 1) << "normalised";
    EXPECT_FLOAT_EQ(vertexAt(input, 0).normal[2], 0);
    EXPECT_FLOAT_EQ(vertexAt(input, 1).normal[0], 0) << "a zero normal stays zero";
    EXPECT_FALSE(input.applyWorldMatrix(m));
    // A second matrix starts again from the source, not from the moved copy.
    Matrix4 move = Matrix4::IDENTITY;
    move[3][1] = 1;
    EXPECT_TRUE(input.applyWorldMatrix(move));
    EXPECT_FLOAT_EQ(vertexAt(input, 0).position[0], 1);
    EXPECT_FLOAT_EQ(vertexAt(input, 0).position[1], 3);
}

TEST(RenderInputEdits, ParametersAndLightMapsWriteOnlyWhatChanged)
{
    CpuRenderInput input;
    const auto v = twoVertices();
    input.setCpuVertexData(v.data(), sizeof(ModelVertex), 2);
    EXPECT_TRUE(input.setVertexParam(0.5f));
    EXPECT_FLOAT_EQ(vertexAt(input, 1).param, 0.5f);
    EXPECT_FALSE(input.setVertexParam(0.5f));

    OneBake bakes;
    EXPECT_FALSE(input.applyLightMapRect(&bakes)) << "no light bake manager";
    LightBakeManager::setInstance(&bakes);
    EXPECT_FALSE(input.applyLightMapRect(&bakes)) << "an invalid bake changes nothing";
    bakes.bake = {{0.5f, 0.25f}, {0.5f, 0.5f}, 1};
    EXPECT_TRUE(input.applyLightMapRect(&bakes));
    EXPECT_FLOAT_EQ(vertexAt(input, 0).lightMap[0], 0.75f);
    EXPECT_FLOAT_EQ(vertexAt(input, 0).lightMap[1], 0.375f);
    EXPECT_FLOAT_EQ(vertexAt(input, 1).lightMap[0], 1.0f);
    EXPECT_FLOAT_EQ(vertexAt(input, 1).param, 0.0f);
    EXPECT_FALSE(input.applyLightMapRect(nullptr)) << "an object without a bake";
    LightBakeManager::setInstance(nullptr);

    input.freeCpuData();
    EXPECT_TRUE(input.getCpuVertices().empty());
    EXPECT_EQ(input.vertexCount, 0u);
}

} // namespace
} // namespace ZELK
