#include "Scene/QueryObject.h"

#include <gtest/gtest.h>

#include <cstring>

#include "FrameTestFixture.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Scene/CameraMain.h"
#include "Scene/SceneNode.h"

namespace ZELK {
namespace {

class QueryObjectTest : public testing::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        helpers = QueryObjectManager::create();
        helpers->setup();
        ASSERT_NE(helpers->getProgram(), nullptr);
        // An identity view-projection: positions are clip coordinates.
        CameraMain* camera = scene->getMainCamera();
        camera->setProjectionMode(Camera::PM_ORTHOGRAPHIC);
        camera->setOrthographicSize(2.0f);
    }
    void TearDown() override
    {
        QueryObjectManager::destroy();
        FrameTest::TearDown();
    }

    // A filled rectangle over clip-space x0..x1 drawn at the points of `mask`.
    QueryObject* rectangle(const std::string& name, float x0, float x1, uint32_t mask)
    {
        QueryObject* q = helpers->createQueryObject(name);
        q->init(QueryObject::PK_TRIANGLE_LIST, 1.0f);
        for (auto [x, y] : {std::pair{x0, -1.0f}, {x1, -1.0f}, {x1, 1.0f}, {x0, 1.0f}}) {
            q->addPosition(x, y, 0);
            q->addColour(0, 1, 0, 1);
        }
        q->addQuad(0, 1, 2, 3);
        q->addQuad(0, 3, 2, 1); // both windings: no face culled
        q->createGPUBuffers();
        q->setRenderMask(mask);
        q->setViewProjection(&Matrix4::IDENTITY);
        q->setSceneNode(&node);
        return q;
    }

    QueryObjectManager* helpers = nullptr;
    SceneNode node;
};

TEST_F(QueryObjectTest, GeometryGrowsByAHundredAndKeepsWhatItHeld)
{
    QueryObject* q = helpers->createQueryObject("grid");
    q->init(QueryObject::PK_LINE_LIST, 1.0f);
    for (int i = 0; i < 101; ++i) {
        q->addPosition(float(i), 0, -float(i));
        q->addColour(1.5f, -1, 0.5f, 1);
    }
    EXPECT_EQ(q->getVertexCapacity(), 200u);
    float first[3];
    std::memcpy(first, q->getVertices() + 16 * 99, sizeof first);
    EXPECT_EQ(first[0], 99.0f);
    uint8_t colour[4];
    std::memcpy(colour, q->getVertices() + 12, 4);
    EXPECT_EQ((std::vector<int>(colour, colour + 4)), (std::vector<int>{255, 0, 128, 255}));
    EXPECT_EQ(q->getBounds().getMaximum().x, 100.0f);
    EXPECT_EQ(q->getBounds().getMinimum().z, -100.0f);
}

TEST_F(QueryObjectTest, AWireSphereHasItsRingsAndMeridians)
{
    QueryObject* q = helpers->createQueryObject("sphere");
    q->createSphere(1.0f, 8, 5, 0xFFFFFFFFu);
    EXPECT_EQ(q->getVertexCount(), 40u);
    EXPECT_EQ(q->getIndexCount(), 144u);
    float south[3];
    std::memcpy(south, q->getVertices(), sizeof south);
    EXPECT_NEAR(south[1], -1.0f, 1e-6f) << "the first ring is the south pole";
    ASSERT_NE(q->getRenderInput(), nullptr);
    EXPECT_EQ(q->getRenderInput()->topology, PT_LINE_LIST);
}

TEST_F(QueryObjectTest, TransparencyAndDepthFlagsSetTheMaterialStates)
{
    QueryObject* q = helpers->createQueryObject("box");
    q->setTransparent(true);
    q->setDepthTest(true);
    Material* m = q->getMaterial();
    EXPECT_TRUE(m->getBlendState()->getDesc().blendEnable);
    EXPECT_EQ(m->getBlendState()->getDesc().srcBlend, BlendDesc::BF_SRC_ALPHA);
    EXPECT_TRUE(m->getDepthState()->getDesc().depthEnable);
    EXPECT_FALSE(m->getDepthState()->getDesc().writeDepth);
}

TEST_F(QueryObjectTest, ObjectsDrawAtThePointsTheirMasksSelect)
{
    rectangle("a", -1, 0, QueryObject::RM_AFTER_DISTORTION);
    QueryObject* hidden = rectangle("b", 0, 1, QueryObject::RM_AFTER_DISTORTION);
    hidden->setSceneNode(nullptr);
    ASSERT_TRUE(renderer->renderScene());
    EXPECT_EQ(pixel(16, 32)[1], 255) << "drawn after the scene";
    EXPECT_NE(pixel(48, 32)[1], 255) << "no scene node, not drawn";

    hidden->setSceneNode(&node);
    hidden->setRenderMask(QueryObject::RM_BEFORE_TRANSLUCENT);
    node.setVisible(false);
    ASSERT_TRUE(renderer->renderScene());
    EXPECT_NE(pixel(16, 32)[1], 255) << "an invisible node hides its objects";
    node.setVisible(true);
    ASSERT_TRUE(renderer->renderScene());
    EXPECT_EQ(pixel(48, 32)[1], 255) << "drawn before the translucent queues";
}

TEST_F(QueryObjectTest, TheHelperQueueDrawsTheObjectsOfItsMask)
{
    RenderQueue* queue = scene->findRenderQueueByName("HelperForEditor");
    ASSERT_NE(queue, nullptr);
    ASSERT_NE(queue->getManualRenderer(), nullptr);
    rectangle("a", -1, 0, QueryObject::RM_HELPER_QUEUE);
    rectangle("b", 0, 1, QueryObject::RM_BEFORE_TRANSLUCENT);
    helpers->setEnabled(true);
    renderer->setRendering(true);
    queue->renderQueue(false);
    renderer->setRendering(false);
    EXPECT_EQ(pixel(16, 32)[1], 255);
    EXPECT_NE(pixel(48, 32)[1], 255);
}

TEST_F(QueryObjectTest, AReusedNameKeepsTheEarlierObjectAliveUntilTheManagerGoes)
{
    QueryObject* first = helpers->createQueryObject("same");
    QueryObject* second = helpers->createQueryObject("same");
    EXPECT_EQ(helpers->find("same"), second);
    first->init(QueryObject::PK_LINE_LIST, 1.0f);
    first->addPosition(1, 2, 3);
    helpers->destroyQueryObject(first);
    EXPECT_EQ(helpers->find("same"), second) << "only the mapped object is destroyed by name";
    helpers->destroyQueryObject(second);
    EXPECT_EQ(helpers->find("same"), nullptr);
}

} // namespace
} // namespace ZELK
