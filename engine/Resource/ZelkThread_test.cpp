#include "Resource/ZelkThread.h"

#include <chrono>
#include <condition_variable>
#include <gmock/gmock.h>
#include <mutex>
#include <string>
#include <vector>

#include "LogCaptureSink.h"
#include "Object/Root.h"

namespace ZELK {
namespace {

using ::testing::ElementsAre;

constexpr auto kWait = std::chrono::seconds(10);

// Bounded wait for state another thread changes without a signal of its own.
template <class Predicate> bool waitUntil(Predicate done)
{
    for (auto until = std::chrono::steady_clock::now() + kWait; !done();) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// What the events of one test did, in order, with a way to wait for it.
struct Journal
{
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::string> processed;
    std::vector<std::string> answered;
    std::vector<std::string> destroyed;

    void add(std::vector<std::string>& list, const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        list.push_back(what);
        cv.notify_all();
    }
    bool waitProcessed(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, kWait, [&] { return processed.size() >= n; });
    }
};

// Opens when the test says so; lets a test hold the worker inside an event.
struct Gate
{
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    bool entered = false;

    void enterAndWait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
    }
    bool waitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, kWait, [&] { return entered; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        cv.notify_all();
    }
};

class TestEvent : public ThreadEvent
{
public:
    TestEvent(Journal& journal, std::string name, int32_t level = 1)
        : journal_(journal), name_(std::move(name)), level_(level)
    {
    }
    ~TestEvent() override { journal_.add(journal_.destroyed, name_); }

    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return level_; }
    bool IsRetryOnProcessFail() override { return retry; }
    bool IsRequeueToBack() override { return true; }
    bool ProcessEvent() override
    {
        if (gate)
            gate->enterAndWait();
        journal_.add(journal_.processed, name_);
        return processResult;
    }
    bool RespondEvent() override
    {
        journal_.add(journal_.answered, name_);
        return respondResult;
    }

    Gate* gate = nullptr;
    bool processResult = true;
    bool respondResult = true;
    bool retry = false;

private:
    Journal& journal_;
    std::string name_;
    int32_t level_;
};

class StreamThreadTest : public ::testing::Test
{
protected:
    void TearDown() override { thread.Shutdown(); }

    // Holds the worker inside a first event until the gate opens.
    void holdWorker()
    {
        auto* blocker = new TestEvent(journal, "gate");
        blocker->gate = &gate;
        thread.addRequest(blocker, false);
        ASSERT_TRUE(gate.waitEntered());
    }

    Journal journal;
    Gate gate;
    ThreadBase thread;
};

TEST_F(StreamThreadTest, ProcessesInArrivalOrderWithUrgentRequestsFirst)
{
    thread.Startup();
    ASSERT_TRUE(thread.isRunning());
    holdWorker();
    EXPECT_EQ(thread.addRequest(new TestEvent(journal, "a"), false), 2u);
    thread.addRequest(new TestEvent(journal, "b"), false);
    thread.addRequest(new TestEvent(journal, "urgent"), true);
    EXPECT_EQ(thread.getRequestCount(), 3u);
    gate.release();
    ASSERT_TRUE(journal.waitProcessed(4));
    EXPECT_THAT(journal.processed, ElementsAre("gate", "urgent", "a", "b"));
    ASSERT_TRUE(waitUntil([&] { return thread.getResponseCount() == 4; }));

    thread.RespondEvents();
    EXPECT_THAT(journal.answered, ElementsAre("gate", "urgent", "a", "b"));
    EXPECT_EQ(journal.destroyed.size(), 4u);
    EXPECT_EQ(thread.getResponseCount(), 0u);
}

