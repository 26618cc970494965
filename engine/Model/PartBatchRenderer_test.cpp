#include "Model/PartBatchRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "FrameTestFixture.h"
#include "GLCallHook.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Render/ShadowMap.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneNode.h"
#include "Util/WorldConfig.h"

namespace ZELK {
namespace {

using testing::FrameTest;

class PartBatchTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parts = PartBatchRenderer::create();
        ASSERT_TRUE(parts->initialize());
    }
    void TearDown() override
    {
        PartBatchRenderer::destroy();
        WorldConfig::openPartInstance = true;
        nodes.clear();
        FrameTest::TearDown();
    }

    // A part placed by its own scene node, drawn instanced from the shape's mesh.
    Renderable* instancedPart(uint32_t shape, std::array<float, 4> colour, const Vector3& at, float size)
    {
        Renderable* r = part(shape, {1, 1, 1, 1}, -1, 1);
        std::memcpy(r->getMaterial()->kind.tint, colour.data(), sizeof(float) * 4);
        nodes.push_back(std::make_unique<SceneNode>());
        nodes.back()->setLocalPosition(at);
        nodes.back()->setLocalScaling(Vector3(size, size, size));
        r->sceneNode = nodes.back().get();
        return r;
    }

    // The instanced mesh: a unit quad facing +z around the origin.
    void registerInstancedQuad(uint32_t shape)
    {
        parts->registerInstanceShapeMesh(
            shape, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}},
            {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, {}, {0, 2, 1, 0, 3, 2});
    }

    // A part of the shape whose own geometry is the clip-space rectangle given.
    Renderable* part(uint32_t shape, std::array<float, 4> colour, float x0, float x1)
    {
        Material* m = colourMaterial("part" + std::to_string(materials.size()), colour);
        EXPECT_TRUE(m->setShaderProgram("StaticMeshForPartTransparent", false));
        Renderable* r = quad(m, x0, -1, x1, 1);
        r->renderKind = Renderable::RK_PART_MODEL;
        r->renderInput->partShapeIndex = shape;
        return r;
    }

    // The shape mesh: the left half of clip space.
    void registerLeftHalf(uint32_t shape)
    {
        parts->registerShapeMesh(shape, {{-1, -1, 0}, {0, -1, 0}, {0, 1, 0}, {-1, 1, 0}}, {}, {},
                                 {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {0, 2, 1, 0, 3, 2}, {});
    }

    PartBatchRenderer* parts = nullptr;
    std::vector<std::unique_ptr<SceneNode>> nodes;
};

TEST_F(PartBatchTest, ListsPerKindAndShape)
{
    Renderable* a = part(0, {1, 0, 0, 1}, -1, 1);
    Renderable* b = part(3, {1, 0, 0, 1}, -1, 1);
    Renderable* batch = part(3, {1, 0, 0, 1}, -1, 1);
    batch->renderKind = Renderable::RK_STATIC_BATCH;
    EXPECT_EQ(parts->getBatchLists(PartBatchRenderer::PK_OPAQUE).size(), 8u) << "shapes 0..7 start empty";
    ASSERT_TRUE(parts->preRender(PartBatchRenderer::PK_ALPHA_TEST));
    EXPECT_FALSE(parts->render(PartBatchRenderer::PK_ALPHA_TEST)) << "nothing collected";
    EXPECT_FALSE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, batch));
    EXPECT_TRUE(parts->getBatchLists(PartBatchRenderer::PK_ALPHA_TEST).empty()) << "no list for a refusal";
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, a));
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_ALPHA_TEST, b));
    EXPECT_TRUE(parts->addRenderable(PartBatchRenderer::PK_TRANSPARENT, b));
    const auto& lists = parts->getBatchLists(PartBatchRenderer::PK_ALPHA_TEST);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists.at(0).front().renderable, a);
    EXPECT_EQ(lists.at(3).front().renderable, b);
    EXPECT_EQ(parts->getBatchLists(PartBatchRenderer::PK_TRANSPARENT).at(3).size(), 1u);
    EXPECT_EQ(PartBatchRenderer::kindOfQueue("PartModel_Transparent"), PartBatchRenderer::PK_TRANSPARENT);
    EXPECT_EQ(PartBatchRenderer::kindOfQueue("Scene"), -1);
}

