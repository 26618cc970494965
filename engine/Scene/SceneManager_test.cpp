#include "Scene/SceneManager.h"

#include <gtest/gtest.h>

#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "Render/Renderable.h"
#include "RenderTestFixture.h"
#include "Scene/CameraMain.h"
#include "Scene/CameraManager.h"
#include "Scene/Scene.h"
#include "Scene/SceneNode.h"

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;

class QueueDefineTest : public RenderTest
{
protected:
    void TearDown() override
    {
        SceneManager::destroy();
        RenderTest::TearDown();
    }

    SceneManager* load(const std::string& content)
    {
        scratch.write(SceneManager::kQueueDefineFile, content);
        useScratchFolder();
        SceneManager* scene = SceneManager::create();
        scene->initialize();
        return scene;
    }
};

TEST_F(QueueDefineTest, QueuesAreMadeInFileOrderWithTheirSwitches)
{
    SceneManager* scene =
        load("\xEF\xBB\xBF{\"RenderQueueGroup\": {\"RenderQueue\": [{\"name\": \"Background\"}, "
             "{\"name\": \"Scene\"}, {\"name\": \"XRay\"}, {\"name\": \"XRayGlow\"}, "
             "{\"name\": \"Scene\"}, {\"nameless\": 1}, {\"name\": \"Scene_Static\"}]}}");
    const auto& queues = scene->getRenderQueues();
    ASSERT_EQ(queues.size(), 6u);
    EXPECT_EQ(scene->getRenderQueueIndex("XRay"), 2);
    EXPECT_FALSE(scene->findRenderQueueByName("XRay")->isSorted());
    EXPECT_TRUE(scene->findRenderQueueByName("XRayGlow")->isSorted());
    EXPECT_FALSE(scene->findRenderQueueByName("Scene_Static")->isSorted());
    EXPECT_EQ(scene->findRenderQueueByName("Scene"), queues[1].get()) << "lookups find the first";
    EXPECT_NE(scene->findRenderQueueByName("Scene")->getBeginListener(), nullptr);
    EXPECT_EQ(scene->findRenderQueueByName("UI"), nullptr);
    EXPECT_EQ(scene->getRenderQueueIndex("UI"), 0);
    EXPECT_FALSE(scene->findRenderQueueByName("Scene")->isGroupFiltered());
}

TEST_F(QueueDefineTest, ViewportLodMakesTheSceneQueuesDrawPerLevel)
{
    root->render.viewportLod = true;
    SceneManager* scene = load("{\"RenderQueueGroup\": {\"RenderQueue\": [{\"name\": \"Scene\"}, "
                               "{\"name\": \"Scene_Static\"}, {\"name\": \"Effect\"}]}}");
    EXPECT_TRUE(scene->findRenderQueueByName("Scene")->isGroupFiltered());
    EXPECT_TRUE(scene->findRenderQueueByName("Scene_Static")->isGroupFiltered());
    EXPECT_FALSE(scene->findRenderQueueByName("Effect")->isGroupFiltered());
}

TEST_F(QueueDefineTest, AMissingOrBrokenFileLeavesNoQueues)
{
    ScopedLogRecorder recorder;
    SceneManager* scene = SceneManager::create();
    scene->initialize();
    EXPECT_TRUE(scene->getRenderQueues().empty());
    EXPECT_TRUE(recorder.contains("RenderQueueDefine file RenderQueueDefine.json not found."));
    scene = load("{]");
    EXPECT_TRUE(scene->getRenderQueues().empty());
    EXPECT_TRUE(recorder.contains("invalid render queue define file."));
    scene = load("{}");
    EXPECT_TRUE(scene->getRenderQueues().empty());
    scene = load(std::string(200000, '['));
    EXPECT_TRUE(scene->getRenderQueues().empty());
}

