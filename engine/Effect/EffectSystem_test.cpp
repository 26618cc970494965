#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Resource/ZelkThread.h"

using namespace ZELK;

namespace {

EffectLayer* particleLayer(int32_t affectMs, int32_t repeatCount = 1)
{
    EffectLayer* layer = EffectSystemManager::createLayer(ELT_PARTICLES_POINT);
    layer->setMaterial(EffectSystemManager::createMaterial());
    EffectKeyFrame* keyFrame = EffectSystemManager::createKeyFrame();
    keyFrame->mAffectTime = affectMs;
    layer->addKeyFrame(keyFrame);
    layer->setRepeatCount(repeatCount);
    return layer;
}

// A running stream thread for the test's lifetime; responses are answered by pump().
class StreamThreadRig
{
public:
    StreamThreadRig()
    {
        StreamThread::create();
        StreamThread::Instance()->Startup();
    }
    ~StreamThreadRig()
    {
        StreamThread::Instance()->Shutdown();
        StreamThread::destroy();
    }
    // Answers responses until `done` holds (or gives up after two seconds).
    template <class F> bool pump(F done)
    {
        for (int i = 0; i < 400; ++i) {
            StreamThread::Instance()->RespondEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
};

} // namespace

TEST(EffectSystem, SynchronousLifetime)
{
    EffectSystem effect("e", false, false);
    EXPECT_EQ(effect.getTimeLength(), 0.0f);
    effect.stop(true);
    EXPECT_EQ(effect.mState, EffectSystem::ES_UNPREPARED);
    effect.addLayer(particleLayer(300, 3));
    EXPECT_FLOAT_EQ(effect.getTimeLength(), 0.9f);

    effect.prepare(true);
    EXPECT_EQ(effect.mState, EffectSystem::ES_PREPARED);
    effect.start();
    EXPECT_EQ(effect.mState, EffectSystem::ES_PLAYING);
    effect.update(0); // no time: nothing
    effect.update(500);
    effect.pause();
    EXPECT_EQ(effect.mState, EffectSystem::ES_PAUSED);
    effect.start(); // no effect while paused
    EXPECT_EQ(effect.mState, EffectSystem::ES_PAUSED);
    effect.resume();
    // The layer ends after three runs; the effect then stops by itself.
    for (int i = 0; i < 20 && effect.mState == EffectSystem::ES_PLAYING; ++i)
        effect.update(100);
    EXPECT_EQ(effect.mState, EffectSystem::ES_STOPPED);
    effect.unprepare();
    EXPECT_EQ(effect.mState, EffectSystem::ES_UNPREPARED);
}

TEST(EffectSystem, LayerRepeatsWaitTheirRepeatTime)
{
    EffectSystem effect("e", false, false);
    EffectLayer* layer = particleLayer(200, 2);
    layer->mRepeatTime = 500;
    effect.addLayer(layer);
    effect.prepare(true);
    effect.start();
    effect.update(250);
    EXPECT_TRUE(layer->mWaitingRepeat);
    effect.update(500);
    EXPECT_FALSE(layer->mWaitingRepeat);
    EXPECT_EQ(layer->mRepeatsLeft, 1);
    EXPECT_EQ(effect.mState, EffectSystem::ES_PLAYING);
}

TEST(EffectSystem, PreparesOnTheStreamThreadAndReplaysTheLastCall)
{
    StreamThreadRig stream;
    EffectSystem effect("e", false, false);
    effect.addLayer(particleLayer(0));
    effect.prepare(false);
    EXPECT_TRUE(effect.mIsPreparing);
    effect.start();
    effect.update(30); // recorded as pending time while preparing
    effect.pause();
    effect.start();
    EXPECT_EQ(effect.mDelayQueue.size(), 3u);
    ASSERT_TRUE(stream.pump([&] { return !effect.mIsPreparing; }));
    EXPECT_EQ(effect.mState, EffectSystem::ES_PLAYING);
    EXPECT_TRUE(effect.mDelayQueue.empty());
    EXPECT_EQ(effect.mElapsedTime, 0); // the start came after the 30 ms

    EffectSystem paused("p", false, false);
    paused.addLayer(particleLayer(0));
    paused.prepare(false);
    paused.start();
    paused.pause();
    ASSERT_TRUE(stream.pump([&] { return !paused.mIsPreparing; }));
    EXPECT_EQ(paused.mState, EffectSystem::ES_PREPARED); // a queued pause leaves it not playing

    EffectSystem stopped("s", false, false);
    stopped.addLayer(particleLayer(0));
    stopped.prepare(false);
    stopped.stop(false);
    ASSERT_TRUE(stream.pump([&] { return !stopped.mIsPreparing; }));
    EXPECT_EQ(stopped.mState, EffectSystem::ES_STOPPING);
}

TEST(EffectSystem, ManagerCreatesInstancesAndDefersDestroyWhilePreparing)
{
    StreamThreadRig stream;
    EffectSystemManager manager;
    EffectSystem* source = manager.createEffectSystemTemplate("fire.effect");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(manager.createEffectSystemTemplate("fire.effect"), nullptr);
    source->addLayer(particleLayer(0));
    source->mTemplateName = "fire.effect";

    EffectSystem* a = manager.createEffectSystemFromTemplate("a", source, false);
    ASSERT_EQ(a->getLayers().size(), 1u);
    EXPECT_NE(a->getLayers()[0], source->getLayers()[0]);
    EXPECT_EQ(manager.createEffectSystem("a", "fire.effect", false), nullptr); // the name is taken
    EffectSystem* b = manager.createEffectSystem("b", "fire.effect", false);
    ASSERT_NE(b, nullptr);
    Vector<EffectSystem*> instances;
    manager.getEffectSystemsByTemplate("fire.effect", instances);
    EXPECT_EQ(instances.size(), 2u);

    // Destroyed while its preparation waits: the effect goes away only after the preparation,
    // and the preparation never writes into it afterwards (the sanitizer watches).
    a->prepare(false);
    manager.destroyEffectSystem(a);
    EXPECT_EQ(manager.getEffectSystem("a"), nullptr);
    manager.destroyEffectSystem(a); // pending: nothing more
    ASSERT_TRUE(stream.pump([&] {
        return StreamThread::Instance()->getRequestCount() == 0 &&
               StreamThread::Instance()->getResponseCount() == 0;
    }));
    EXPECT_TRUE(manager.reloadEffectTemplate("missing.effect") == false);
}