TEST_F(PartBatchTest, ShapeMeshesAreRegisteredThenUploadedOnce)
{
    parts->uploadShapeMesh(2, {}, {}, {});
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_NONE) << "upload before register";
    registerLeftHalf(2);
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_REGISTERED);
    parts->registerShapeMesh(2, {{5, 5, 5}}, {}, {}, {}, {0}, {});
    ASSERT_EQ(parts->getShapeVertices(2)->size(), 4u * PartBatchRenderer::kVertexFloats) << "the first wins";
    parts->uploadShapeMesh(2, {{0, 0, 1}}, {{0.5f, 2.0f}}, {{7, 8}});
    EXPECT_EQ(parts->getShapeMeshState(2), PartBatchRenderer::MS_UPLOADED);
    const std::vector<float>& v = *parts->getShapeVertices(2);
    EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + 14),
              (std::vector<float>{-1, -1, 0, 0, 0, 1, 0.5f, 2, 0, 7, 8, 2, 4, 6}))
        << "blend values scaled by the second texture coordinate";
    parts->uploadShapeMesh(2, {{9, 9, 9}}, {}, {});
    EXPECT_EQ((*parts->getShapeVertices(2))[3], 0.0f) << "a second upload changes nothing";
}

TEST_F(PartBatchTest, PartsOfAnUploadedShapeDrawFromTheSharedMesh)
{
    WorldConfig::openPartInstance = false;
    registerLeftHalf(0);
    parts->uploadShapeMesh(0, {}, {}, {});
    // Their own geometry is the right half; the shared shape mesh covers the left half.
    queue("PartModel")->addRenderable(part(0, {0, 1, 0, 1}, 0.2f, 1));
    // Shape 6 never uses shared buffers: it draws its own geometry.
    queue("PartModel")->addRenderable(part(6, {0, 0, 1, 1}, 0.5f, 1));
    ASSERT_TRUE(renderer->renderScene());
    const auto left = pixel(10, 32), right = pixel(40, 32), farRight = pixel(60, 32);
    EXPECT_EQ(left[1], 255) << "the shared mesh";
    EXPECT_NE(right[1], 255) << "not the part's own geometry";
    EXPECT_EQ(farRight[2], 255) << "shape 6 draws with its own render input";
    EXPECT_TRUE(queue("PartModel")->getRenderables().empty());
}

TEST_F(PartBatchTest, TheSharedMeshIsBoundOncePerShape)
{
    WorldConfig::openPartInstance = false;
    registerLeftHalf(0);
    parts->uploadShapeMesh(0, {}, {}, {});
    for (int i = 0; i < 20; ++i)
        queue("PartModel")->addRenderable(part(0, {0, 1, 0, 1}, 0.2f, 1));
    renderer->setRendering(true);
    testing::GLCallLog log;
    parts->preRender(PartBatchRenderer::PK_OPAQUE);
    for (Renderable* r : queue("PartModel")->getRenderables())
        parts->addRenderable(PartBatchRenderer::PK_OPAQUE, r);
    ASSERT_TRUE(parts->render(PartBatchRenderer::PK_OPAQUE));
    renderer->setRendering(false);
    EXPECT_EQ(log.count("glDrawElements"), 20u);
    EXPECT_EQ(log.count("glVertexAttribPointer"), 1u) << "one layout set-up for the shape: " << log.text();
    EXPECT_EQ(log.count("glBindBuffer"), 4u) << "bound once, unbound once";
}