TEST_F(QueueDefineTest, StartUpMakesTheCamerasAndTheRootNode)
{
    SceneManager* scene = load("{\"RenderQueueGroup\": {\"RenderQueue\": [{\"name\": \"Scene\"}]}}");
    CameraManager* cameras = CameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    CameraMain* main = scene->getMainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(cameras->getMainCamera(), main);
    EXPECT_EQ(Camera::getActiveCamera(), main);
    EXPECT_EQ(main->getPosition(), Vector3(0, 100, 100));
    EXPECT_FLOAT_EQ(main->getFarClip(), 256.0f);
    Camera* depth = cameras->findCamera("DepthMap");
    ASSERT_EQ(depth, scene->getDepthMapCamera());
    EXPECT_TRUE(depth->isOrthographic());
    EXPECT_FLOAT_EQ(depth->getOrthographicSize(), 20.0f);
    EXPECT_TRUE(cameras->findCamera("2DCamera")->isOrthographic());
    EXPECT_NE(scene->getRootSceneNode(), nullptr);

    // The frame update moves the main camera by its shake.
    scene->addCameraShake(0, 1, 0.33f, 1, 7);
    scene->update(33.0f);
    scene->update(33.0f);
    EXPECT_NE(main->getOffsetChannel(0).accumulatedPosition, Vector3::ZERO);

    scene->setDeltaPosition(Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(scene->getWorldCameraPosition()[1], 2.0f + main->getPosition().y);

    // A second manager replaces the camera manager with its own.
    SceneManager::create();
    EXPECT_NE(CameraManager::Instance(), cameras);
}

TEST_F(QueueDefineTest, CurrentSceneFollowsTheClient)
{
    SceneManager* manager = load("{\"RenderQueueGroup\": {\"RenderQueue\": [{\"name\": \"Scene\"}]}}");
    manager->updateScene(); // no scene: nothing
    Scene scene("", "a", 0), other("", "b", 0);
    manager->setCurrentScene(&scene);
    manager->onSceneDestroyed(&other);
    EXPECT_EQ(manager->getCurrentScene(), &scene);
    manager->onSceneDestroyed(&scene);
    EXPECT_EQ(manager->getCurrentScene(), nullptr);
}

TEST_F(QueueDefineTest, PassesDrawTheMarkerRangesAndSkipTheEffectQueueWhenDeferred)
{
    SceneManager* scene = load("{\"RenderQueueGroup\": {\"RenderQueue\": [{\"name\": \"Background\"}, "
                               "{\"name\": \"Scene\"}, {\"name\": \"PartModel_AlphaTest\"}, "
                               "{\"name\": \"Ocean\"}, {\"name\": \"Effect\"}, {\"name\": \"Glow\"}, "
                               "{\"name\": \"FPV\"}, {\"name\": \"UI\"}]}}");
    // Items without a render input are passed over when drawn, but a drawn queue is emptied.
    std::vector<std::unique_ptr<Renderable>> items;
    auto fill = [&] {
        for (const auto& queue : scene->getRenderQueues()) {
            items.push_back(std::make_unique<Renderable>());
            queue->addRenderable(items.back().get());
        }
    };
    auto held = [&](const char* name) { return scene->findRenderQueueByName(name)->getRenderables().size(); };
    ScopedLogRecorder quiet;
    fill();
    scene->renderScene();
    for (const char* name : {"Background", "Scene", "PartModel_AlphaTest", "Ocean", "Effect", "Glow", "FPV"})
        EXPECT_EQ(held(name), 0u) << name;
    EXPECT_EQ(held("UI"), 1u) << "queues after the first-person queue belong to their own stages";

    root->render.deferredRendering = true;
    fill();
    scene->renderScene();
    EXPECT_EQ(held("Effect"), 1u) << "deferred shading draws effects itself";
    EXPECT_EQ(held("Glow"), 0u);
    scene->renderSceneAfterViewportLOD();
    EXPECT_EQ(held("Effect"), 0u) << "the pass after the viewport LOD still draws effects";
    for (const auto& queue : scene->getRenderQueues())
        queue->clearRenderables();
}

TEST_F(QueueDefineTest, ViewportLodLevelNeedsTheSwitchAndDistance)
{
    SceneManager* scene = load("{}");
    EXPECT_EQ(scene->getViewportLODLevel(-100.0f), 0);
    root->render.viewportLod = true;
    EXPECT_EQ(scene->getViewportLODLevel(-100.0f), 1);
    EXPECT_EQ(scene->getViewportLODLevel(-64.0f), 0);
}

} // namespace
} // namespace ZELK
