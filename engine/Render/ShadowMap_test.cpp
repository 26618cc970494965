#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

#include "FrameTestFixture.h"
#include "LogCaptureSink.h"
#include "Render/ShadowMap.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Scene/CameraMain.h"
#include "Scene/CameraManager.h"
#include "Tessolator/TessManager.h"

namespace ZELK {
namespace {

// A frame with one directional light: a box over a plane, the box queued as a shadow caster.
class ShadowMapTest : public testing::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        root->setEnableRealtimeShadow(1.0f);
        root->setRealtimeShadowTexSizeLevel(2);
        SceneLiveValues& live = SceneManager::liveValues();
        const float light[3] = {0.3f, 1.0f, 0.2f};
        std::copy(light, light + 3, live.mainLightDir);
        camera = scene->getMainCamera();
        camera->setPosition({0.0f, 15.0f, 8.0f});
        camera->setTarget({0.0f, 0.0f, 0.0f});
        camera->update();
        Camera::setActive(camera);
    }

    // A mesh of positions and triangles (each drawn with both windings) with the material.
    Renderable* mesh(Material* material, const std::vector<float>& positions, std::vector<uint16_t> triangles)
    {
        const size_t n = triangles.size();
        for (size_t i = 0; i < n; i += 3)
            for (size_t k : {0, 2, 1})
                triangles.push_back(triangles[i + k]);
        auto q = std::make_unique<Quad>();
        q->vertices.reset(renderer->createVertexBuffer(
            4, Buffer(uint32_t(positions.size() * 4), const_cast<float*>(positions.data()), false)));
        q->indices.reset(
            renderer->createIndexBuffer(4, Buffer(uint32_t(triangles.size() * 2), triangles.data(), false)));
        q->input.reset(renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}}, material->getProgram()));
        q->input->setVertexBuffer(q->vertices.get(), 12, q->indices.get(), uint32_t(triangles.size()));
        q->input->vertexCount = uint32_t(positions.size() / 3);
        q->renderable = std::make_unique<Renderable>();
        q->renderable->renderInput = q->input.get();
        q->renderable->setMaterial(material);
        Renderable* r = q->renderable.get();
        quads.push_back(std::move(q));
        return r;
    }

    Renderable* box(Material* material, Vector3 lo, Vector3 hi)
    {
        std::vector<float> p;
        for (int i = 0; i < 8; ++i)
            for (float v : {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z})
                p.push_back(v);
        return mesh(material, p, {0, 1, 3, 0, 3, 2, 0, 2, 6, 0, 6, 4, 0, 4, 5, 0, 5, 1,
                                  7, 3, 1, 7, 1, 5, 7, 2, 3, 7, 6, 2, 7, 5, 4, 7, 4, 6});
    }

    // A caster's material: its world matrix is what the shadow pass reads.
    Material* casterMaterial()
    {
        Material* m = colourMaterial("caster", {1, 1, 1, 1});
        m->addShaderParam("matWorld", SPT_MAT4, &Matrix4::IDENTITY, 1, 0);
        return m;
    }

    // The plane y = 0 lit by the shadow map, drawn into the host frame buffer.
    void drawReceiver(Texture* depth)
    {
        Material* m = new Material("receiver");
        m->addRef();
        materials.push_back(m);
        ASSERT_TRUE(m->setShaderProgram("ShadowReceiver", false));
        static const float white[4] = {1, 1, 1, 1};
        static const float intensity = 0.75f;
        static const int32_t unit = 1;
        m->beginShaderParams(6);
        m->addShaderParam("matWVP", SPT_MAT4, &camera->getViewProjectionMatrix(), 1, 0);
        m->addShaderParam("matWorld", SPT_MAT4, &Matrix4::IDENTITY, 1, 0);
        m->addShaderParam("lightViewProj", SPT_MAT4, &SceneManager::liveValues().lightSpaceMatrices[0], 1, 0);
        m->addShaderParam("shadowSampler", SPT_SAMPLER, &unit, 1, 0);
        m->addShaderParam("color", SPT_VEC4, white, 1, 0);
        m->addShaderParam("shadowIntensity", SPT_FLOAT, &intensity, 1, 0);
        RasterizerDesc twoSided;
        twoSided.cullMode = RasterizerDesc::CULL_NONE;
        m->setRasterizerState(twoSided);
        m->setTexture(1, depth);
        Renderable* plane = mesh(m, {-10, 0, -10, 10, 0, -10, 10, 0, 10, -10, 0, 10}, {0, 1, 2, 0, 2, 3});
        glBindFramebuffer(GL_FRAMEBUFFER, gl.frameBuffer());
        renderer->setViewport(renderer->getMainViewport());
        renderer->clear(ClearColour{0, 0, 0, 1, 1}, true, true, false);
        plane->render(renderer);
        // The shadow map owns its depth textures.
        m->clearTexture(1);
    }

    // The pixel where the main camera sees a world point.
    std::array<uint8_t, 4> pixelAt(const Vector3& p)
    {
        const Matrix4& m = camera->getViewProjectionMatrix();
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
        const int x = int((clip[0] / clip[3] * 0.5f + 0.5f) * testing::GLTestContext::kWidth);
        const int y = int((clip[1] / clip[3] * 0.5f + 0.5f) * testing::GLTestContext::kHeight);
        return pixel(x, y);
    }

    CameraMain* camera = nullptr;
};

