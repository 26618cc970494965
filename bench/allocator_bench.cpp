// layer: mw_engine
// The binned allocator against the C heap (glibc) and mimalloc, in one run: small requests of mixed
// sizes made and released in an interleaved pattern on one thread and on four threads at once, and
// a producer/consumer pair where every block is released by the thread that did not make it.

#include "Memory/ZelkMemory.h"

#include <benchmark/benchmark.h>
#include <mimalloc.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr size_t kLive = 1024;

const std::vector<size_t>& mixedSizes()
{
    static const std::vector<size_t> sizes = [] {
        std::vector<size_t> out(4096);
        uint32_t seed = 12345;
        for (size_t& s : out) {
            seed = seed * 1103515245u + 12345u;
            s = 8 + (seed >> 16) % 505; // 8 to 512 bytes
        }
        return out;
    }();
    return sizes;
}

struct Binned
{
    static void* alloc(size_t n) { return ZelkMalloc(n); }
    static void release(void* p) { ZelkFree(p); }
};
struct Glibc
{
    static void* alloc(size_t n) { return std::malloc(n); }
    static void release(void* p) { std::free(p); }
};
struct Mimalloc
{
    static void* alloc(size_t n) { return mi_malloc(n); }
    static void release(void* p) { mi_free(p); }
};

// Each benchmark thread keeps its own set of live blocks and replaces one per iteration.
template <class A> void mixedSmallBlocks(benchmark::State& state)
{
    const std::vector<size_t>& sizes = mixedSizes();
    std::vector<void*> live(kLive, nullptr);
    size_t i = size_t(state.thread_index()) * 977;
    for (auto _ : state) {
        void*& slot = live[(i * 7) % kLive];
        A::release(slot);
        slot = A::alloc(sizes[i % sizes.size()]);
        benchmark::DoNotOptimize(slot);
        ++i;
    }
    for (void* p : live)
        A::release(p);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// One iteration: a producer makes kBatch blocks and hands them over a single-producer ring; the
// consumer releases them.
template <class A> void producerConsumer(benchmark::State& state)
{
    constexpr size_t kBatch = 4096;
    constexpr size_t kRing = 1024;
    const std::vector<size_t>& sizes = mixedSizes();
    for (auto _ : state) {
        std::vector<std::atomic<void*>> ring(kRing);
        for (auto& slot : ring)
            slot.store(nullptr, std::memory_order_relaxed);
        std::thread consumer([&] {
            for (size_t i = 0; i < kBatch; ++i) {
                std::atomic<void*>& slot = ring[i % kRing];
                void* p;
                while (!(p = slot.load(std::memory_order_acquire)))
                    std::this_thread::yield();
                slot.store(nullptr, std::memory_order_release);
                A::release(p);
            }
        });
        for (size_t i = 0; i < kBatch; ++i) {
            std::atomic<void*>& slot = ring[i % kRing];
            while (slot.load(std::memory_order_acquire))
                std::this_thread::yield();
            slot.store(A::alloc(sizes[i % sizes.size()]), std::memory_order_release);
        }
        consumer.join();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}

BENCHMARK(mixedSmallBlocks<Binned>)->Name("Binned/MixedSmall")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(mixedSmallBlocks<Glibc>)->Name("Glibc/MixedSmall")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(mixedSmallBlocks<Mimalloc>)->Name("Mimalloc/MixedSmall")->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(producerConsumer<Binned>)->Name("Binned/ProducerConsumer")->UseRealTime();
BENCHMARK(producerConsumer<Glibc>)->Name("Glibc/ProducerConsumer")->UseRealTime();
BENCHMARK(producerConsumer<Mimalloc>)->Name("Mimalloc/ProducerConsumer")->UseRealTime();

} // namespace
