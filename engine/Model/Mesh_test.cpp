#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Model/Mesh.h"
#include "Model/MeshMerge.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"

namespace ZELK {
namespace {

// Four vertices of position, normal and texture coordinate; two triangles.
struct Source
{
    Source()
    {
        sub.hasNormals = true;
        sub.vertexStride = 32;
        sub.vertexCount = 4;
        sub.indexStride = 2;
        sub.indexCount = 6;
        const float v[4][8] = {{0, 0, 0, 0, 1, 0, 0, 0},
                               {1, 0, 0, 0, 1, 0, 1, 0},
                               {1, 0, 0, 1, 0, 0, 1, 0}, // vertex 1 with another normal
                               {0, 1, 0, 0, 1, 0, 0, 1}};
        sub.vertexData.resize(sizeof v);
        std::memcpy(sub.vertexData.data(), v, sizeof v);
        const uint16_t i[6] = {0, 1, 3, 0, 2, 3};
        sub.indexData.resize(sizeof i);
        std::memcpy(sub.indexData.data(), i, sizeof i);
    }
    MergeLists build(Mesh& mesh)
    {
        MergeLists lists;
        EXPECT_TRUE(mesh.buildMergeData(lists, 32, 32, sub, sub.vertexStride, 2, sub.vertexCount,
                                        sub.vertexData.data(), 2, sub.indexData.data(), false, false));
        return lists;
    }
    SubMesh sub{nullptr};
};

TEST(MeshMerge, VerticesDifferingOnlyInTheirNormalMergeUnlessNormalsCount)
{
    Root root;
    Mesh mesh("m");
    Source s;
    MergeLists merged = s.build(mesh);
    ASSERT_EQ(merged.vertices.size(), 3u);
    EXPECT_EQ(merged.triangles[1].v[1], 1u);
    root.render.mergeCmpNormal = 1;
    EXPECT_EQ(s.build(mesh).vertices.size(), 4u);
}

TEST(MeshMerge, DistinctVerticesGiveACopyEqualToTheSource)
{
    Root root;
    root.render.mergeCmpNormal = 1;
    Mesh mesh("m");
    Source s;
    MergeLists lists = s.build(mesh);
    SubMesh copy(nullptr);
    ASSERT_TRUE(mesh.writeMergedSubMesh(s.sub, copy, lists, false, false, false));
    EXPECT_EQ(copy.vertexData, s.sub.vertexData);
    EXPECT_EQ(copy.indexData, s.sub.indexData);
    EXPECT_EQ(copy.vertexCount, 4u);
    // Half floats: the first vertex's normal y of 1.0 is 0x3C00.
    SubMesh half(nullptr);
    ASSERT_TRUE(mesh.writeMergedSubMesh(s.sub, half, lists, true, false, false));
    uint16_t normalY;
    std::memcpy(&normalY, half.vertexData.data() + 8, 2);
    EXPECT_EQ(normalY, 0x3C00);
}

TEST(MeshMerge, AStrideTooSmallForTheFormatIsRefused)
{
    Mesh mesh("m");
    Source s;
    s.sub.hasColours = true; // 36 bytes a vertex, but the stride says 32
    MergeLists lists;
    EXPECT_FALSE(mesh.buildMergeData(lists, 32, 32, s.sub, 32, 2, 4, s.sub.vertexData.data(), 2,
                                     s.sub.indexData.data(), false, false));
    EXPECT_TRUE(lists.vertices.empty());
}

} // namespace
} // namespace ZELK