TEST_F(PartBatchTest, InstanceRecordsCarryMatrixScaleLayerAndClampedColour)
{
    Renderable* r = instancedPart(0, {1.5f, -0.2f, 0.5f, std::numeric_limits<float>::quiet_NaN()},
                                  Vector3(1, 2, 3), 2.0f);
    r->sceneNode->setCustomScale(4, 5, 6);
    uint8_t record[PartBatchRenderer::kInstanceRecordBytes] = {};
    PartBatchRenderer::writeInstanceRecord(record, *r);
    float floats[20];
    std::memcpy(floats, record, sizeof floats);
    EXPECT_EQ(floats[0], 2.0f);
    EXPECT_EQ(floats[5], 2.0f);
    EXPECT_EQ((std::vector<float>(floats + 12, floats + 20)), (std::vector<float>{1, 2, 3, 1, 4, 5, 6, -1}))
        << "translation row, texture scale, no material layer";
    EXPECT_EQ((std::vector<int>(record + 80, record + 84)), (std::vector<int>{255, 0, 128, 0}));
    r->getMaterial()->kind.index = 7;
    PartBatchRenderer::writeInstanceRecord(record, *r);
    std::memcpy(floats, record, sizeof floats);
    EXPECT_EQ(floats[19], 7.0f);
}

TEST_F(PartBatchTest, OpaquePartsDrawInstancedInChunksOf500)
{
    registerInstancedQuad(0);
    struct Case
    {
        int parts;
        size_t draws;
        uint32_t lastCount;
    };
    for (const Case& c : {Case{1000, 2, 500}, Case{501, 2, 1}, Case{3, 1, 3}}) {
        parts->preRender(PartBatchRenderer::PK_OPAQUE);
        for (int i = 0; i < c.parts; ++i)
            parts->addRenderable(PartBatchRenderer::PK_OPAQUE, instancedPart(0, {1, 0, 0, 1}, Vector3(), 1));
        testing::GLCallLog log;
        ASSERT_TRUE(parts->render(PartBatchRenderer::PK_OPAQUE));
        EXPECT_EQ(log.count("glDrawElementsInstanced"), c.draws) << c.parts << " parts";
        EXPECT_EQ(log.count("glDrawElements"), 0u);
        EXPECT_EQ(parts->getInstanceBufferCount(), 2u) << "the pool grows to the most draws of one pass";
        EXPECT_EQ(parts->getInstanceMaterial()->getName(), PartBatchRenderer::kInstanceMaterialName);
    }
    parts->preRender(PartBatchRenderer::PK_TRANSPARENT);
    parts->addRenderable(PartBatchRenderer::PK_TRANSPARENT, instancedPart(0, {1, 0, 0, 1}, Vector3(), 1));
    testing::GLCallLog log;
    parts->render(PartBatchRenderer::PK_TRANSPARENT);
    EXPECT_EQ(log.count("glDrawElementsInstanced"), 0u) << "only the opaque kind draws instanced";
}

TEST_F(PartBatchTest, InstancedPartsShowWhereTheirNodesPutThemInTheirColours)
{
    registerInstancedQuad(0);
    SceneLiveValues& live = SceneManager::liveValues();
    const SceneLiveValues saved = live;
    // Lit by a white ambient alone, a part shows its own colour.
    std::memcpy(live.ambientColor, std::array<float, 4>{1, 1, 1, 1}.data(), sizeof live.ambientColor);
    live.ambientStrength = 1;
    std::memset(live.mainLightColor, 0, sizeof live.mainLightColor);
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition(Vector3(0, 0, 10));
    camera->setDirection(Vector3(0, 0, -1));
    camera->setUp(Vector3(0, 1, 0));
    camera->update();
    queue("PartModel")->addRenderable(instancedPart(0, {1, 0, 0, 1}, Vector3(-2, 0, 0), 2));
    queue("PartModel")->addRenderable(instancedPart(0, {0, 1, 0, 1}, Vector3(2, 0, 0), 2));
    ASSERT_TRUE(renderer->renderScene());
    live = saved;
    const auto left = pixel(32 - 12, 32), right = pixel(32 + 12, 32), middle = pixel(32, 32);
    EXPECT_EQ(left[0], 255) << int(left[1]);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[1], 255) << int(right[0]);
    EXPECT_EQ(right[0], 0);
    EXPECT_NE(middle[0], 255) << "nothing between the parts";
}

