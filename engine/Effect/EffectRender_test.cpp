#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectRenderable.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Render/Texture.h"
#include "Scene/Camera.h"
#include "Scene/SceneNode.h"
#include "testing/FrameTestFixture.h"

namespace ZELK {
namespace {

class EffectRenderTest : public testing::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        manager = EffectSystemManager::create();
        manager->initRenderResources();
    }

    void TearDown() override
    {
        EffectSystemManager::destroy();
        FrameTest::TearDown();
    }

    // A white texel; the texture manager keeps and frees it.
    Texture* whiteTexture()
    {
        const std::array<uint8_t, 4> white = {255, 255, 255, 255};
        return renderer->createTexture2D(PF_RGBA8_UNORM, 0x24, 1, 1, 1,
                                         Buffer(4, const_cast<uint8_t*>(white.data()), false));
    }

    // Clears the frame, lets the effect write its quads and draws them; answers the frame's bytes.
    std::vector<uint8_t> drawFrame(EffectSystem& effect)
    {
        renderer->clear(ClearColour{0, 0, 0, 1}, true, true, false);
        effect.updateRenderQueue();
        // World x and y + z to the screen, so particles flying along z climb the frame.
        Matrix4 m;
        m[0][0] = m[1][1] = m[2][1] = 0.5f;
        m[2][2] = 0;
        manager->renderEffects(false, &m, false);
        std::vector<uint8_t> all;
        renderer->readPixels(0, 0, testing::GLTestContext::kWidth, testing::GLTestContext::kHeight, all);
        return all;
    }

    EffectSystemManager* manager = nullptr;
};

TEST_F(EffectRenderTest, ParticlesDrawIntoTheFrameAndMoveBetweenTwoTimes)
{
    EffectSystem effect("fx", false, false);
    auto* layer = static_cast<EffectLayerParticles*>(EffectSystemManager::createLayer(ELT_PARTICLES_POINT));
    layer->setMaterial(EffectSystemManager::createMaterial());
    layer->getMaterial()->mTexture = whiteTexture();
    layer->addKeyFrame(EffectSystemManager::createKeyFrame());
    layer->mParticleWidth = layer->mParticleHeight = 0.5f;
    layer->mMinSpeed = layer->mMaxSpeed = 2.0f;
    layer->mQuota = 1;
    effect.addLayer(layer);
    SceneNode node;
    Camera camera(0, false);
    Camera* cameraSlot = &camera;
    effect.setParentSceneNode(&node);
    effect.setCurrentCamera(&cameraSlot);
    effect.prepare(true);
    effect.start();

    effect.update(16);
    effect.update(16);
    const std::vector<uint8_t> early = drawFrame(effect);
    const size_t centre = (size_t(testing::GLTestContext::kHeight / 2) * testing::GLTestContext::kWidth +
                           testing::GLTestContext::kWidth / 2) *
                          4;
    EXPECT_GT(early[centre], 200) << "the particle covers the middle of the frame";
    effect.update(300);
    const std::vector<uint8_t> later = drawFrame(effect);
    EXPECT_NE(early, later);
    EXPECT_LT(later[centre], 50) << "the particle has flown up out of the middle";
    EXPECT_EQ(manager->buildDrawList().size(), 0u) << "renderables go back to their pools after the pass";

    // The render queue "Effect" runs the same pass with the current camera's matrix.
    camera.setPosition(Vector3(0, 0, 5));
    camera.setDirection(Vector3(0, 0, -1));
    camera.update();
    Camera::setActive(&camera);
    renderer->clear(ClearColour{0, 0, 0, 1}, true, true, false);
    effect.updateRenderQueue();
    ASSERT_NE(queue("Effect")->getBeginListener(), nullptr);
    ASSERT_EQ(manager->buildDrawList().size(), 1u);
    queue("Effect")->renderQueue(false);
    ASSERT_EQ(manager->buildDrawList().size(), 0u);
    EXPECT_GT(pixel(testing::GLTestContext::kWidth / 2, testing::GLTestContext::kHeight / 2)[0], 200);
    Camera::setActive(nullptr);
}

TEST_F(EffectRenderTest, LayersOfOneMaterialShareARenderableUntilItIsFull)
{
    EffectMaterial material;
    EffectRenderable* a = manager->getRenderable(nullptr, 0, 0, &material, 2000, 3000, false);
    ASSERT_NE(a, nullptr);
    uint32_t base;
    EffectVertexFmt* v;
    uint16_t* i;
    ASSERT_TRUE(a->getLockPtr(2000, 3000, base, v, i));
    EXPECT_EQ(manager->getRenderable(nullptr, 0, 0, &material, 48, 72, false), a);
    EffectRenderable* b = manager->getRenderable(nullptr, 0, 0, &material, 49, 72, false);
    EXPECT_NE(b, a);
    EXPECT_NE(manager->getRenderable(nullptr, 1, 0, &material, 4, 6, false), a);
    manager->recycleRenderables();
}

TEST_F(EffectRenderTest, SingleQuadsMergeByMaterialFarToNear)
{
    EffectMaterial material;
    // Distances 9 (group 0), 5 (group 1), 3 and 1 (group 0): three runs, the last of two quads.
    const struct
    {
        uint32_t group;
        float distance, x;
    } quads[] = {{0, 9, 1}, {0, 3, 3}, {1, 5, 2}, {0, 1, 4}};
    for (const auto& q : quads) {
        EffectRenderable* r = manager->getRenderable(nullptr, q.group, 0, &material, 4, 6, true);
        ASSERT_NE(r, nullptr);
        uint32_t base;
        EffectVertexFmt* v;
        uint16_t* i;
        ASSERT_TRUE(r->getLockPtr(4, 6, base, v, i));
        for (int k = 0; k < 4; ++k)
            v[k] = {q.x, 0, 0, 0, 0, 0};
        r->mSortDistance = q.distance;
    }
    const auto list = manager->buildDrawList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[0]->getVertices()[0].x, 1);
    EXPECT_FLOAT_EQ(list[1]->getVertices()[0].x, 2);
    ASSERT_EQ(list[2]->m_VertexNum, 8u);
    EXPECT_FLOAT_EQ(list[2]->getVertices()[4].x, 4);
    EXPECT_EQ(list[2]->getIndices()[6], 4);
    manager->recycleRenderables();
    EXPECT_TRUE(manager->buildDrawList().empty());

    // A run longer than a single-quad renderable holds goes into a new batch of its own size.
    for (int k = 0; k < 50; ++k) {
        EffectRenderable* r = manager->getRenderable(nullptr, 0, 0, &material, 4, 6, true);
        uint32_t base;
        EffectVertexFmt* v;
        uint16_t* i;
        ASSERT_TRUE(r->getLockPtr(4, 6, base, v, i));
    }
    const auto batch = manager->buildDrawList();
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch[0]->m_VertexNum, 200u);
    EXPECT_EQ(batch[0]->m_IndexNum, 300u);
    manager->recycleRenderables();
}

} // namespace
} // namespace ZELK
