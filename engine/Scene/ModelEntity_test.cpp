// Model and skinned entities over meshes read from builder-made files, drawn into the test
// context's frame buffer object.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Anim/Skeleton.h"
#include "FrameTestFixture.h"
#include "MeshFileBuilder.h"
#include "Model/Mesh.h"
#include "Model/SubMesh.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/ZelkThread.h"
#include "Scene/ModelEntity.h"
#include "Scene/SceneNode.h"
#include "Scene/SkinedEntity.h"

namespace ZELK {
namespace {

using testing::FrameTest;
using testing::GLTestContext;
using testing::MeshFileBuilder;

// A square from (x0, y0) to (x1, y1) in clip space, every vertex on bone 1 of the sub-mesh table.
MeshFileBuilder::SubMesh& square(MeshFileBuilder& file, float x0, float y0, float x1, float y1)
{
    MeshFileBuilder::SubMesh& s = file.addQuad();
    s.texture.clear();
    for (size_t i = 0; i < 4; ++i) {
        s.vertices[i].position = {i & 1 ? x1 : x0, i & 2 ? y1 : y0, 0.0f};
        s.vertices[i].blendIndices = {1, 0, 0, 0};
        s.vertices[i].blendWeights = {1, 0, 0};
    }
    s.indices = {0, 2, 1, 1, 2, 3}; // clockwise on screen: the default front face
    s.bones = {0, 1};
    return s;
}

// Moves every vertex on bone 1 by (dx, dy).
class Pose : public SkinPose
{
public:
    Pose(float dx, float dy) { moved.m[3][0] = dx, moved.m[3][1] = dy; }
    bool hasCurrentState() const override { return true; }
    const Matrix4& getBoneMatrix(uint32_t index) const override
    {
        return index == 1 ? moved : Matrix4::IDENTITY;
    }
    Matrix4 moved;
};

class ModelEntityTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(TextureManager::Instance(), nullptr);
        skeleton = std::make_unique<Skeleton>("body.skel", 0);
        skeleton->createBone(-1, "root", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
        skeleton->createBone(0, "arm", Quaternion(), Vector3(), Vector3(1, 1, 1), false, false);
    }
    void TearDown() override
    {
        entities.clear();
        meshes.clear();
        GPUBuffer::releaseDelayed();
        skeleton.reset();
        FrameTest::TearDown();
    }

    Mesh* load(const MeshFileBuilder& file, const std::string& name, bool skinned)
    {
        meshes.push_back(std::make_unique<Mesh>(name));
        Mesh* mesh = meshes.back().get();
        const std::string bytes = file.bytes();
        EXPECT_TRUE(
            mesh->parseMeshBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), skinned));
        mesh->setLoadState(Resource::LOADSTATE_PREPARED);
        return mesh;
    }

    template <class E>
    E* entity(Mesh* mesh, const char* program, std::array<float, 4> colour, int32_t renderMode = 0)
    {
        auto owned = std::make_unique<E>();
        E* e = owned.get();
        entities.push_back(std::move(owned));
        e->setNode(&node);
        Material* templ = new Material(std::string("MaterialStatic") + program);
        EXPECT_TRUE(templ->setShaderProgram(program, false));
        e->setMaterial(templ);
        e->setRenderMode(renderMode);
        e->setNaturalColor(colour);
        return e;
    }

    void whiteTextures(ModelEntity& e)
    {
        for (size_t i = 0; i < e.getSubMeshCount(); ++i)
            e.setSubMeshTexture(TextureManager::Instance()->getDefaultWhite(), int32_t(i), 0);
    }

    // Pixel of clip-space point (x, y).
    std::array<uint8_t, 4> at(float x, float y)
    {
        return pixel(int((x + 1) * 0.5f * GLTestContext::kWidth),
                     int((y + 1) * 0.5f * GLTestContext::kHeight));
    }

    SceneNode node;
    std::unique_ptr<Skeleton> skeleton;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<ModelEntity>> entities;
};

TEST_F(ModelEntityTest, BuildsOneInputMaterialAndRenderablePerSubMeshWhenTheMeshLoads)
{
    MeshFileBuilder file(2, false);
    square(file, -1, -1, 0, 0).name = "a";
    square(file, 0, 0, 1, 1).name = "b";
    Mesh* mesh = load(file, "props/box.mesh", false);
    ModelEntity* e = entity<ModelEntity>(mesh, "ModelStatic", {1, 0, 0, 1});
    e->setMesh(mesh);
    e->createRenderable(false, false, 0, -1);
    EXPECT_TRUE(e->getRenderables(ModelEntity::RL_MAIN).empty()); // not loaded yet
    ASSERT_TRUE(mesh->load());
    ASSERT_EQ(e->getRenderables(ModelEntity::RL_MAIN).size(), 2u);
    ASSERT_EQ(e->getRenderInputs(0).size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        Material* m = e->getSubMeshMaterial(i);
        EXPECT_EQ(m->getName(), "MaterialModel-props/box.mesh");
        EXPECT_NE(m, e->getSubMeshMaterial(1 - i));
        EXPECT_EQ(e->getRenderInputs(0)[i]->vertexBuffer, mesh->getSubMesh(i)->vertexBuffer);
        EXPECT_EQ(e->getRenderInputs(0)[i]->indexCount, 6u);
        // Render mode 0 without scene lighting: the plain list, bound to the entity.
        std::vector<std::string> names;
        for (const auto& param : m->getShaderParams())
            names.push_back(param.name);
        // The clone's scene hook appends the scene-wide ones after them.
        names.resize(9);
        EXPECT_EQ(names,
                  (std::vector<std::string>{"matWVP", "matVP", "matWorld", "useShadow", "alphaColor",
                                            "multiCalColor", "naturalColor", "customColor", "discardAlpha"}));
    }
}

