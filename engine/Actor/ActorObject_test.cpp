#include "Actor/ActorObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Actor/ActorTemplateDataManager.h"
#include "Actor/ActorThreadEvents.h"
#include "Anim/AnimBlender.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "AnimFileBuilder.h"
#include "GameFolderFixture.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using namespace testing;

// A game with a two-bone skeleton, a walk animation and an actor wearing a default body and hat,
// with the resource managers and the template cache an actor uses.
class ActorObjectTest : public ::testing::Test
{
protected:
    ActorObjectTest()
    {
        SkeletonManager::create();
        AnimManager::create();
        ActorTemplateDataManager::create();
        BoneRecord root, arm;
        root.name = "b_pelvis";
        arm.name = "b_spine";
        arm.parent = 0;
        arm.position[0] = 1;
        game.write("hero.skel", skeletonFile(1, {root, arm}));
        game.write("walk.anim",
                   animationFile(1, 30, std::vector<std::vector<BonePose>>(30, std::vector<BonePose>(2))));
        writeActor("3");
    }
    ~ActorObjectTest() override
    {
        if (StreamThread* stream = StreamThread::Instance()) {
            stream->Shutdown();
            StreamThread::destroy();
        }
        ActorTemplateDataManager::destroy();
        AnimManager::destroy();
        SkeletonManager::destroy();
    }

    void writeActor(const std::string& priority)
    {
        game.write("hero.actor",
                   R"(<ActorTemplates><ActorTemplate name="hero" Skeleton="hero.skel" ThreadPriority=")" +
                       priority + R"(">
          <BodyParts><BodyPart MasterName="body" SlaveName="plain" DefaultUse="true"><Skin MeshName="body.skin"/></BodyPart>
            <BodyPart MasterName="body" SlaveName="armor"/>
            <BodyPart MasterName="hat" SlaveName="cap" DefaultUse="yes"/></BodyParts>
          <Anims><Anim Name="walk.anim"/></Anims></ActorTemplate></ActorTemplates>)");
    }

    ActorTemplateData* hero()
    {
        return ActorTemplateDataManager::Instance()->GetActorTemplateData("hero.actor", true);
    }

    StreamThread* startStreamThread()
    {
        StreamThread* stream = StreamThread::create();
        stream->Startup();
        return stream;
    }

    // Answers the stream thread's events until the condition holds (or ten seconds pass).
    template <class Done> void pump(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            StreamThread::Instance()->RespondEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // What a loaded actor shows of its load: bones, upper body, animations, worn parts.
    static std::string summary(const ActorObject& actor)
    {
        std::string text;
        const Skeleton* skeleton = actor.GetSkeleton();
        text += "bones " + std::to_string(skeleton ? skeleton->getNumBones() : 0);
        text += skeleton && skeleton->getBone("b_spine")->isUpperBody() ? " upper" : " whole";
        for (const Animation* animation : actor.GetAnimations())
            text +=
                " " + animation->getName() + ":" + std::to_string(animation->getAnimKeyFrameList().size());
        for (const auto& part : actor.GetBodyParts())
            text += " " + std::string(part.first.c_str()) + "." + part.second->entry->SlaveName.c_str();
        return text;
    }

    GameFolder game;
};

TEST_F(ActorObjectTest, AFreshActorWaitsAboveTheOrigin)
{
    ActorObject actor(false, true, 0, false, false);
    EXPECT_FLOAT_EQ(actor.GetPosition().y, 10000.0f);
    EXPECT_FLOAT_EQ(actor.GetScale().z, 1.0f);
    EXPECT_FLOAT_EQ(actor.GetOrientation().w, 1.0f);
    EXPECT_FALSE(actor.IsReady());
}

TEST_F(ActorObjectTest, SynchronousAndStreamLoadsGiveTheSameActor)
{
    ActorObject sync(false, true, 0, false, false);
    sync.Init(hero(), false, false, true, false, true);
    ASSERT_TRUE(sync.IsReady());
    EXPECT_EQ(summary(sync), "bones 2 upper walk.anim:30 body.plain hat.cap");
    EXPECT_EQ(hero()->RootBoneName, "b_pelvis");
    EXPECT_TRUE(sync.GetCastShadow());
    ASSERT_NE(sync.GetAnimBlender(), nullptr);
    EXPECT_EQ(sync.GetAnimBlender()->getSkeleton(), sync.GetSkeleton());

    startStreamThread();
    ActorObject streamed(false, false, 0, false, false);
    streamed.Init(hero(), false, false, false, false, true);
    EXPECT_FALSE(streamed.IsReady());
    EXPECT_EQ(streamed.GetDelayedProcessCount(), 2u); // one slave attach per default part
    streamed.AttachSlave("body", "armor", 0);         // recorded, replayed after the defaults
    EXPECT_EQ(streamed.GetDelayedProcessCount(), 3u);
    pump([&] { return streamed.IsReady(); });
    ASSERT_TRUE(streamed.IsReady());
    EXPECT_TRUE(streamed.IsLoadFinished());
    EXPECT_EQ(summary(streamed), "bones 2 upper walk.anim:30 body.armor hat.cap");
    streamed.AttachSlave("body", "plain", 0);
    EXPECT_EQ(summary(streamed), summary(sync));
    EXPECT_NE(streamed.GetUniqueName(), sync.GetUniqueName());
}