TEST_F(ShadowMapTest, ABoxCastsItsShadowOnAPlaneThroughTheSingleMap)
{
    ShadowMap shadow;
    shadow.updateDepthMapCamera();
    queue("RealShadow")->addRenderable(box(casterMaterial(), {-1, 0, -1}, {1, 2, 1}));
    shadow.render();
    EXPECT_EQ(shadow.getCurrentLevel(), 2u);
    ASSERT_NE(shadow.getDepthTexture(), nullptr);
    EXPECT_EQ(shadow.getDepthTexture(), shadow.getLevelTexture(2));
    EXPECT_EQ(shadow.getDepthFormat(), PF_D16_UNORM_OES);
    EXPECT_EQ(SceneManager::liveValues().shadowMapSizes[2], 512.0f);
    EXPECT_TRUE(queue("RealShadow")->getRenderables().empty());

    drawReceiver(shadow.getDepthTexture());
    const auto lit = pixelAt({6, 0, 5});
    const auto underBox = pixelAt({0, 0, 0});
    // The top of the box throws its shadow away from the light, past the box's own footprint.
    const auto cast = pixelAt({-1.3f, 0, -0.9f});
    EXPECT_EQ(lit[0], 255);
    EXPECT_EQ(underBox[0], 64);
    EXPECT_EQ(cast[0], 64);
}

TEST_F(ShadowMapTest, ShadowsOffLeaveTheQueueEmptyAndTheWhiteTexture)
{
    root->setEnableRealtimeShadow(0.0f);
    ShadowMap shadow;
    queue("RealShadow")->addRenderable(box(casterMaterial(), {-1, 0, -1}, {1, 2, 1}));
    shadow.render();
    EXPECT_TRUE(queue("RealShadow")->getRenderables().empty());
    EXPECT_EQ(shadow.getDepthTexture(), TextureManager::Instance()->getDefaultWhite());
    EXPECT_EQ(shadow.getLevelTexture(2), nullptr);
    // A tiny switch value counts as off for preparing but not for the pass.
    EXPECT_FALSE(ShadowMap::isShadowOn(0.00005f));
    EXPECT_TRUE(ShadowMap::isShadowOn(0.5f));
}

