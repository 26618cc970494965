// Mesh and skin files of every version, read from bytes written by the test builder.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Image/PixelFormat.h"
#include "MeshFileBuilder.h"
#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Render/RenderInput.h"
#include "Util/ByteCursor.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;

std::unique_ptr<Mesh> read(const MeshFileBuilder& file, bool skinned, const std::string& name = "box.mesh",
                           bool half = false, bool noNormals = false, bool lod = false)
{
    auto mesh = std::make_unique<Mesh>(name);
    mesh->halfPrecision = half;
    mesh->dropNormals = noNormals;
    mesh->lodEnabled = lod;
    const std::string bytes = file.bytes();
    EXPECT_TRUE(mesh->parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), skinned));
    return mesh;
}

std::string failure(const std::string& bytes, bool skinned = false)
{
    Mesh mesh("bad.mesh");
    try {
        mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), skinned);
    } catch (const ByteCursorError& error) {
        return error.what();
    }
    return "no error";
}

uint32_t el(uint16_t semantic, uint16_t format)
{
    return SubMesh::element(semantic, format);
}

template <class T> T at(const std::vector<uint8_t>& bytes, size_t offset)
{
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

TEST(MeshFile, Version1CutsALongTextureNameAndReadsOnAtTheRightPlace)
{
    MeshFileBuilder file(1, false);
    MeshFileBuilder::SubMesh& s = file.addQuad();
    s.texture = std::string(300, 'a');
    s.hasColor = true;
    s.box = {-1, -2, -3, 4, 5, 6};
    auto mesh = read(file, false);
    ASSERT_EQ(mesh->getSubMeshCount(), 1u);
    const SubMesh& sub = *mesh->getSubMesh(0);
    EXPECT_EQ(sub.materialName, std::string(259, 'a'));
    EXPECT_EQ(mesh->diffuseNames, std::vector<std::string>{std::string(259, 'a')});
    // Position, normal, colour, texture coordinates: memory stride equals the file stride.
    EXPECT_EQ(sub.vertexStride, 36u);
    EXPECT_EQ(sub.vertexElements,
              (std::vector<uint32_t>{el(VS_POSITION, PF_RGB32_FLOAT), el(VS_NORMAL, PF_RGB32_FLOAT),
                                     el(VS_COLOR, PF_RGBA8_UNORM), el(VS_TEXCOORD, PF_RG32_FLOAT)}));
    EXPECT_EQ(sub.vertexCount, 4u);
    EXPECT_EQ(sub.indexCount, 6u);
    EXPECT_FLOAT_EQ(at<float>(sub.vertexData, 36 * 3), 1.0f); // vertex 3's x
    EXPECT_EQ(mesh->getBoundingBox().getMinimum().y, -2.0f);
    EXPECT_EQ(mesh->getBoundingBox().getMaximum().z, 6.0f);
}

TEST(MeshFile, Version1FolderGoesBeforeTheTextureOfAMeshInAFolder)
{
    MeshFileBuilder file(1, true);
    file.addQuad().texture = "skin.png";
    auto mesh = read(file, true, "actors/hero.skin");
    EXPECT_EQ(mesh->diffuseNames[0], "actors/skin.png");
    // The two blend elements follow; version 1 never has second coordinates.
    EXPECT_EQ(mesh->getSubMesh(0)->vertexStride, 12u + 12 + 8 + 16);
    EXPECT_EQ(mesh->getSubMesh(0)->vertexElements.back(), el(VS_BLENDWEIGHTS, PF_RGB32_FLOAT));
}

TEST(MeshFile, NoSubMeshesGiveANullBox)
{
    auto mesh = read(MeshFileBuilder(2, false), false);
    EXPECT_EQ(mesh->getSubMeshCount(), 0u);
    EXPECT_TRUE(mesh->getBoundingBox().isNull());
}

TEST(MeshFile, SubMeshBoxesMergeAndFlagsAreKept)
{
    MeshFileBuilder file(3, false);
    MeshFileBuilder::SubMesh& a = file.addQuad();
    a.name = "first";
    a.parameter = 1000;
    a.flag4 = 7;
    MeshFileBuilder::SubMesh& b = file.addQuad();
    b.box = {-1, 2, 0, 0, 3, 5};
    b.parameter = 2;
    b.hasTexCoord1 = true;
    auto mesh = read(file, false);
    ASSERT_EQ(mesh->getSubMeshCount(), 2u);
    EXPECT_EQ(mesh->getSubMesh(0)->name, "first");
    EXPECT_EQ(mesh->getSubMesh(0)->parameter, 512u);
    EXPECT_EQ(mesh->getSubMesh(0)->flag4, 7);
    EXPECT_EQ(mesh->getSubMesh(1)->parameter, 8u);
    EXPECT_EQ(mesh->getSubMesh(1)->vertexStride, 12u + 12 + 8 + 8);
    const Box& box = mesh->getBoundingBox();
    EXPECT_EQ(box.getMinimum(), Vector3(-1, 0, 0));
    EXPECT_EQ(box.getMaximum(), Vector3(1, 3, 5));
    EXPECT_EQ(mesh->getVertexCount(), 8u);
    EXPECT_EQ(mesh->getTriangleCount(), 4u);
}

TEST(MeshFile, Version4NameListsStayAlignedWithTheirSubMeshes)
{
    MeshFileBuilder file(4, false);
    file.addQuad().specular = "first_spe.png";
    MeshFileBuilder::SubMesh& b = file.addQuad();
    b.normal = "second_nor.png";
    b.kind3 = "second_k3.png";
    auto mesh = read(file, false);
    EXPECT_EQ(mesh->normalNames, (std::vector<std::string>{"", "second_nor.png"}));
    EXPECT_EQ(mesh->getTextureName(1, Mesh::TK_NORMAL), "second_nor.png");
    EXPECT_EQ(mesh->getTextureName(0, Mesh::TK_SPECULAR), "first_spe.png");
    EXPECT_EQ(mesh->getTextureName(1, Mesh::TK_KIND3), "second_k3.png");
    EXPECT_EQ(mesh->getTextureName(5, Mesh::TK_DIFFUSE), "");
    EXPECT_EQ(mesh->getFirstNormalTextureName(), "second_nor.png");
}

TEST(MeshFile, Version3SkinHasABonePaletteBeforeTheVertices)
{
    MeshFileBuilder file(3, true);
    MeshFileBuilder::SubMesh& s = file.addQuad();
    s.bones = {4, 9, 2};
    s.vertices[1].blendIndices = {1, 2, 0, 0};
    s.vertices[1].blendWeights = {0.25f, 0.75f, 0};
    auto mesh = read(file, true, "hero.skin");
    const SubMesh& sub = *mesh->getSubMesh(0);
    EXPECT_EQ(sub.boneList, (std::vector<uint32_t>{4, 9, 2}));
    EXPECT_EQ(sub.vertexStride, 12u + 12 + 8 + 4 + 12);
    EXPECT_EQ(at<uint8_t>(sub.vertexData, 48 + 32 + 1), 2);
    EXPECT_FLOAT_EQ(at<float>(sub.vertexData, 48 + 36 + 4), 0.75f);
    // Read as a static mesh, the bone count is taken for the vertex count and the file fails.
    EXPECT_NE(failure(file.bytes(), false), "no error");
}

TEST(MeshFile, HalfPrecisionPacksFloatsAndDropNormalsLeavesThemOut)
{
    MeshFileBuilder file(2, false);
    MeshFileBuilder::SubMesh& s = file.addQuad();
    s.hasColor = true;
    s.vertices[0].position = {1.0f, 65504.0f, 1.0e6f};
    s.vertices[0].colour = {1, 2, 3, 4};
    s.vertices[0].texCoord = {0.5f, -2.0f};
    auto half = read(file, false, "m.mesh", true, false);
    const SubMesh& h = *half->getSubMesh(0);
    EXPECT_EQ(h.vertexStride, 6u + 6 + 4 + 4);
    EXPECT_EQ(at<uint16_t>(h.vertexData, 0), 0x3C00);
    EXPECT_EQ(at<uint16_t>(h.vertexData, 2), 0x7BFF);
    EXPECT_EQ(at<uint16_t>(h.vertexData, 4), 0x7FFF);
    EXPECT_EQ(at<uint32_t>(h.vertexData, 12), 0x04030201u);
    EXPECT_EQ(at<uint16_t>(h.vertexData, 16), 0x3800);
    EXPECT_EQ(at<uint16_t>(h.vertexData, 18), 0xC000);

    auto dropped = read(file, false, "m.mesh", false, true);
    const SubMesh& d = *dropped->getSubMesh(0);
    EXPECT_FALSE(d.hasNormals);
    EXPECT_EQ(d.vertexStride, 12u + 4 + 8);
    EXPECT_EQ(d.vertexElements,
              (std::vector<uint32_t>{el(VS_POSITION, PF_RGB32_FLOAT), el(VS_COLOR, PF_RGBA8_UNORM),
                                     el(VS_TEXCOORD, PF_RG32_FLOAT)}));
    EXPECT_EQ(at<uint32_t>(d.vertexData, 12), 0x04030201u);
    EXPECT_FLOAT_EQ(at<float>(d.vertexData, 20), -2.0f);
}

TEST(MeshFile, OnlySubMeshesAboveCountOf128VerticesGetAReducedCopy)
{
    struct Case
    {
        int grid;
        bool lodOn, skinned, expectLod;
    };
    // A 10 x 10 grid has 121 vertices; 11 x 11 has 144.
    for (const Case& c : {Case{10, true, false, false}, Case{11, true, false, true},
                          Case{11, false, false, false}, Case{11, true, true, false}}) {
        MeshFileBuilder file(3, c.skinned);
        file.addGrid(c.grid);
        auto mesh = read(file, c.skinned, "grid.mesh", false, false, c.lodOn);
        const SubMesh& sub = *mesh->getSubMesh(0);
        ASSERT_EQ(sub.next != nullptr, c.expectLod) << c.grid;
        if (!sub.next)
            continue;
        EXPECT_EQ(sub.next->vertexStride, sub.vertexStride);
        EXPECT_EQ(sub.next->vertexElements, sub.vertexElements);
        EXPECT_LE(sub.next->indexCount, uint32_t(float(sub.indexCount / 3) * 0.7f) * 3);
        EXPECT_LT(sub.next->vertexCount, sub.vertexCount);
        for (uint32_t i = 0; i < sub.next->indexCount; ++i)
            EXPECT_LT(at<uint16_t>(sub.next->indexData, i * 2), sub.next->vertexCount);
    }
}

TEST(MeshFile, DamagedFilesFailWithTheFieldAndOffset)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* message;
    };
    auto quad = [](auto change) {
        MeshFileBuilder file(2, false);
        change(file.addQuad());
        return file.bytes();
    };
    const std::string whole = quad([](auto&) {});
    const Case cases[] = {
        {"cut inside the indices", whole.substr(0, whole.size() - 30), "field 'indices'"},
        {"cut inside the box", whole.substr(0, whole.size() - 4), "field 'box'"},
        {"index past the vertices", quad([](auto& s) { s.indices[4] = 4; }),
         "index 4 at 4 is not below the 4"},
        {"huge vertex count", quad([](auto& s) { s.vertexCountOverride = 0xFFFFFFFF; }), "field 'vertices'"},
        {"long sub-mesh name", quad([](auto& s) { s.name = std::string(260, 'n'); }), "field 'nameLength'"},
        {"long texture name", quad([](auto& s) { s.texture = std::string(300, 't'); }),
         "field 'textureNameLength'"},
    };
    for (const Case& c : cases) {
        const std::string message = failure(c.bytes);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("bad.mesh"), std::string::npos) << c.what;
    }
}

