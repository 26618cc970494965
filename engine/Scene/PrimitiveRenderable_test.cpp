#include "Scene/PrimitiveRenderable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FrameTestFixture.h"
#include "Render/Texture.h"
#include "Scene/CameraMain.h"
#include "Scene/PrimitiveShapes.h"

namespace ZELK {
namespace {

using testing::FrameTest;

TEST(PrimitiveShapes, RopesHangTautVerticalOrAsACatenaryThroughBothEnds)
{
    PrimitiveShapeState state;
    // Taut: the length is no more than the distance between the ends.
    solveRope(state, Vector3(3, 0, 4), 5);
    EXPECT_EQ(state.catenaryParameter, 0.0f);
    EXPECT_TRUE(state.sinhTable.empty()) << "a taut rope needs no table";
    EXPECT_FLOAT_EQ(ropeHeight(state, 0.5f), 0.0f);
    const Vector3 straight = ropeTangent(state, 0.3f);
    EXPECT_NEAR(straight.z, 1.0f, 1e-6f);

    // Vertical: down to (L - v) / 2 below the start, then back up to the end.
    solveRope(state, Vector3(0, -2, 0), 4);
    EXPECT_EQ(state.catenaryParameter, 0.0f);
    EXPECT_FLOAT_EQ(ropeHeight(state, 0.75f), -3.0f);
    EXPECT_FLOAT_EQ(ropeHeight(state, 1.0f), -2.0f);
    EXPECT_FLOAT_EQ(ropeHeight(state, 0.5f), -2.0f);

    // Slack between two points: the catenary meets both ends and sags between them.
    solveRope(state, Vector3(4, 1, 0), 6);
    ASSERT_NE(state.catenaryParameter, 0.0f);
    EXPECT_EQ(state.sinhTable.size(), 175u);
    EXPECT_NEAR(state.sinhTable[0], std::sinh(0.04) / 0.04, 1e-6);
    EXPECT_NEAR(ropeHeight(state, 0.0f), 0.0f, 2e-3f);
    EXPECT_NEAR(ropeHeight(state, 1.0f), 1.0f, 2e-3f);
    EXPECT_LT(ropeHeight(state, 0.4f), -0.5f);
    // The table is built once and kept for later ropes.
    const float* table = state.sinhTable.data();
    solveRope(state, Vector3(0, 0, 2), 3);
    EXPECT_EQ(state.sinhTable.data(), table);
    EXPECT_NE(state.catenaryParameter, 0.0f);
}

class PrimitiveTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        groups->addResourceLocation(String(MW_SOURCE_DIR "/data/"), "Media/Textures", "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
    }
    void TearDown() override
    {
        made.clear();
        FrameTest::TearDown();
    }

    PrimitiveRenderable* make(int32_t kind)
    {
        made.emplace_back(createPrimitive(state, kind));
        return made.back().get();
    }

