#include "Scene/SceneManager.h"

#include <gtest/gtest.h>

#include "LogCaptureSink.h"
#include "Object/Root.h"
#include "RenderTestFixture.h"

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

} // namespace
} // namespace ZELK