TEST_F(StreamThreadTest, AnswersHigherLevelsFirstWithinTheCountCap)
{
    Root root;
    root.setThreadRespondEventMaxNum(2);
    thread.Startup();
    thread.addRequest(new TestEvent(journal, "low1", 0), false);
    thread.addRequest(new TestEvent(journal, "low2", 0), false);
    thread.addRequest(new TestEvent(journal, "high", 2), false);
    thread.addRequest(new TestEvent(journal, "mid", 1), false);
    ASSERT_TRUE(journal.waitProcessed(4));
    // Let the last push into its response queue land.
    ASSERT_TRUE(waitUntil([&] { return thread.getResponseCount() == 4; }));

    thread.RespondEvents(); // at most two answers per level
    EXPECT_THAT(journal.answered, ElementsAre("high", "mid", "low1", "low2"));

    root.setThreadRespondEventMaxNum(0);
    thread.addRequest(new TestEvent(journal, "later"), false);
    ASSERT_TRUE(journal.waitProcessed(5));
    ASSERT_TRUE(waitUntil([&] { return thread.getResponseCount() == 1; }));
    thread.RespondEvents();
    EXPECT_EQ(journal.answered.size(), 4u);
    root.setThreadRespondEventMaxNum(99);
    thread.RespondEvents();
    EXPECT_EQ(journal.answered.size(), 5u);
}

TEST_F(StreamThreadTest, OutOfRangeLevelIsDroppedWithAWarning)
{
    testing::ScopedLogRecorder recorder;
    thread.Startup();
    thread.addRequest(new TestEvent(journal, "three", 3), false);
    thread.addRequest(new TestEvent(journal, "minus", -1), false);
    ASSERT_TRUE(journal.waitProcessed(2));
    ASSERT_TRUE(waitUntil([&] { return recorder.contains("GetLevel() is -1"); }));
    thread.RespondEvents();
    EXPECT_TRUE(journal.answered.empty());
    EXPECT_EQ(journal.destroyed.size(), 2u);
    EXPECT_TRUE(recorder.contains("ThreadEvent GetLevel() is 3, out of range 0 ~ E_MAX_COUNT !"));
    EXPECT_TRUE(recorder.contains("ThreadEvent GetLevel() is -1, out of range 0 ~ E_MAX_COUNT !"));
}

TEST_F(StreamThreadTest, FailedProcessingIsRetriedBehindTheQueueThenGivenUp)
{
    testing::ScopedLogRecorder recorder;
    thread.Startup();
    holdWorker();
    auto* failing = new TestEvent(journal, "failing");
    failing->processResult = false;
    failing->retry = true;
    thread.addRequest(failing, false);
    thread.addRequest(new TestEvent(journal, "next"), false);
    gate.release();
    ASSERT_TRUE(journal.waitProcessed(2 + ThreadBase::kMaxProcessAttempts));
    EXPECT_EQ(journal.processed[1], "failing");
    EXPECT_EQ(journal.processed[2], "next");
    ASSERT_TRUE(waitUntil([&] { return thread.getResponseCount() == 3; }));
    thread.RespondEvents();
    EXPECT_THAT(journal.answered, ElementsAre("gate", "next", "failing"));
    EXPECT_TRUE(recorder.contains("failed to process 64 times"));
}

TEST_F(StreamThreadTest, ShutdownAnswersProcessedAndDestroysPendingRequests)
{
    testing::ScopedLogRecorder recorder;
    thread.Startup();
    thread.addRequest(new TestEvent(journal, "done"), false);
    ASSERT_TRUE(journal.waitProcessed(1));
    ASSERT_TRUE(waitUntil([&] { return thread.getResponseCount() == 1; }));
    holdWorker();
    thread.addRequest(new TestEvent(journal, "pending"), false);

    // Shutdown empties the request queue first, then waits for the worker to leave the held event.
    std::thread stopper([&] { thread.Shutdown(); });
    ASSERT_TRUE(waitUntil([&] { return thread.getRequestCount() == 0; }));
    gate.release();
    stopper.join();

    EXPECT_FALSE(thread.isRunning());
    EXPECT_THAT(journal.answered, ElementsAre("done"));
    EXPECT_THAT(journal.processed, ElementsAre("done", "gate"));
    EXPECT_THAT(journal.destroyed, ::testing::UnorderedElementsAre("done", "pending", "gate"));
    EXPECT_TRUE(recorder.contains("Thread Pool Startuped"));
    EXPECT_TRUE(recorder.contains("Stream thread Ended."));
    auto* late = new TestEvent(journal, "late");
    EXPECT_EQ(thread.addRequest(late, false), 0u) << "a stopped thread leaves the event to the caller";
    delete late;
}