TEST_F(PartBatchTest, TheShadowTypePicksOneShadowDefineOfTheInstanceProgram)
{
    Material* material = parts->createInstanceMaterial(0);
    EXPECT_EQ(material->getProgram()->getName(), "PartInstanceLowES3");
    material->release();
    registerInstancedQuad(0);
    parts->preRender(PartBatchRenderer::PK_OPAQUE);
    parts->addRenderable(PartBatchRenderer::PK_OPAQUE, instancedPart(0, {1, 0, 0, 1}, Vector3(), 1));
    parts->render(PartBatchRenderer::PK_OPAQUE);
    ShaderProgram* program = parts->getInstanceMaterial()->getProgram();
    const auto macros = [&] { return program->getShader(ST_VERTEX)->getMacros(); };
    root->setEnableRealtimeShadowType(2);
    EXPECT_EQ(macros(), (std::map<std::string, int32_t>{{"USE_SHADOW_PCF_POISSON", -1}}));
    root->setEnableRealtimeShadowType(3);
    EXPECT_EQ(macros(), (std::map<std::string, int32_t>{{"USE_SHADOW_CSM", -1}}));
    parts->onShadowMapTypeChanged(0);
    EXPECT_TRUE(macros().empty()) << "type 0 only removes the defines";
}

TEST_F(PartBatchTest, ARestartedRendererHearsShadowTypeChangesAndTheOldOneIsForgotten)
{
    PartBatchRenderer::destroy();
    // Under the sanitizers a listener left behind by the destroyed renderer fails here.
    root->setEnableRealtimeShadowType(1);
    parts = PartBatchRenderer::create();
    parts->initialize();
    registerInstancedQuad(0);
    parts->preRender(PartBatchRenderer::PK_OPAQUE);
    parts->addRenderable(PartBatchRenderer::PK_OPAQUE, instancedPart(0, {1, 0, 0, 1}, Vector3(), 1));
    parts->render(PartBatchRenderer::PK_OPAQUE);
    root->setEnableRealtimeShadowType(3);
    EXPECT_EQ(
        parts->getInstanceMaterial()->getProgram()->getShader(ST_VERTEX)->getMacros().count("USE_SHADOW_CSM"),
        1u);
}

TEST_F(PartBatchTest, InstanceUniformsFollowTheSceneValuesTheyBorrow)
{
    Material* low = parts->createInstanceMaterial(0);
    EXPECT_EQ(low->getShaderParamCount(), 9u);
    EXPECT_FALSE(low->hasShaderParam("pointLights[0].color")) << "the reduced set has no point lights";
    low->release();
    root->render.enableNewLighting = 1;
    Material* full = parts->createInstanceMaterial(1);
    root->render.enableNewLighting = 0;
    EXPECT_EQ(full->getProgram()->getName(), "PartInstanceES3");
    EXPECT_EQ(full->getShaderParamCount(), 71u);
    const float* colour = static_cast<const float*>(full->getShaderParam("pointLights[2].color").value);
    scene->getLights().setPointLightColor(2, Vector4(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ((std::vector<float>(colour, colour + 3)), (std::vector<float>{0.25f, 0.5f, 0.75f}));
    const auto unit = [&](const char* name) {
        return *static_cast<const int32_t*>(full->getShaderParam(name).value);
    };
    EXPECT_EQ(unit("texSamplerMapArray"), 1);
    EXPECT_EQ(unit("texSampler_depthmap"), 1);
    EXPECT_EQ(unit("uMaterialLayerTexture"), 0);
    full->release();
}

TEST_F(PartBatchTest, TheInstancedPassSamplesTheSceneShadowMapOnUnitOne)
{
    root->setEnableRealtimeShadow(1.0f);
    registerInstancedQuad(0);
    queue("PartModel")->addRenderable(instancedPart(0, {1, 0, 0, 1}, Vector3(), 1));
    ASSERT_TRUE(renderer->renderScene());
    root->setEnableRealtimeShadow(0.0f);
    Texture* depth = parts->getInstanceMaterial()->getTexture(1);
    ASSERT_NE(depth, nullptr) << "the shadow map drew its depth pass this frame";
    EXPECT_EQ(depth, scene->getShadowMap()->getLevelTexture(root->getRealtimeShadowTexSizeLevel()));
}

} // namespace
} // namespace ZELK
