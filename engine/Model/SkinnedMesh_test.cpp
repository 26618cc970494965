#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "MeshFileBuilder.h"
#include "Model/MeshManager.h"
#include "Model/SubMesh.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;

// One triangle of its own three vertices per local bone, each vertex fully weighted to that bone
// (bone 255 stands for a triangle without weights); the palette maps local bone b to 100 + b.
MeshFileBuilder::SubMesh& addTriangles(MeshFileBuilder& file, const std::string& name, size_t paletteSize,
                                       const std::vector<int>& bones)
{
    MeshFileBuilder::SubMesh& s = file.add();
    s.name = name;
    for (size_t b = 0; b < paletteSize; ++b)
        s.bones.push_back(uint32_t(100 + b));
    for (int bone : bones)
        for (int corner = 0; corner < 3; ++corner) {
            MeshFileBuilder::Vertex v;
            v.position = {float(bone), float(corner), 0};
            v.blendIndices = {uint8_t(bone == 255 ? 0 : bone), 0, 0, 0};
            v.blendWeights = {bone == 255 ? 0.0f : 1.0f, 0, 0};
            s.indices.push_back(uint16_t(s.vertices.size()));
            s.vertices.push_back(v);
        }
    return s;
}

std::vector<int> range(int from, int to)
{
    std::vector<int> r;
    for (int i = from; i < to; ++i)
        r.push_back(i);
    return r;
}

// The skeleton bones a sub-mesh's vertices point at through its palette.
std::set<uint32_t> skeletonBonesOf(const SubMesh& sub)
{
    size_t indicesAt = 0;
    for (uint32_t e : sub.vertexElements) {
        if (SubMesh::semanticOf(e) == 9)
            break;
        indicesAt += SubMesh::sizeOf(e);
    }
    std::set<uint32_t> bones;
    for (uint32_t v = 0; v < sub.vertexCount; ++v)
        bones.insert(sub.boneList.at(sub.vertexData[v * sub.vertexStride + indicesAt]));
    return bones;
}

TEST(SkinnedMesh, PalettesAboveSeventyBonesAreSplitAndTheRestKept)
{
    MeshFileBuilder file(3, true);
    addTriangles(file, "Arm", 70, range(0, 70));
    std::vector<int> bodyBones = range(0, 80);
    bodyBones.push_back(255);
    addTriangles(file, "Body", 80, bodyBones);
    const std::string bytes = file.bytes();
    SkinnedMesh mesh("hero.skin");
    ASSERT_TRUE(mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), true));
    mesh.splitSubMeshesByBoneLimit();

    ASSERT_EQ(mesh.getSubMeshCount(), 3u);
    EXPECT_EQ(mesh.getSubMesh(0)->name, "Arm");
    const SubMesh& first = *mesh.getSubMesh(1);
    const SubMesh& second = *mesh.getSubMesh(2);
    const int firstNumber = std::stoi(first.name.substr(5));
    EXPECT_EQ(first.name, "Body+" + std::to_string(firstNumber));
    EXPECT_EQ(second.name, "Body+" + std::to_string(firstNumber + 1));
    EXPECT_EQ(first.boneList.size(), 70u);
    EXPECT_EQ(second.boneList.size(), 10u);
    // The weightless triangle joined the first set; every triangle kept its skeleton bone.
    EXPECT_EQ(first.indexCount + second.indexCount, 81u * 3);
    EXPECT_EQ(first.vertexCount, 71u * 3);
    EXPECT_EQ(skeletonBonesOf(second),
              (std::set<uint32_t>{170, 171, 172, 173, 174, 175, 176, 177, 178, 179}));
    EXPECT_EQ(skeletonBonesOf(first).count(169), 1u);
    EXPECT_EQ(mesh.diffuseNames.size(), 3u);

    // A later split continues the process-wide count.
    MeshFileBuilder again(3, true);
    addTriangles(again, "Leg", 71, range(0, 71));
    const std::string more = again.bytes();
    SkinnedMesh leg("leg.skin");
    ASSERT_TRUE(leg.parseMeshBytes(reinterpret_cast<const uint8_t*>(more.data()), more.size(), true));
    leg.splitSubMeshesByBoneLimit();
    ASSERT_EQ(leg.getSubMeshCount(), 2u);
    EXPECT_EQ(leg.getSubMesh(0)->name, "Leg+" + std::to_string(firstNumber + 2));
}

} // namespace
} // namespace ZELK