TEST(StreamThread, DestroyingARunningThreadShutsItDown)
{
    Journal journal;
    {
        StreamThread thread;
        thread.Startup();
        thread.addRequest(new TestEvent(journal, "queued"), false);
        ASSERT_TRUE(journal.waitProcessed(1));
    }
    EXPECT_THAT(journal.destroyed, ElementsAre("queued"));
}

TEST(StreamThread, RequestsQueuedBeforeStartupRunOnceItStarts)
{
    Journal journal;
    {
        StreamThread thread;
        EXPECT_EQ(thread.addRequest(new TestEvent(journal, "early"), false), 1u);
        thread.Startup();
        ASSERT_TRUE(journal.waitProcessed(1));
    }
    {
        StreamThread never;
        never.addRequest(new TestEvent(journal, "unstarted"), false);
    }
    EXPECT_THAT(journal.processed, ElementsAre("early"));
    EXPECT_THAT(journal.destroyed, ElementsAre("early", "unstarted"));
}

TEST_F(StreamThreadTest, SynchronousModeAnswersInsideAddRequest)
{
    thread.setSynchronous(true);
    EXPECT_EQ(thread.addRequest(new TestEvent(journal, "sync"), false), 0u);
    EXPECT_THAT(journal.processed, ElementsAre("sync"));
    EXPECT_THAT(journal.answered, ElementsAre("sync"));
    EXPECT_THAT(journal.destroyed, ElementsAre("sync"));
}

TEST(CommonThreadEvent, RunsItsCallablesAndCancelForgetsThem)
{
    std::vector<std::string> calls;
    int owner = 0;
    {
        CommonThreadEvent<std::string> event(
            &owner, "tex.png",
            [&](std::string& d) {
                calls.push_back("respond " + d);
                return true;
            },
            [&](std::string& d) {
                calls.push_back("process " + d);
                return true;
            },
            [&](void* o, std::string& d) { calls.push_back("destroy " + d); });
        EXPECT_EQ(event.GetLevel(), 2);
        EXPECT_TRUE(event.ProcessEvent());
        EXPECT_TRUE(event.RespondEvent());
    }
    EXPECT_THAT(calls, ElementsAre("process tex.png", "respond tex.png", "destroy tex.png"));

    calls.clear();
    {
        CommonThreadEvent<std::string> event(
            &owner, "x",
            [&](std::string&) {
                calls.push_back("respond");
                return false;
            },
            [&](std::string&) {
                calls.push_back("process");
                return false;
            },
            [&](void*, std::string&) { calls.push_back("destroy"); });
        event.Cancel();
        EXPECT_TRUE(event.ProcessEvent());
        EXPECT_TRUE(event.RespondEvent());
    }
    EXPECT_TRUE(calls.empty());
}

class CountingCalcEvent : public ThreadEvent
{
public:
    CountingCalcEvent(int passes, int& destroyed) : passesLeft_(passes), destroyed_(destroyed) {}
    ~CountingCalcEvent() override { ++destroyed_; }
    bool ProcessEvent() override
    {
        ++processed;
        return --passesLeft_ > 0;
    }
    bool RespondEvent() override
    {
        ++answered;
        return false;
    }
    std::atomic<int> processed{0};
    int answered = 0;

private:
    int passesLeft_;
    int& destroyed_;
};

TEST(CalcThread, RunsItsSetOncePerFrameInLockStep)
{
    platform::ManualResetEvent done;
    int destroyed = 0;
    {
        CalcThread calc(&done);
        auto* lasting = new CountingCalcEvent(100, destroyed);
        auto* once = new CountingCalcEvent(1, destroyed);
        EXPECT_EQ(calc.addCalcEvent(lasting), 1u);
        EXPECT_EQ(calc.addCalcEvent(once), 2u);
        EXPECT_EQ(calc.addCalcEvent(once), 3u);
        EXPECT_EQ(calc.getCalcEventCount(), 2u);

        calc.Startup();
        ASSERT_TRUE(done.waitFor(kWait)); // the first wait ends without a start signal
        for (int frame = 1; frame <= 3; ++frame) {
            done.reset();
            calc.getStartEvent()->set();
            ASSERT_TRUE(done.waitFor(kWait));
            calc.RespondEvents();
            EXPECT_EQ(lasting->processed, frame);
        }
        EXPECT_EQ(calc.getCalcEventCount(), 1u);
        EXPECT_EQ(lasting->answered, 3);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace ZELK
