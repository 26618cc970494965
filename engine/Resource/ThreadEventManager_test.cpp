#include "Resource/ThreadEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZELK {
namespace {

// A stream thread that is never started: the test moves each request on by hand.
class ThreadEventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StreamThread::create();
        ThreadEventManager::create();
        events = ThreadEventManager::Instance();
    }
    void TearDown() override
    {
        ThreadEventManager::destroy();
        StreamThread::Instance()->Shutdown();
        StreamThread::destroy();
    }

    void add(uint64_t key, const std::string& name)
    {
        events->addEvent(
            key, name,
            [this](std::string& n) {
                log.push_back("respond " + n);
                return true;
            },
            [this](std::string& n) {
                log.push_back("process " + n);
                return true;
            });
    }
    // Processes what is queued and answers it on this thread.
    void runStream()
    {
        StreamThread* stream = StreamThread::Instance();
        while (stream->getRequestCount())
            stream->ProcessNextRequest();
        stream->RespondEvents();
    }

    ThreadEventManager* events = nullptr;
    std::vector<std::string> log;
};

TEST_F(ThreadEventManagerTest, TheSameWorkStartsOnceUntilItCompletes)
{
    add(1, "atlas.png");
    add(1, "atlas.png");
    add(2, "atlas.png");
    EXPECT_TRUE(events->hasEvent(1, "atlas.png"));
    runStream();
    EXPECT_EQ(log, (std::vector<std::string>{"process atlas.png", "process atlas.png", "respond atlas.png",
                                             "respond atlas.png"}));
    EXPECT_FALSE(events->hasEvent(1, "atlas.png")) << "a completed event leaves the registry";
    log.clear();
    add(1, "atlas.png");
    runStream();
    EXPECT_EQ(log.size(), 2u) << "and can be started again";
}

TEST_F(ThreadEventManagerTest, RemovedOwnersStartNothingMore)
{
    add(7, "a.png");
    add(7, "b.png");
    add(8, "c.png");
    events->removeEvents(7);
    EXPECT_TRUE(events->removeEvent(8, "c.png", true));
    EXPECT_TRUE(events->removeEvent(9, "unknown", true));
    runStream();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(events->hasEvent(7, "a.png"));
}

TEST_F(ThreadEventManagerTest, AForgottenEventRunsAndLeavesAReaddedOneRegistered)
{
    add(3, "glyphs.png");
    events->removeEvent(3, "glyphs.png", false);
    add(3, "glyphs.png"); // a new event under the same key and name
    StreamThread* stream = StreamThread::Instance();
    stream->ProcessNextRequest(); // only the forgotten one is processed and answered
    stream->RespondEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"process glyphs.png", "respond glyphs.png"}));
    ASSERT_TRUE(events->hasEvent(3, "glyphs.png")) << "the late completion leaves the new event alone";
    events->removeEvents(3);
    runStream();
    EXPECT_EQ(log.size(), 2u) << "so its owner can still cancel it";
}

} // namespace
} // namespace ZELK
