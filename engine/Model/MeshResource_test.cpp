// Meshes prepared from files: derived texture names, the ".matl" overrides and damaged files.

#include <gtest/gtest.h>

#include <filesystem>

#include "LogCaptureSink.h"
#include "MeshFileBuilder.h"
#include "Model/MeshManager.h"
#include "Model/SubMesh.h"
#include "Object/Root.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "ResourceFixtures.h"

namespace ZELK {
namespace {

using testing::MeshFileBuilder;
using testing::ScopedLogRecorder;
using testing::TempDir;

class MeshResourceTest : public ::testing::Test
{
protected:
    MeshResourceTest()
    {
        root.setRootPath((dir / "root").c_str());
        root.setGamePath((dir / "game").c_str());
        root.setResCachePath((dir / "cache").c_str());
        std::filesystem::create_directories(dir / "cache");
        std::filesystem::create_directories(dir / "game");
        ArchiveManager::create()->addArchiveFactory(&folders);
        ResourceGroupManager::create(String((dir / "root").c_str()));
        ZipResourceManager::create();
        FileResourceManager::create("g1");
        meshes = MeshManager::create();
    }
    ~MeshResourceTest() override
    {
        MeshManager::destroy();
        FileResourceManager::destroy();
        ZipResourceManager::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }

    TempDir dir;
    Root root;
    FileSystemArchiveFactory folders;
    MeshManager* meshes = nullptr;
};

TEST_F(MeshResourceTest, DerivedTexturesAreListedWhenTheirFilesExist)
{
    MeshFileBuilder file(3, false);
    file.addQuad().texture = "folder/a.b.png";
    file.addQuad().texture = "plain";
    dir.write("root/props/box.mesh", file.bytes());
    dir.write("root/folder/a_nor.png", "x");
    dir.write("root/folder/a_emi.png", "x");
    Mesh* mesh = meshes->createMesh("props/box.mesh", false, false, false);
    ASSERT_TRUE(mesh->prepare());
    EXPECT_EQ(mesh->normalNames, (std::vector<std::string>{"folder/a_nor.png", ""}));
    EXPECT_EQ(mesh->specularNames, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(mesh->getFirstEmissiveTextureName(), "folder/a_emi.png");
    std::set<std::string> names;
    mesh->collectTextureNames(names);
    EXPECT_EQ(names, (std::set<std::string>{"folder/a.b.png", "plain", "folder/a_nor.png"}));
    // The same name shares the mesh.
    EXPECT_EQ(meshes->createMesh("props/box.mesh", false, false, false), mesh);
    EXPECT_EQ(meshes->createSkinnedMesh("props/box.mesh", false, false, false), nullptr);
}

TEST_F(MeshResourceTest, MaterialOverridesAreReadBesideTheMesh)
{
    MeshFileBuilder file(2, true);
    file.addQuad();
    dir.write("root/actors/hero.skin", file.bytes());
    dir.write("root/actors/hero.matl", "\xEF\xBB\xBF{\"MtlName\": \"Skin\", \"Params\": {"
                                       "\"shininess\": {\"type\": \"FLOAT\", \"value\": \"4\"},"
                                       "\"tint\": {\"type\": \"VEC3\", \"value\": \"1, 0, 0\"},"
                                       "\"bad\": {\"type\": 3}}}");
    SkinnedMesh* mesh = meshes->createSkinnedMesh("actors/hero.skin", false, false, false);
    ASSERT_TRUE(mesh->prepare());
    EXPECT_EQ(mesh->mtlName, "Skin");
    ASSERT_EQ(mesh->mtlParams.size(), 2u);
    EXPECT_EQ(mesh->mtlParams.at("tint"), (std::pair<std::string, std::string>{"VEC3", "1, 0, 0"}));
    // Read as a skin: the blend elements are in the layout.
    EXPECT_EQ(mesh->getSubMesh(0)->vertexStride, 12u + 12 + 8 + 16);
}

TEST_F(MeshResourceTest, ADamagedFileFailsThePrepareWithItsReason)
{
    MeshFileBuilder file(2, false);
    file.addQuad().indices[2] = 40;
    dir.write("root/broken.mesh", file.bytes());
    ScopedLogRecorder log;
    Mesh* mesh = meshes->createMesh("broken.mesh", false, false, false);
    EXPECT_FALSE(mesh->prepare());
    EXPECT_EQ(mesh->getSubMeshCount(), 0u);
    EXPECT_TRUE(log.contains("Mesh::prepareImplInteral parseMesh failed broken.mesh"));
    EXPECT_TRUE(log.contains("broken.mesh: field 'indices'"));
}

} // namespace
} // namespace ZELK
