#include "Tessolator/TessCloudObjects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Scene/SceneNode.h"
#include "TessFrameTest.h"
#include "Tessolator/TessManager.h"

namespace ZELK {
namespace {

class TessCloudObjectsTest : public testing::TessFrameTest
{
protected:
    SceneNode node;
};

TEST_F(TessCloudObjectsTest, CloudsSplitIntoSubsetsOfTheQuadBufferAndDrawOncePerSubset)
{
    TessObject_Cloud* cloud = tess->createCloud();
    EXPECT_TRUE(cloud->alphaBlend);
    EXPECT_TRUE(cloud->depthTest);
    cloud->setSceneNode(&node);
    for (int build = 0; build < 2; ++build) {
        cloud->beginPolygon();
        for (uint32_t i = 0; i < 4097; ++i) {
            cloud->addQuad({float(i), 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
            cloud->setQuadColors(i, i, i, i);
        }
        cloud->endPolygon();
        const auto& subsets = cloud->getSubsets();
        ASSERT_EQ(subsets.size(), 3u) << "a rebuild keeps the subsets";
        EXPECT_EQ(subsets[0].quadCount, 2048u);
        EXPECT_EQ(subsets[1].quadCount, 2048u);
        EXPECT_EQ(subsets[2].quadCount, 1u);
        // The last quad sits first in the third subset, its colour in word 3.
        EXPECT_FLOAT_EQ(subsets[2].data[0], 4096.0f);
        uint32_t colour = 0;
        std::memcpy(&colour, &subsets[2].data[3], 4);
        EXPECT_EQ(colour, 4096u);
        EXPECT_EQ(drawsOf([&] { cloud->render(); }), 3);
    }
    node.setVisible(false);
    EXPECT_EQ(drawsOf([&] { cloud->render(); }), 0);
}

TEST_F(TessCloudObjectsTest, AGlowIsAFanOfItsVertices)
{
    TessObject_Glow* glow = tess->createGlow();
    glow->setSceneNode(&node);
    glow->beginPolygon();
    for (int i = 0; i < 600; ++i)
        glow->addVertex(float(i), 0, 0, 0xFFFFFFFFu);
    EXPECT_EQ(glow->getVertexCount(), TessObject_Glow::kMaxVertices) << "vertices past the room are dropped";
    glow->endPolygon();
    glow->beginPolygon();
    for (int i = 0; i < 10; ++i)
        glow->addVertex(float(i), 0, 0, 0xFFFFFFFFu);
    glow->endPolygon();
    EXPECT_EQ(glow->getVertexCount(), 0u);
    ASSERT_NE(glow->getRenderInput(), nullptr);
    EXPECT_EQ(glow->getRenderInput()->vertexCount, 10u);
    EXPECT_EQ(drawsOf([&] { glow->render(); }), 1);
}

TEST_F(TessCloudObjectsTest, AVolumetricLayerMovesOnlyItsTopCorners)
{
    TessObject_VolumetricCloud* layer = tess->createVolumetricCloud();
    ASSERT_NE(layer->getCloudMaterial(), nullptr);
    layer->beginPolygon();
    layer->setLayerHeight(50, true);
    layer->endPolygon();
    ASSERT_EQ(layer->quadCount, 6u);
    std::vector<float> before(layer->vertexWords(), layer->vertexWords() + 6 * 12);
    layer->setLayerHeight(50.000001f, false);
    EXPECT_EQ(std::vector<float>(layer->vertexWords(), layer->vertexWords() + 6 * 12), before);
    EXPECT_FLOAT_EQ(layer->layerHeight, 50.000001f);

    layer->setLayerHeight(80, false);
    for (size_t i = 0; i < before.size(); ++i) {
        // Every y at the top moves to 80; every other word stays.
        const bool topY = i % 3 == 1 && before[i] == 50.0f;
        EXPECT_FLOAT_EQ(layer->vertexWords()[i], topY ? 80.0f : before[i]) << i;
    }
    EXPECT_EQ(tess->getAfterObjects().back(), layer);
}

TEST_F(TessCloudObjectsTest, APoisonCircleShrinksTowardsItsTargetOnlyWhileActive)
{
    TessObject_PoisonCircle* circle = tess->createPoisonCircle();
    EXPECT_EQ(circle->material()->getBlendState()->getDesc().dstBlend, BlendDesc::BF_INV_SRC_ALPHA);
    const float start[4] = {-100, -100, 100, 100}, target[4] = {-10, -10, 10, 10};
    std::copy(start, start + 4, circle->startZone);
    std::copy(target, target + 4, circle->targetZone);
    circle->update(0.1f, 1000);
    EXPECT_EQ(circle->quadCount, 0u) << "inactive";
    circle->active = true;
    circle->update(0.1f, 1000);
    EXPECT_EQ(circle->quadCount, 0u) << "no speed";

    circle->shrinkSpeed = 10;
    circle->update(0.0f, 1000); // the first active call only starts the clock
    EXPECT_EQ(circle->startTime, 1000u);
    EXPECT_EQ(circle->quadCount, 0u);
    circle->update(0.0f, 6000);
    const float afterFive[4][2] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(circle->corners[k][0], afterFive[k][0]) << k;
        EXPECT_FLOAT_EQ(circle->corners[k][1], afterFive[k][1]) << k;
    }
    ASSERT_NE(circle->getRenderInput(), nullptr);
    EXPECT_EQ(circle->getRenderInput()->vertexCount, 16u);
    circle->update(0.5f, 21000);
    EXPECT_FLOAT_EQ(circle->scrollTime, 0.5f);
    EXPECT_FLOAT_EQ(circle->corners[2][0], 10.0f);
    EXPECT_FLOAT_EQ(circle->corners[0][1], -10.0f);
}

} // namespace
} // namespace ZELK
