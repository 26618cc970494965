// layer: mw_engine
// Task posting to a worker: the lock-free block queue against a mutex-guarded deque (compare the
// two in one run), and the cost of a log call at a disabled level (only the level test).

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>

#include "Log/Log.h"
#include "Util/SpscBlockQueue.h"

namespace {

void BM_SpscQueueRoundTrip(benchmark::State& state)
{
    ZELK::SpscBlockQueue<std::function<void()>> queue(15);
    std::function<void()> out;
    int counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            queue.enqueue([&counter] { ++counter; });
        for (int i = 0; i < 8; ++i) {
            queue.tryDequeue(out);
            out();
        }
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_SpscQueueRoundTrip);

void BM_MutexDequeRoundTrip(benchmark::State& state)
{
    std::deque<std::function<void()>> queue;
    std::mutex mutex;
    std::function<void()> out;
    int counter = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            std::lock_guard<std::mutex> lock(mutex);
            queue.push_back([&counter] { ++counter; });
        }
        for (int i = 0; i < 8; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                out = std::move(queue.front());
                queue.pop_front();
            }
            out();
        }
    }
    benchmark::DoNotOptimize(counter);
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_MutexDequeRoundTrip);

void BM_LogDisabledLevel(benchmark::State& state)
{
    ZELK::Log::disable(ZELK::LogLevel::Debug);
    int value = 0;
    for (auto _ : state) {
        ZELK_LOG_DEBUG("value %d and %s", ++value, "text");
        benchmark::ClobberMemory();
    }
    ZELK::Log::enableAll();
}
BENCHMARK(BM_LogDisabledLevel);

} // namespace