TEST_F(ModelEntityTest, TexturesAreReadOnTheStreamThreadKindToUnit)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0x7F);
    Texture* tex =
        TextureManager::Instance()->createManual("tex.png", Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0, 4, 4, 1,
                                                 1, pixels.data(), uint32_t(pixels.size()));
    ASSERT_NE(tex, nullptr);
    MeshFileBuilder file(4, false);
    MeshFileBuilder::SubMesh& s = square(file, 0, 0, 1, 1);
    s.texture = "tex.png";
    s.specular = "tex.png";
    Mesh* mesh = load(file, "textured.mesh", false);
    ASSERT_TRUE(mesh->load());
    StreamThread* stream = StreamThread::create();
    stream->Startup();
    ModelEntity* kept = entity<ModelEntity>(mesh, "ModelStatic", {1, 1, 1, 1});
    auto gone = std::make_unique<ModelEntity>();
    for (ModelEntity* e : {kept, gone.get()}) {
        e->setMesh(mesh);
        Material* shared = kept->getMaterial();
        e->setMaterial(shared);
        shared->release();
        e->createRenderable(false, false, 0, -1); // binds at once on load only: the mesh is loaded
        e->prepareTexture(false, "test", -1);
        EXPECT_EQ(e->getPendingTextureLoads(), 2u);
    }
    gone.reset(); // its answers find no entity
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (kept->getPendingTextureLoads() && std::chrono::steady_clock::now() < deadline) {
        stream->RespondEvents();
        std::this_thread::yield();
    }
    stream->Shutdown();
    StreamThread::destroy();
    EXPECT_EQ(kept->getPendingTextureLoads(), 0u);
    EXPECT_EQ(kept->getSubMeshMaterial(0)->getTexture(0), tex);
    EXPECT_EQ(kept->getSubMeshMaterial(0)->getTexture(4), tex);
    EXPECT_EQ(mesh->getSubMesh(0)->getTextureSlot(4), tex);
    TextureManager::Instance()->releaseTexture(tex);
}

TEST_F(ModelEntityTest, SkinsBeforeVersion3SendTheWholePalette)
{
    MeshFileBuilder file(2, true);
    square(file, 0, 0, 1, 1);
    Mesh* mesh = load(file, "old.skin", true);
    ASSERT_TRUE(mesh->load());
    SkinedEntity* e = entity<SkinedEntity>(mesh, "ModelSkinned", {1, 1, 1, 1});
    e->setSkeleton(skeleton.get());
    e->setMesh(mesh);
    e->createRenderable(false, false);
    ASSERT_EQ(e->getRenderables(ModelEntity::RL_MAIN).size(), 1u);
    int32_t rows = -1;
    for (const auto& param : e->getSubMeshMaterial(0)->getShaderParams())
        if (param.name == "boneMatRows")
            rows = param.count;
    EXPECT_EQ(rows, 6); // three rows for each of the two bones
}

TEST_F(ModelEntityTest, StaticAndPosedSkinnedMeshesDrawIntoTheFrameBuffer)
{
    MeshFileBuilder staticFile(2, false);
    square(staticFile, -0.9f, -0.9f, -0.1f, 0.9f);
    Mesh* staticMesh = load(staticFile, "crate.mesh", false);
    MeshFileBuilder skinFile(3, true);
    square(skinFile, 0.1f, -0.9f, 0.5f, -0.5f);
    Mesh* skinMesh = load(skinFile, "hero.skin", true);
    MeshFileBuilder cpuFile(3, true);
    square(cpuFile, 0.55f, -0.9f, 0.9f, -0.5f);
    Mesh* cpuMesh = load(cpuFile, "hero_cpu.skin", true);
    ASSERT_TRUE(staticMesh->load() && skinMesh->load() && cpuMesh->load());

    ModelEntity* crate = entity<ModelEntity>(staticMesh, "ModelStatic", {1, 0, 0, 1});
    crate->setMesh(staticMesh);
    crate->createRenderable(false, false, 0, -1);
    Pose pose(0.0f, 1.2f);
    SkinedEntity* hero = entity<SkinedEntity>(skinMesh, "ModelSkinned", {0, 1, 0, 1});
    hero->setSkeleton(skeleton.get());
    hero->setMesh(skinMesh);
    hero->setAnimBlender(&pose);
    hero->createRenderable(false, false);
    SkinedEntity* cpuHero = entity<SkinedEntity>(cpuMesh, "ModelStatic", {0, 0, 1, 1});
    cpuHero->setCpuSkinning(true);
    cpuHero->setSkeleton(skeleton.get());
    cpuHero->setMesh(cpuMesh);
    cpuHero->setAnimBlender(&pose);
    cpuHero->createRenderable(false, false);
    for (ModelEntity* e : {crate, static_cast<ModelEntity*>(hero), static_cast<ModelEntity*>(cpuHero)})
        whiteTextures(*e);

    crate->update(&Matrix4::IDENTITY, false, false);
    hero->updateSkinned(&Matrix4::IDENTITY);
    cpuHero->updateSkinned(&Matrix4::IDENTITY);
    renderer->clear(ClearColour{0, 0, 0, 1, 1}, true, true, false);
    for (ModelEntity* e : {crate, static_cast<ModelEntity*>(hero), static_cast<ModelEntity*>(cpuHero)})
        e->render();

    EXPECT_EQ(at(-0.5f, 0.0f), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    // Both skinned squares were moved up by bone 1: from y -0.9..-0.5 to 0.3..0.7.
    EXPECT_EQ(at(0.3f, 0.5f), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(at(0.3f, -0.7f), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(at(0.7f, 0.5f), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(at(0.7f, -0.7f), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

} // namespace
} // namespace ZELK
