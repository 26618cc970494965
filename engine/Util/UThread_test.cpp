#include <atomic>
#include <condition_variable>
#include <future>
#include <gmock/gmock.h>
#include <mutex>
#include <stdexcept>

#include "LogCaptureSink.h"
#include "Util/LightSemaphore.h"
#include "Util/SpscBlockQueue.h"
#include "Util/UThreadBase.h"
#include "Util/WorkerThread.h"

namespace ZELK {
namespace {

using ::testing::HasSubstr;

constexpr auto kWait = std::chrono::seconds(10);

TEST(UThread, LifecycleRefusesWrongSteps)
{
    testing::ScopedLogRecorder recorder;
    UThread empty;
    EXPECT_FALSE(empty.start());
    EXPECT_FALSE(empty.stop());

    UThread thread("lifecycle", [](std::atomic<bool>& stop) {
        while (!stop)
            std::this_thread::yield();
    });
    EXPECT_FALSE(thread.stop());
    EXPECT_FALSE(thread.isStopRequested());
    EXPECT_EQ(thread.getThreadId(), UThreadBase::kInvalidThreadId);

    ASSERT_TRUE(thread.start());
    EXPECT_NE(thread.getThreadId(), UThreadBase::kInvalidThreadId);
    EXPECT_FALSE(thread.start());
    EXPECT_TRUE(thread.stop());
    EXPECT_EQ(thread.getStatus(), UThreadBase::Joined);
    EXPECT_EQ(thread.getThreadId(), UThreadBase::kInvalidThreadId);
    EXPECT_FALSE(thread.start());
    EXPECT_FALSE(thread.stop());

    std::vector<std::string> lines;
    for (const auto& m : recorder.messages())
        if (m.level.value == 800)
            lines.push_back(m.message);
    EXPECT_THAT(lines, ::testing::ElementsAre("Failed to start UThread: UThread is empty",
                                              "Failed to stop UThread: UThread is empty",
                                              "Failed to stop UThread: UThread is not started",
                                              "Failed to start UThread: UThread is already running",
                                              "Failed to start UThread: UThread is already joined",
                                              "Failed to stop UThread: UThread is already joined"));
    EXPECT_EQ(recorder.messages()[0].function, "ZELK::UThreadBase::start");
}

TEST(UThread, NamesTheOsThreadCutTo15Characters)
{
    std::promise<std::string> seen;
    std::atomic<bool> named{false};
    UThread thread("AVeryLongThreadNameIndeed", [&](std::atomic<bool>& stop) {
        while (!named)
            std::this_thread::yield();
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        seen.set_value(name);
    });
    ASSERT_TRUE(thread.start());
    named = true;
    EXPECT_EQ(seen.get_future().get(), "AVeryLongThread");
    thread.stop();
}

TEST(UThread, UnsupportedPriorityIsLoggedAndIgnored)
{
    testing::ScopedLogRecorder recorder;
    UThread::setThreadPriorityImpl(3);
    EXPECT_TRUE(recorder.contains("unsupported priority value 3"));
}

TEST(SpscBlockQueue, BlocksGrowByDoublingAndLargeHintsMakeRings)
{
    SpscBlockQueue<int> queue(15);
    EXPECT_EQ(queue.blockCount(), 1u);
    EXPECT_EQ(queue.largestBlockSize(), 16u);
    for (int i = 0; i < 15; ++i)
        queue.enqueue(i);
    EXPECT_EQ(queue.blockCount(), 1u);
    queue.enqueue(15);
    EXPECT_EQ(queue.blockCount(), 2u);
    EXPECT_EQ(queue.largestBlockSize(), 32u);
    int v;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(queue.tryDequeue(v));
        EXPECT_EQ(v, i);
    }
    EXPECT_FALSE(queue.tryDequeue(v));