TEST_F(ActorObjectTest, ALoadingSynchronousActorDropsEarlyCalls)
{
    ActorObject actor(false, true, 0, false, false);
    actor.AttachSlave("body", "armor", 0);
    EXPECT_EQ(actor.GetDelayedProcessCount(), 0u);
    actor.Init(hero(), false, false, false, false, true);
    EXPECT_EQ(summary(actor), "bones 2 upper walk.anim:30 body.plain hat.cap");
}

TEST_F(ActorObjectTest, ASlotHoldsOneSlaveExceptTheStackedSuits)
{
    game.write("hero.actor", R"(<A><T Skeleton="hero.skel"><BodyParts>
        <BodyPart MasterName="custom_suits" SlaveName="a" DefaultUse="1"/><BodyPart MasterName="custom_suits" SlaveName="b"/>
        <BodyPart MasterName="body" SlaveName="plain" DefaultUse="1"/><BodyPart MasterName="body" SlaveName="armor"/>
      </BodyParts></T></A>)");
    ActorObject actor(false, true, 0, false, false);
    actor.Init(hero(), false, false, false, false, true);
    actor.AttachSlave("custom_suits", "b", 0);
    actor.AttachSlave("body", "armor", 0);
    EXPECT_EQ(summary(actor), "bones 2 upper body.armor custom_suits.a custom_suits.b");
    testing::ScopedLogRecorder log;
    actor.AttachSlave("body", "missing", 0);
    EXPECT_TRUE(log.contains("there is resource lost actor:, body.missing.0"));
}

TEST_F(ActorObjectTest, AnActorGoneWhileItsPrepareEventIsInFlightIsNeverTouched)
{
    startStreamThread();
    for (int i = 0; i < 20; ++i) {
        auto actor = std::make_unique<ActorObject>(false, false, 0, false, false);
        actor->Init(hero(), false, false, false, false, true);
        if (i % 2)
            StreamThread::Instance()->RespondEvents();
        actor.reset(); // cancels its events; the sanitizers catch any later touch
    }
    pump([] {
        return StreamThread::Instance()->getRequestCount() == 0 &&
               StreamThread::Instance()->getResponseCount() == 0;
    });
    EXPECT_EQ(StreamThread::Instance()->getResponseCount(), 0u);
}

TEST_F(ActorObjectTest, APriorityOutsideTheThreeLevelsStillLoads)
{
    for (const char* priority : {"3", "-4"}) {
        hero();
        writeActor(priority);
        ASSERT_TRUE(ActorTemplateDataManager::Instance()->ReloadByFile("hero.actor"));
        EXPECT_EQ(hero()->ThreadPriority, std::atoi(priority));
        if (!StreamThread::Instance())
            startStreamThread();
        ActorObject actor(false, false, 0, false, false);
        actor.Init(hero(), false, false, false, false, true);
        pump([&] { return actor.IsReady(); });
        EXPECT_TRUE(actor.IsReady()) << priority;
    }
}

// Tells when it is deleted.
class WatchedActor : public ActorObject
{
public:
    explicit WatchedActor(bool* deleted) : ActorObject(false, false, 0, false, false), deleted_(deleted) {}
    ~WatchedActor() override { *deleted_ = true; }

private:
    bool* deleted_;
};

TEST_F(ActorObjectTest, DestructionRunsThroughTwoEventsOrAtOnceWithoutAStreamThread)
{
    bool deleted = false;
    auto* alone = new WatchedActor(&deleted);
    alone->Init(hero(), false, false, false, false, true);
    ActorPreDestoryEvent(alone).RespondEvent();
    EXPECT_TRUE(deleted);

    startStreamThread();
    deleted = false;
    auto* queued = new WatchedActor(&deleted);
    queued->Init(hero(), false, false, false, false, true);
    ActorThreadEvent::Queue(new ActorPreDestoryEvent(queued), false);
    pump([&] { return deleted; });
    EXPECT_TRUE(deleted);
}

} // namespace
} // namespace ZELK