    PrimitiveShapeState state;
    std::vector<std::unique_ptr<PrimitiveRenderable>> made;
};

TEST_F(PrimitiveTest, KindsChooseQueueDepthTestVertexFormatAndTexture)
{
    PrimitiveRenderable* force = make(PrimitiveRenderable::PK_FORCE);
    ASSERT_NE(force, nullptr);
    EXPECT_EQ(force->renderQueue, queue("Edge"));
    EXPECT_FALSE(force->getMaterial()->getDepthState()->getDesc().depthEnable);
    EXPECT_EQ(force->renderInput->vertexStride, 24u);
    EXPECT_EQ(force->vertexBuffer->getSize(), 152u * 24) << "cone, its base, shaft and bottom disc";
    EXPECT_EQ(force->indexBuffer->getSize(), 360u * 2);
    EXPECT_EQ(force->getMaterial()->getProgram()->getName(), "Primitive");

    PrimitiveRenderable* torque = make(PrimitiveRenderable::PK_TORQUE);
    EXPECT_EQ(torque->vertexBuffer->getSize(), (152u + 262u) * 24) << "the arrow and the 270 degree arc";
    EXPECT_LE(torque->vertexBuffer->getSize() / 24, 512u);
    EXPECT_LE(torque->indexBuffer->getSize() / 2, 2048u);

    PrimitiveRenderable* cylinder = make(PrimitiveRenderable::PK_CYLINDER);
    EXPECT_EQ(cylinder->renderQueue, queue("Scene"));
    EXPECT_TRUE(cylinder->getMaterial()->getDepthState()->getDesc().depthEnable);
    EXPECT_TRUE(cylinder->textured);
    EXPECT_EQ(cylinder->vertexBuffer, nullptr) << "built when the constraint gives its size";
    ASSERT_NE(cylinder->getMaterial()->getTexture(0), nullptr);
    EXPECT_EQ(cylinder->getMaterial()->getTexture(0)->getName(), PrimitiveRenderable::kTexture);
    EXPECT_EQ(cylinder->getMaterial()->getProgram()->getName(), "PrimitiveTexture");
    buildCylinder(state, cylinder, 0.1f, 2.0f);
    EXPECT_EQ(cylinder->renderInput->vertexStride, 32u);
    EXPECT_EQ(cylinder->renderInput->vertexCount, 54u);

    PrimitiveRenderable* sphere = make(PrimitiveRenderable::PK_SPHERE);
    EXPECT_FALSE(sphere->textured);
    EXPECT_EQ(sphere->vertexBuffer->getSize(), (2u + 15 * 25) * 24);
}

TEST_F(PrimitiveTest, SpringsAndRopesHaveTheirRingCounts)
{
    PrimitiveRenderable* spring = make(PrimitiveRenderable::PK_SPRING);
    buildSpring(state, spring, 0.5f, 0.05f, 2.5f, 2.0f);
    EXPECT_EQ(spring->vertexBuffer->getSize(), (17u * 91 + 36) * 32) << "90 segments for 2.5 turns";
    EXPECT_EQ(spring->indexBuffer->getSize(), (96u + 90 * 16 * 6) * 2);
    // No segments at all would divide by zero: such a spring keeps what it had.
    buildSpring(state, spring, 0.5f, 0.05f, 0.0f, 2.0f);
    buildSpring(state, spring, 0.5f, 0.05f, std::nanf(""), 2.0f);
    EXPECT_EQ(spring->vertexBuffer->getSize(), (17u * 91 + 36) * 32);

    PrimitiveRenderable* rope = make(PrimitiveRenderable::PK_ROPE);
    buildRope(state, rope, 0.03f, 6.0f, Vector3(4, 1, 0));
    EXPECT_EQ(rope->vertexCount, 691u);
    EXPECT_EQ(rope->indexBuffer->getSize(), 3672u * 2);
}

TEST_F(PrimitiveTest, PlacingTurnsTheAxisAndQueuesTheShape)
{
    PrimitiveRenderable* rope = make(PrimitiveRenderable::PK_ROPE);
    place(state, rope, Vector3(1, 2, 3), Vector3(1, 0, 0));
    EXPECT_TRUE(queue("Scene")->getRenderables().empty()) << "without geometry a rope is left alone";
    buildRope(state, rope, 0.03f, 6.0f, Vector3(4, 1, 0));
    place(state, rope, Vector3(1, 2, 3), Vector3(1, 5, 0));
    // Ropes turn about the vertical only: +z goes to +x.
    EXPECT_NEAR(rope->worldMatrix.m[2][0], 1.0f, 1e-5f);
    EXPECT_NEAR(rope->worldMatrix.m[2][1], 0.0f, 1e-5f);
    EXPECT_EQ(rope->worldMatrix.m[3][1], 2.0f);
    EXPECT_FALSE(queue("Scene")->getRenderables().empty());
    EXPECT_EQ(rope->getMaterial()->getShaderParamCount(), 9u);

    PrimitiveRenderable* force = make(PrimitiveRenderable::PK_FORCE);
    place(state, force, Vector3(0, 0, 0), Vector3(0, 5, 0));
    EXPECT_NEAR(force->worldMatrix.m[2][1], 1.0f, 1e-5f) << "other kinds follow the direction fully";
    EXPECT_EQ(force->getMaterial()->getShaderParamCount(), 8u);
    setPrimitiveScale(state, force, 3.0f);
    EXPECT_EQ(force->scale, 3.0f);
    setPrimitiveScale(state, nullptr, 3.0f);
}

TEST_F(PrimitiveTest, ASphereDrawsLitInTheSceneWhereTheCameraLooks)
{
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition(Vector3(0, 0, 6));
    camera->setDirection(Vector3(0, 0, -1));
    camera->setUp(Vector3(0, 1, 0));
    PrimitiveRenderable* sphere = make(PrimitiveRenderable::PK_SPHERE);
    sphere->objectColor = Vector3(1, 0, 0);
    scene->update(16.0f);
    place(state, sphere, Vector3(0, 0, 0), Vector3(0, 0, 1));
    ASSERT_TRUE(renderer->renderScene());
    const auto centre = pixel(testing::GLTestContext::kWidth / 2, testing::GLTestContext::kHeight / 2);
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    const auto corner = pixel(1, 1);
    EXPECT_FALSE(corner[0] > 100 && corner[1] < 60) << "the sphere stays in the middle";
}

} // namespace
} // namespace ZELK
