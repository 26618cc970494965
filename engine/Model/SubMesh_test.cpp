#include "Model/SubMesh.h"

#include "Model/MeshBatchRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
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

namespace ZELK {
namespace {

SubMesh& atlasReady(SubMesh& sub)
{
    sub.vertexElements = {SubMesh::element(VS_POSITION, PF_RGB32_FLOAT),
                          SubMesh::element(VS_COLOR, PF_RGBA8_UNORM),
                          SubMesh::element(VS_TEXCOORD, PF_RG32_FLOAT)};
    sub.vertexStride = 24;
    sub.vertexCount = 2;
    sub.vertexData.assign(48, 0);
    sub.vertexData[24] = 7;
    return sub;
}

TEST(SubMeshAtlas, TheAtlasRectangleFollowsEveryVertexOnce)
{
    SubMesh sub(nullptr);
    SubMesh::AtlasPlacement p;
    p.x = 256;
    p.width = 128;
    p.totalWidth = 1024;
    p.y = 0;
    p.height = 512;
    p.totalHeight = 512;
    ASSERT_TRUE(atlasReady(sub).addAtlasTexCoords(p));
    EXPECT_EQ(sub.vertexStride, 40u);
    EXPECT_EQ(sub.vertexData.size(), 80u);
    EXPECT_EQ(sub.vertexData[40], 7);
    float rect[4];
    std::memcpy(rect, sub.vertexData.data() + 40 + 24, 16);
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    EXPECT_FLOAT_EQ(rect[2], 0.375f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);
    EXPECT_FALSE(sub.addAtlasTexCoords(p));
    SubMesh plain(nullptr);
    plain.vertexElements = {SubMesh::element(VS_POSITION, PF_RGB32_FLOAT)};
    EXPECT_TRUE(plain.addAtlasTexCoords(p));
}

TEST(SubMeshAtlas, GeometryCopyAndVertexKeys)
{
    SubMesh sub(nullptr);
    const float vertex[5] = {1, 2, 3, 0.5f, 0.25f};
    sub.hasColours = true;
    sub.vertexStride = 24;
    sub.vertexCount = 1;
    sub.vertexData.resize(24);
    std::memcpy(sub.vertexData.data(), vertex, 12);
    sub.vertexData[12] = 255;
    std::memcpy(sub.vertexData.data() + 16, vertex + 3, 8);
    const uint16_t indices[3] = {0, 0, 0};
    sub.indexStride = 2;
    sub.indexCount = 3;
    sub.indexData.assign(reinterpret_cast<const uint8_t*>(indices),
                         reinterpret_cast<const uint8_t*>(indices) + 6);
    const auto& copy = sub.getGeometryCopy();
    EXPECT_EQ(copy.positions, (std::vector<float>{1, 2, 3}));
    EXPECT_NEAR(copy.colours[0], 1.0f, 1e-6f);
    EXPECT_EQ(copy.texCoords, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(copy.indices, (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(&sub.getGeometryCopy(), &copy);
    const float a[6] = {1, 2, 3, 0, 0, 1}, b[6] = {1, 2, 3, 0, 1, 0};
    EXPECT_TRUE(SubMesh::compareVertexKeys(a, b));
    EXPECT_FALSE(SubMesh::compareVertexKeys(b, a));
    EXPECT_FALSE(SubMesh::compareVertexKeys(a, a));
}

TEST(SubMeshAtlas, HalfFloatsRoundAndSaturate)
{
    const std::pair<float, uint16_t> cases[] = {{1.0f, 0x3C00},     {-2.0f, 0xC000}, {65504.0f, 0x7BFF},
                                                {65520.0f, 0x7C00}, {1e-9f, 0},      {1e6f, 0x7FFF}};
    for (const auto& c : cases)
        EXPECT_EQ(SubMesh::floatToHalf(c.first), c.second) << c.first;
    EXPECT_EQ(SubMesh::floatToHalf(-1e6f), 0xFFFF);
    EXPECT_EQ(SubMesh::floatToHalf(std::ldexp(1.0f, -24)), 0x0001);
}

} // namespace
} // namespace ZELK