TEST(MeshFile, ShortStreamsAndVersionsBelowOneAreRefused)
{
    Mesh mesh("m.mesh");
    const uint8_t three[3] = {1, 0, 0};
    EXPECT_FALSE(mesh.parseMeshBytes(three, 3, false));
    const int32_t zero = 0, negative = -4;
    EXPECT_FALSE(mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(&zero), 4, false));
    EXPECT_FALSE(mesh.parseMeshBytes(reinterpret_cast<const uint8_t*>(&negative), 4, false));
    EXPECT_FALSE(mesh.parseMeshStream(false)); // no stream opened
}

TEST(MeshFile, TextureNamesOfKindOne)
{
    Mesh mesh("m.mesh");
    mesh.diffuseNames = {"plain", "wall.png"};
    EXPECT_EQ(mesh.getTextureName(0, Mesh::TK_SECOND), "plain");
    // No file manager here: nothing exists, so the blank texture's name stands in.
    EXPECT_EQ(mesh.getTextureName(1, Mesh::TK_SECOND), "blank.png");
    EXPECT_EQ(mesh.getTextureName(2, Mesh::TK_SECOND), "");
    EXPECT_EQ(mesh.getTextureName(0, 7), "");
}

TEST(MeshFile, RunTimeSubMeshesFromFaces)
{
    Mesh mesh("csg");
    std::vector<Vector3> positions{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2}, {-1, 0, 0}, {0, -3, 0}};
    std::vector<Vector3> normals(6, Vector3(0, 0, 1));
    std::vector<Vector2> uvs(6, Vector2(0.5f, 0.5f));
    SubMesh* sub = mesh.createCsgSubMesh(positions, normals, uvs, "", {});
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->name, "form_csg");
    EXPECT_EQ(mesh.diffuseNames, std::vector<std::string>{"empty.png"});
    EXPECT_EQ(sub->vertexStride, 32u);
    EXPECT_EQ(sub->indexCount, 6u);
    EXPECT_EQ(at<uint16_t>(sub->indexData, 10), 5);
    EXPECT_EQ(mesh.getLoadState(), Resource::LOADSTATE_LOADED);
    EXPECT_EQ(mesh.getBoundingBox().getMinimum(), Vector3(-1, -3, 0));
    EXPECT_EQ(mesh.getBoundingBox().getMaximum(), Vector3(1, 1, 2));
}

TEST(MeshFile, MaterialFileNames)
{
    EXPECT_EQ(Mesh::materialFileName("props/box.mesh"), "props/box.matl");
    EXPECT_EQ(Mesh::materialFileName("actors/hero.skin"), "actors/hero.matl");
    EXPECT_EQ(Mesh::materialFileName("actors/hero.obj"), "");
}

} // namespace
} // namespace ZELK
