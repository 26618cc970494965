// Bone palettes and CPU skinning, without a renderer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Anim/Skeleton.h"
#include "MeshFileBuilder.h"
#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Scene/CpuSkinning.h"
#include "Scene/SkinedEntity.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;

std::unique_ptr<Mesh> skin(const MeshFileBuilder& file)
{
    auto mesh = std::make_unique<Mesh>("hero.skin");
    const std::string bytes = file.bytes();
    EXPECT_TRUE(mesh->parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true));
    return mesh;
}

std::unique_ptr<Skeleton> skeletonOf(int bones)
{
    auto skeleton = std::make_unique<Skeleton>("s.skel", 0);
    for (int b = 0; b < bones; ++b)
        skeleton->createBone(b - 1, "b" + std::to_string(b), Quaternion(), Vector3(), Vector3(1, 1, 1), false,
                             false);
    return skeleton;
}

Matrix4 translation(float x, float y, float z)
{
    Matrix4 m;
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}

Vector3 vec3At(const std::vector<uint8_t>& bytes, size_t offset)
{
    float v[3];
    std::memcpy(v, bytes.data() + offset, 12);
    return Vector3(v[0], v[1], v[2]);
}

TEST(SkinedEntity, PalettesHoldThreeRowsPerBoneAndFollowTheSubMeshTables)
{
    MeshFileBuilder file(3, true);
    file.addQuad().bones = {3, 0, 7};
    auto mesh = skin(file);
    auto skeleton = skeletonOf(5);
    SkinedEntity e;
    e.setSkeleton(nullptr); // ignored
    EXPECT_EQ(e.getBoneCount(), 0u);
    e.setSkeleton(skeleton.get());
    e.setMesh(mesh.get());
    EXPECT_EQ(e.getBoneCount(), 5u);
    ASSERT_EQ(e.getBonePalette().size(), 5u * 12);
    // Identity rows.
    EXPECT_EQ(std::vector<float>(e.getBonePalette().begin(), e.getBonePalette().begin() + 12),
              (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
    ASSERT_EQ(e.getSubMeshPalette(0).size(), 3u * 12);

    // Row r of an entry is column r of the row-vector matrix: the translation ends each row.
    float rows[12];
    SkinedEntity::writeRows(rows, translation(4, 5, 6));
    EXPECT_EQ(rows[3], 4);
    EXPECT_EQ(rows[7], 5);
    EXPECT_EQ(rows[11], 6);

    // Bone 7 lies outside the 5 bones: skipped by the copy and the data is invalid.
    EXPECT_FALSE(e.isBoneDataValid());
    e.setSubMeshBoneMatrix(0, 2, translation(9, 9, 9));
    e.copySubMeshPalettes();
    EXPECT_EQ(e.getSubMeshPalette(0)[0], 1.0f);          // bone 3, identity
    EXPECT_EQ(e.getSubMeshPalette(0)[2 * 12 + 3], 9.0f); // entry 2 kept
}

TEST(SkinedEntity, CpuSkinningKeepsNoPalette)
{
    auto skeleton = skeletonOf(20);
    SkinedEntity e;
    e.setCpuSkinning(true);
    e.setSkeleton(skeleton.get());
    EXPECT_EQ(e.getBoneCount(), 0u);
    EXPECT_TRUE(e.getBonePalette().empty());
}

TEST(CpuSkinning, BlendsPositionsAndUnitNormalsThroughTheBoneTable)
{
    MeshFileBuilder file(3, true);
    MeshFileBuilder::SubMesh& s = file.addQuad();
    s.bones = {2, 0};
    s.vertices[0].position = {1, 0, 0};
    s.vertices[0].normal = {0, 0, 1};
    s.vertices[0].blendIndices = {0, 1, 0, 0};
    s.vertices[0].blendWeights = {0.5f, 0.5f, 0};
    s.vertices[1].blendIndices = {0, 5, 9, 0}; // indices past the table add nothing
    s.vertices[1].blendWeights = {1, 1, 1};
    s.vertices[2].blendWeights = {0, 0, 0}; // no weight: the origin
    auto mesh = skin(file);
    const SubMesh& sub = *mesh->getSubMesh(0);
    CpuSkinning::SourceLayout layout;
    ASSERT_TRUE(CpuSkinning::SourceLayout::of(sub, layout));
    EXPECT_EQ(layout.texCoord, 24);
    EXPECT_EQ(layout.blendIndices, 32);

    // Palette: bone 0 the identity, bone 2 scales by 2 and moves by (0, 10, 0).
    Matrix4 bones[3];
    bones[2].m[0][0] = bones[2].m[1][1] = bones[2].m[2][2] = 2.0f;
    bones[2].m[3][1] = 10.0f;
    std::vector<uint8_t> lit = CpuSkinning::initLit(sub, layout);
    CpuSkinning::skinLit(sub, layout, bones, 3, &sub.boneList, lit.data());
    // 0.5 x (2, 10, 0) + 0.5 x (1, 0, 0)
    EXPECT_EQ(vec3At(lit, 0), Vector3(1.5f, 5.0f, 0.0f));
    const Vector3 n = vec3At(lit, 12);
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-6f);
    EXPECT_NEAR(n.z, 1.0f, 1e-6f);
    EXPECT_EQ(vec3At(lit, 32), Vector3(2.0f, 10.0f, 0.0f)); // only the valid influence
    EXPECT_EQ(vec3At(lit, 64), Vector3(0, 0, 0));

    // The coloured layout takes indices as palette entries and white for a missing colour.
    std::vector<uint8_t> coloured = CpuSkinning::initColoured(sub, layout);
    CpuSkinning::skinColoured(sub, layout, bones, 3, coloured.data());
    EXPECT_EQ(vec3At(coloured, 0), Vector3(1.0f, 0.0f, 0.0f)); // palette entries 0 and 1: identities
    EXPECT_EQ(coloured[12], 0xFF);
}

TEST(CpuSkinning, PackedLayoutsAreNotSkinned)
{
    MeshFileBuilder file(3, true);
    file.addQuad();
    auto mesh = std::make_unique<Mesh>("half.skin");
    mesh->halfPrecision = true;
    const std::string bytes = file.bytes();
    ASSERT_TRUE(mesh->parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true));
    CpuSkinning::SourceLayout layout;
    EXPECT_FALSE(CpuSkinning::SourceLayout::of(*mesh->getSubMesh(0), layout));
}

} // namespace
} // namespace ZELK
