#include "Scene/PlaneObject.h"

#include <gtest/gtest.h>

#include <map>

#include "FrameTestFixture.h"
#include "Render/RenderInput.h"
#include "Scene/CameraMain.h"
#include "Tessolator/TessManager.h"

namespace ZELK {
namespace {

using testing::FrameTest;

TEST(PlaneObject, CornersColoursAndChangeMarks)
{
    auto plane = PlaneObject::Create();
    auto other = PlaneObject::Create();
    EXPECT_NE(plane->getId(), other->getId());
    plane->setScale(2, 1);
    const auto c = plane->getCorners();
    EXPECT_EQ(c[0], Vector3(-1, 0.5f, 0));
    EXPECT_EQ(c[1], Vector3(1, -0.5f, 0));
    EXPECT_EQ(c[2], Vector3(-1, -0.5f, 0));
    EXPECT_EQ(c[3], Vector3(1, 0.5f, 0));

    PlaneObjectRenderer batch(nullptr);
    batch.setQuad(7, c, {1.2f, 0.5f, -1, 1});
    const uint8_t* bytes = batch.vertices[0].colour;
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(batch.vertices[0].position[0], -1.0f) << "the first vertex is the bottom left corner";
    EXPECT_EQ(batch.vertices[0].texCoord[1], 1.0f);

    PlaneObjectManager manager;
    manager.spawnPlaneObject(plane);
    EXPECT_EQ(manager.changedPlanes.count(plane.get()), 1u);
    manager.changedPlanes.clear();
    plane->setPosition(Vector3(0, 0, 0));
    EXPECT_TRUE(manager.changedPlanes.empty()) << "the same position again changes nothing";
    plane->setColor({1, 1, 1, 1});
    EXPECT_TRUE(manager.changedPlanes.empty());
    plane->setPosition(Vector3(0, 1, 0));
    EXPECT_EQ(manager.changedPlanes.count(plane.get()), 1u);

    PlaneObjectManager second;
    second.spawnPlaneObject(plane);
    EXPECT_FALSE(second.holds(plane->getId())) << "a spawned plane stays with its manager";
    manager.removePlaneObject(plane);
    EXPECT_EQ(plane->manager, nullptr);
    EXPECT_TRUE(manager.changedPlanes.empty());
}

class PlaneTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TessManager::create()->initialize();
    }
    void TearDown() override
    {
        manager.reset();
        Singleton<TessManager>::destroy();
        FrameTest::TearDown();
    }

    // Draws vertex colours through the main camera.
    Material* planeMaterial(const char* name)
    {
        Material* m = new Material(name);
        m->addRef();
        materials.push_back(m);
        EXPECT_TRUE(m->setShaderProgram("VertexColor", false));
        m->beginShaderParams(1);
        m->addShaderParam("matWVP", SPT_MAT4, &scene->getMainCamera()->getViewProjectionMatrix(), 1, 0);
        m->updateSortKey();
        return m;
    }

    std::shared_ptr<PlaneObject> spawn(Material* m, const Vector3& at,
                                       PlaneObject::Colour colour = {1, 1, 1, 1})
    {
        auto plane = PlaneObject::Create();
        plane->setMaterial(m);
        plane->setPosition(at);
        plane->setColor(colour);
        manager->spawnPlaneObject(plane);
        return plane;
    }

    std::unique_ptr<PlaneObjectManager> manager = std::make_unique<PlaneObjectManager>();
};

TEST_F(PlaneTest, RemovingAPlaneMovesTheLastQuadIntoItsSlot)
{
    Material* m = planeMaterial("one");
    auto a = spawn(m, Vector3(0, 0, 0));
    auto b = spawn(m, Vector3(1, 0, 0));
    auto c = spawn(m, Vector3(2, 0, 0));
    manager->update();
    PlaneObjectRenderer* batch = manager->batchByMaterial.at(m).get();
    ASSERT_EQ(batch->vertices.size(), 12u);
    EXPECT_EQ(batch->renderInput->indexCount, 18u);
    // The batch fills its slots in the order it meets the changed planes, which is not the order
    // they were spawned: take the planes by slot.
    std::map<int32_t, std::shared_ptr<PlaneObject>> bySlot;
    for (const auto& p : {a, b, c})
        bySlot[batch->slots.at(p->getId())] = p;
    const std::shared_ptr<PlaneObject> first = bySlot.at(1), last = bySlot.at(9);
    manager->removePlaneObject(first);
    EXPECT_EQ(batch->vertices.size(), 8u);
    EXPECT_EQ(batch->slots.at(last->getId()), 1);
    EXPECT_EQ(batch->vertices[0].position[0], last->getPosition().x - 0.5f)
        << "the last plane's bottom left corner";
    manager->update();
    EXPECT_EQ(batch->renderInput->indexCount, 12u);
    EXPECT_EQ(queue("Scene")->getRenderables().size(), 2u) << "queued once per update";
}

TEST_F(PlaneTest, AChangedMaterialMovesThePlaneToTheOtherBatch)
{
    Material* first = planeMaterial("first");
    Material* second = planeMaterial("second");
    auto plane = spawn(first, Vector3(0, 0, 0));
    auto bare = PlaneObject::Create();
    manager->spawnPlaneObject(bare); // no material: never batched
    manager->update();
    EXPECT_EQ(manager->batchByMaterial.size(), 1u);
    plane->setMaterial(second);
    queue("Scene")->clearRenderables(); // a frame drew them
    manager->update();
    PlaneObjectRenderer* old = manager->batchByMaterial.at(first).get();
    PlaneObjectRenderer* now = manager->batchByMaterial.at(second).get();
    EXPECT_TRUE(old->vertices.empty());
    EXPECT_FALSE(old->hasGeometry);
    EXPECT_EQ(now->vertices.size(), 4u);
    const auto& queued = queue("Scene")->getRenderables();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), &old->renderable), 0);
    EXPECT_EQ(std::count(queued.begin(), queued.end(), &now->renderable), 1);
    manager.reset();
    EXPECT_EQ(plane->manager, nullptr) << "the manager lets its planes go";
}

TEST_F(PlaneTest, PlanesDrawWhereTheCameraSeesThemInTheirColour)
{
    CameraMain* camera = scene->getMainCamera();
    camera->setPosition(Vector3(0, 0, 5));
    camera->setDirection(Vector3(0, 0, -1));
    camera->setUp(Vector3(0, 1, 0));
    scene->update(16.0f);
    Material* m = planeMaterial("seen");
    auto left = spawn(m, Vector3(-1, 0, 0), {1, 0, 0, 1});
    auto right = spawn(m, Vector3(1, 0, 0), {0, 0, 1, 1});
    manager->update();
    ASSERT_TRUE(renderer->renderScene());
    const int w = testing::GLTestContext::kWidth, h = testing::GLTestContext::kHeight;
    const auto l = pixel(w / 4, h / 2), r = pixel(3 * w / 4, h / 2);
    EXPECT_EQ(l[0], 255);
    EXPECT_EQ(l[2], 0);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[2], 255);
}

} // namespace
} // namespace ZELK
