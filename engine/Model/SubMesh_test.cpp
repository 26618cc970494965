#include "Model/SubMesh.h"

#include "Model/MeshBatchRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "Image/PixelFormat.h"
#include "LogCaptureSink.h"
#include "Render/RenderInput.h"

namespace ZELK {
namespace {

using testing::ScopedLogRecorder;

// Vertices of position, normal and texture coordinate 1 (two floats): 32 bytes each.
void fill(SubMesh& s, const std::vector<std::array<float, 8>>& vertices)
{
    s.vertexElements = {SubMesh::element(VS_POSITION, PF_RGB32_FLOAT),
                        SubMesh::element(VS_NORMAL, PF_RGB32_FLOAT),
                        SubMesh::element(VS_TEXCOORD1, PF_RG32_FLOAT)};
    s.vertexStride = 32;
    s.vertexCount = uint32_t(vertices.size());
    s.vertexData.resize(vertices.size() * 32);
    std::memcpy(s.vertexData.data(), vertices.data(), s.vertexData.size());
}

float at(const SubMesh& s, uint32_t vertex, uint32_t floatIndex, bool inflated = false)
{
    float f;
    const std::vector<uint8_t>& data = inflated ? s.inflatedVertexData : s.vertexData;
    std::memcpy(&f, data.data() + vertex * s.vertexStride + floatIndex * 4, 4);
    return f;
}

TEST(SubMesh, BatchTexCoordWidensTheSecondCoordinate)
{
    SubMesh s(nullptr);
    fill(s, {{1, 2, 3, 0, 0, 1, 7, 8}, {4, 5, 6, 0, 1, 0, 9, 10}});
    ASSERT_TRUE(s.prepareBatchTexCoord());
    EXPECT_EQ(s.vertexStride, 36u);
    EXPECT_EQ(at(s, 1, 6), 9.0f);
    EXPECT_EQ(at(s, 1, 7), 10.0f);
    EXPECT_EQ(at(s, 1, 8), 0.0f) << "the extra float is zero";
    EXPECT_EQ(SubMesh::formatOf(s.vertexElements[2]), PF_RGB32_FLOAT);
    EXPECT_TRUE(s.prepareBatchTexCoord()) << "already three floats";
    EXPECT_EQ(s.vertexStride, 36u);
    s.vertexElements.push_back(SubMesh::element(VS_TEXCOORD2, PF_RG32_FLOAT));
    EXPECT_FALSE(s.prepareBatchTexCoord());
}

TEST(SubMesh, ElementsAreInsertedInSemanticOrderAndRemoved)
{
    SubMesh s(nullptr);
    fill(s, {{1, 2, 3, 0, 0, 1, 7, 8}});
    const uint32_t colour = SubMesh::element(VS_COLOR, PF_RGBA8_UNORM);
    s.addVertexElement(colour, {0xAA, 0xBB, 0xCC, 0xDD});
    ASSERT_EQ(s.vertexStride, 36u);
    EXPECT_EQ(s.vertexElements[2], colour) << "after the normal, before texture coordinate 1";
    EXPECT_EQ(s.vertexData[24], 0xAA);
    EXPECT_EQ(at(s, 0, 7), 7.0f);
    s.addVertexElement(colour, {1, 2, 3, 4});
    EXPECT_EQ(s.vertexData[24], 0xAA) << "a present element is not added again";
    s.removeVertexElement(VS_NORMAL);
    EXPECT_EQ(s.vertexStride, 24u);
    EXPECT_EQ(s.vertexData[12], 0xAA);
    EXPECT_FALSE(s.hasVertexElement(VS_NORMAL));
}

TEST(SubMesh, InflationMovesSharedPositionsAlongTheirAveragedNormal)
{
    SubMesh s(nullptr);
    fill(s, {{0, 0, 0, 1, 0, 0, 0, 0}, {5, 5, 5, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0}});
    s.buildInflatedVertexBuffer(2.0f);
    EXPECT_NEAR(at(s, 0, 0, true), 2 * 0.7071068f, 1e-5);
    EXPECT_NEAR(at(s, 0, 1, true), 2 * 0.7071068f, 1e-5);
    EXPECT_NEAR(at(s, 2, 0, true), 2 * 0.7071068f, 1e-5);
    EXPECT_NEAR(at(s, 1, 2, true), 7.0f, 1e-5) << "a lone vertex moves along its own normal";
    EXPECT_EQ(at(s, 1, 2), 5.0f) << "the original data stays";
}

TEST(SubMesh, CountsSlotsAndMemory)
{
    SubMesh s(nullptr);
    s.indexCount = 7;
    EXPECT_EQ(s.getTriangleCount(), 2);
    ScopedLogRecorder log;
    s.setTexture(5, nullptr);
    EXPECT_TRUE(log.contains("submesh set Texture uint[5] out of range"));
    fill(s, {{0, 0, 0, 1, 0, 0, 0, 0}});
    SubMesh* next = new SubMesh(nullptr);
    fill(*next, {{0, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0, 0, 0}});
    s.next = next;
    EXPECT_EQ(s.getMemorySize(), 2 * sizeof(SubMesh) + 32 + 64);
}

TEST(SubMesh, TheFirstOfABatchRegistersItsVertexFormatAndOthersMustMatch)
{
    MeshBatchRenderer::create();
    SubMesh a(nullptr), b(nullptr);
    for (SubMesh* s : {&a, &b}) {
        s->vertexStride = 12;
        s->indexStride = 2;
        s->vertexElements = {SubMesh::element(VS_POSITION, PF_RGB32_FLOAT)};
    }
    EXPECT_TRUE(a.checkVertexFormatForBatch(1, 0)) << "registers";
    EXPECT_EQ(MeshBatchRenderer::Instance()->getVertexFormat(1, 0).vertexStride, 12u);
    EXPECT_TRUE(b.checkVertexFormatForBatch(1, 0));
    b.vertexElements.push_back(SubMesh::element(VS_NORMAL, PF_RGB32_FLOAT));
    b.vertexStride = 24;
    b.materialName = "wall";
    EXPECT_FALSE(b.checkVertexFormatForBatch(1, 0)) << "one element more";
    EXPECT_TRUE(b.checkVertexFormatForBatch(2, 0)) << "another batch";
    MeshBatchRenderer::destroy();
}

} // namespace
} // namespace ZELK