TEST_F(ShadowMapTest, LevelTexturesNobodyElseHoldsAreDroppedWhenTheLevelChanges)
{
    ShadowMap shadow;
    shadow.render();
    Texture* level2 = shadow.getLevelTexture(2);
    ASSERT_NE(level2, nullptr);
    root->setRealtimeShadowTexSizeLevel(3);
    shadow.render();
    EXPECT_EQ(shadow.getLevelTexture(2), nullptr);
    EXPECT_NE(shadow.getLevelTexture(3), nullptr);
    root->setRealtimeShadowTexSizeLevel(2);
    shadow.render();
    EXPECT_NE(shadow.getLevelTexture(2), nullptr);
    EXPECT_EQ(shadow.getLevelTexture(3), nullptr);
}

TEST_F(ShadowMapTest, CascadesSplitTheRangeAndEachLayerHasItsOwnLightCamera)
{
    root->setEnableRealtimeShadowType(3);
    camera->setNearClip(0.1f);
    camera->setFarClip(128.0f);
    camera->update();
    ShadowMap shadow;
    shadow.updateDepthMapCamera();
    queue("RealShadow")->addRenderable(box(casterMaterial(), {-1, 0, -1}, {1, 2, 1}));
    shadow.render();
    const auto& f = shadow.getFrustums();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_FLOAT_EQ(f[0].nearClip, 0.1f);
    for (size_t j = 1; j < 4; ++j) {
        const float t = float(j) / 4.0f;
        const float d = 0.75f * 0.1f * std::pow(1280.0f, t) + 0.25f * (0.1f + t * (128.0f - 0.1f));
        EXPECT_NEAR(f[j].nearClip, d, d * 1e-5f) << j;
        EXPECT_NEAR(f[j - 1].farClip, d * 1.005f, d * 1e-5f) << j;
    }
    EXPECT_FLOAT_EQ(f[3].farClip, 128.0f);
    EXPECT_EQ(shadow.getDepthTexture()->getDepth(), 4u);
    // Every layer is drawn and published with its own fitted matrix.
    for (size_t h = 0; h < 4; ++h)
        EXPECT_EQ(SceneManager::liveValues().lightSpaceMatrices[h], shadow.getCascadeViewProj(h)) << h;
    EXPECT_FALSE(shadow.getCascadeViewProj(0) == shadow.getCascadeViewProj(3));
    EXPECT_GT(shadow.getSplitDepth(3), shadow.getSplitDepth(0));
    EXPECT_TRUE(queue("RealShadow")->getRenderables().empty());
}

TEST_F(ShadowMapTest, DepthCallbacksAreReplacedByNameAndSeeTheDepthMapCamera)
{
    ShadowMap shadow;
    Camera* seen = nullptr;
    int calls = 0;
    shadow.addDepthCallback("PartStaticBatch", [&](Camera*) { ++calls; });
    shadow.addDepthCallback("PartStaticBatch", [&](Camera* c) { seen = c; });
    shadow.removeDepthCallback("absent");
    EXPECT_EQ(shadow.getDepthCallbackCount(), 1u);
    shadow.render();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seen, scene->getDepthMapCamera());
    shadow.removeDepthCallback("PartStaticBatch");
    EXPECT_EQ(shadow.getDepthCallbackCount(), 0u);
}

TEST_F(ShadowMapTest, TheDepthMapCameraFollowsThePlayerAlongTheLight)
{
    ShadowMap shadow;
    shadow.setMainPlayerPos({10, 5, -3});
    shadow.updateDepthMapCamera();
    Camera* dmc = scene->getDepthMapCamera();
    const float length = std::sqrt(0.3f * 0.3f + 1.0f + 0.2f * 0.2f);
    EXPECT_NEAR(dmc->getPosition().x, 10 + 0.3f / length * 30.0f, 1e-4f);
    EXPECT_NEAR(dmc->getPosition().y, 5 + 1.0f / length * 30.0f, 1e-4f);
    EXPECT_FLOAT_EQ(dmc->getFarClip(), 60.0f);
}

} // namespace
} // namespace ZELK