    SpscBlockQueue<int> big(2000);
    EXPECT_EQ(big.blockCount(), 5u);
    EXPECT_EQ(big.largestBlockSize(), 512u);
    SpscBlockQueue<int> single(600);
    EXPECT_EQ(single.blockCount(), 1u);
    EXPECT_EQ(single.largestBlockSize(), 1024u);
}

TEST(SpscBlockQueue, ReusesEmptiedBlocksAndDestroysLeftovers)
{
    auto counter = std::make_shared<int>(0);
    {
        SpscBlockQueue<std::shared_ptr<int>> queue(3);
        std::shared_ptr<int> out;
        for (int round = 0; round < 50; ++round) {
            for (int i = 0; i < 7; ++i)
                queue.enqueue(counter);
            for (int i = 0; i < 7; ++i)
                ASSERT_TRUE(queue.tryDequeue(out));
        }
        out.reset();
        EXPECT_LE(queue.blockCount(), 3u);
        for (int i = 0; i < 5; ++i)
            queue.enqueue(counter);
        EXPECT_EQ(counter.use_count(), 6);
    }
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(SpscBlockQueue, OneProducerOneConsumerKeepOrder)
{
    SpscBlockQueue<int> queue(15);
    constexpr int kCount = 200000;
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i)
            queue.enqueue(i);
    });
    int expected = 0, v;
    while (expected < kCount)
        if (queue.tryDequeue(v))
            ASSERT_EQ(v, expected++);
    producer.join();
}

TEST(LightSemaphore, TimedOutWaitLeavesTheCountAsItWas)
{
    LightSemaphore semaphore;
    EXPECT_FALSE(semaphore.wait(500));
    EXPECT_EQ(semaphore.count(), 0);
    semaphore.signal();
    EXPECT_TRUE(semaphore.wait(1000));
    EXPECT_EQ(semaphore.count(), 0);

    std::thread waiter([&] { EXPECT_TRUE(semaphore.wait(-1)); });
    semaphore.signal();
    waiter.join();
    EXPECT_EQ(semaphore.count(), 0);
}

// Collects task results and lets a test wait for them.
struct Results
{
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<int> values;

    void add(int v)
    {
        std::lock_guard<std::mutex> lock(mutex);
        values.push_back(v);
        cv.notify_all();
    }
    bool waitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, kWait, [&] { return values.size() >= n; });
    }
};

TEST(WorkerThread, RunsTasksInOrderAndSurvivesThrowingTasks)
{
    testing::ScopedLogRecorder recorder;
    Results results;
    SafeWorkerThread worker("TestWorker");
    ASSERT_TRUE(worker.start());
    worker.post([&] { results.add(1); });
    worker.post([] { throw std::runtime_error("bad task"); });
    worker.post(WorkerThread::Task());
    for (int i = 2; i <= 40; ++i)
        worker.post([&, i] { results.add(i); });
    ASSERT_TRUE(results.waitFor(40));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(results.values[i], i + 1);
    EXPECT_TRUE(recorder.contains("WorkerThread TestWorker: task failed: bad task"));
    EXPECT_TRUE(recorder.contains("WorkerThread TestWorker: task failed: bad_function_call"));
}

TEST(WorkerThread, InlineWorkerRunsTasksOnTheCaller)
{
    WorkerThread worker("Inline", WorkerThread::Config{1, 1000, true});
    ASSERT_TRUE(worker.start());
    const auto caller = std::this_thread::get_id();
    std::thread::id ranOn;
    worker.post([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller);
    EXPECT_TRUE(worker.stop());
}

TEST(WorkerThread, DefaultWorkerIsCreatedOnceAndRuns)
{
    SafeWorkerThread* worker = getDefaultWorkerThread();
    EXPECT_EQ(worker, getDefaultWorkerThread());
    EXPECT_EQ(worker->getName(), "DefaultWorkerThread");
    Results results;
    worker->post([&] { results.add(7); });
    ASSERT_TRUE(results.waitFor(1));
    destroyDefaultWorkerThread();
    destroyDefaultWorkerThread();
}

} // namespace
} // namespace ZELK
