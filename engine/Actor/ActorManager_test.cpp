#include "Actor/ActorManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Actor/ActorObject.h"
#include "Actor/ActorTemplateDataManager.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "AnimFileBuilder.h"
#include "GameFolderFixture.h"
#include "Resource/ZelkThread.h"
#include "Util/GlobalProperty.h"

namespace ZELK {
namespace {

using namespace testing;

// A game with a hero actor, its China variant and the "empty.actor" placeholder, with the managers
// an actor uses and the actor manager itself.
class ActorManagerTest : public ::testing::Test
{
protected:
    ActorManagerTest()
    {
        SkeletonManager::create();
        AnimManager::create();
        BoneRecord root;
        root.name = "b_pelvis";
        game.write("hero.skel", skeletonFile(1, {root}));
        writeActor("hero.actor", "plain");
        writeActor("hero_china.actor", "silk");
        writeActor("empty.actor", "none");
        manager = ActorManager::create();
    }
    ~ActorManagerTest() override
    {
        manager->Release();
        ActorManager::destroy();
        if (StreamThread* stream = StreamThread::Instance()) {
            stream->Shutdown();
            StreamThread::destroy();
        }
        AnimManager::destroy();
        SkeletonManager::destroy();
    }
    void writeActor(const std::string& file, const std::string& body)
    {
        game.write(file, R"(<ActorTemplates><ActorTemplate name="a" Skeleton="hero.skel">
          <BodyParts><BodyPart MasterName="body" SlaveName=")" +
                             body + R"(" DefaultUse="true"/></BodyParts></ActorTemplate></ActorTemplates>)");
    }
    ActorObject* create(const String& file, bool ui = false)
    {
        return manager->CreateActor(file, "idle", 0, ui, false, true, false);
    }
    static String body(ActorObject* actor) { return actor->GetBodyParts().begin()->second->entry->SlaveName; }

    GameFolder game;
    ActorManager* manager = nullptr;
};

TEST_F(ActorManagerTest, ResolvesTheTemplateFileAndRegisters)
{
    ActorObject* hero = create("hero.actor");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(body(hero), "plain");
    EXPECT_TRUE(manager->ValidActor(hero));
    EXPECT_EQ(manager->getActors().count(hero), 1u);

    // The full path is missing but its file part exists.
    ActorObject* byPath = create("units/hero.actor");
    EXPECT_EQ(body(byPath), "plain");
    // A missing file gets the placeholder and is registered at once (no download started).
    ActorObject* missing = create("villain.actor", true);
    EXPECT_EQ(body(missing), "none");
    EXPECT_EQ(manager->getUIActors().count(missing), 1u);

    GlobalProperty properties;
    properties.setProperty("IsChina", true);
    EXPECT_EQ(body(create("hero.actor")), "silk");

    // UI actors belong to their windows: the manager's release leaves them.
    manager->DestroyActor(missing, false);
    manager->DestroyDelayActors(true);
}

TEST_F(ActorManagerTest, DestroyIsDelayedAndDeletesWithoutAStreamThread)
{
    ActorObject* hero = create("hero.actor");
    manager->DestroyActor(hero, false);
    EXPECT_FALSE(manager->ValidActor(hero));
    EXPECT_EQ(manager->getDelayActors().count(hero), 1u);
    manager->DestroyActor(hero, false); // already delayed: no set changes
    EXPECT_EQ(manager->getDelayActors().size(), 1u);
    // No stream thread can finish it, so the pass deletes it (the sanitizer sees a leak otherwise).
    manager->DestroyDelayActors(false);
    EXPECT_TRUE(manager->getDelayActors().empty());

    ActorObject* marked = create("hero.actor");
    manager->DestroyActor(marked, true);
    EXPECT_TRUE(manager->ValidActor(marked));
}

TEST_F(ActorManagerTest, TemplateReleaseAndRefreshWalkTheSets)
{
    ActorObject* a = create("hero.actor");
    ActorObject* b = create("hero.actor", true);
    ActorObject* other = create("empty.actor");
    ActorTemplateData* heroTemplate = a->GetTemplate();
    manager->DestoryActorByTemplateData(heroTemplate);
    EXPECT_EQ(manager->getDelayActors().size(), 2u);
    EXPECT_FALSE(manager->ValidActor(a));
    EXPECT_FALSE(manager->ValidActor(b));
    EXPECT_TRUE(manager->ValidActor(other));
    // A template used only by delayed actors: they are deleted and nothing was refreshed.
    EXPECT_FALSE(manager->RefreshActors(heroTemplate, other->GetTemplate()));
    EXPECT_TRUE(manager->getDelayActors().empty());
    EXPECT_TRUE(manager->RefreshActors(other->GetTemplate(), other->GetTemplate()));
}

TEST_F(ActorManagerTest, StreamLoadsFinishTemplatesAndCancelOnDestroy)
{
    StreamThread* stream = StreamThread::create();
    stream->Startup();
    auto pump = [&](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            stream->RespondEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // A template not cached yet is parsed on the stream thread, then the actor initialises.
    ActorObject* hero = manager->CreateActor("hero.actor", "idle", false, false, false, true, true, true);
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(manager->hasPendingLoads(hero));
    ASSERT_TRUE(pump([&] { return !manager->hasPendingLoads(hero) && hero->IsReady(); }));
    EXPECT_EQ(body(hero), "plain");

    // Destroying an actor cancels its pending load; the delayed pass hands it to the stream thread.
    ActorObject* other =
        manager->CreateActor("hero_china.actor", "idle", false, false, false, true, true, true);
    ASSERT_TRUE(manager->hasPendingLoads(other));
    manager->DestroyActor(other, false);
    EXPECT_FALSE(manager->hasPendingLoads(other));
    manager->DestroyDelayActors(false);
    EXPECT_TRUE(manager->getDelayActors().empty());
    EXPECT_TRUE(pump([&] { return stream->getRequestCount() == 0 && stream->getResponseCount() == 0; }));
}

TEST_F(ActorManagerTest, DefaultBodyPartsOfATemplate)
{
    const Map<String, String> parts = manager->getActorDefaultBodyPart("hero.actor");
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts.at("body"), "plain");
    EXPECT_TRUE(manager->getActorDefaultBodyPart("nothing.actor").empty());
    EXPECT_EQ(manager->GetActorRootSceneNode(), manager->GetActorRootSceneNode());
}

} // namespace
} // namespace ZELK
