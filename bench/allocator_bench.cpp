// layer: mw_engine
// The binned allocator against the C heap for small requests of mixed sizes: blocks are made and
// released in an interleaved pattern so both allocators reuse freed blocks.

#include "Memory/ZelkMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kLive = 1024;

std::vector<size_t> mixedSizes()
{
    std::vector<size_t> sizes(4096);
    uint32_t seed = 12345;
    for (size_t& s : sizes) {
        seed = seed * 1103515245u + 12345u;
        s = 8 + (seed >> 16) % 505; // 8 to 512 bytes
    }
    return sizes;
}

template <void* (*Alloc)(size_t), void (*Release)(void*)> void mixedSmallBlocks(benchmark::State& state)
{
    const std::vector<size_t> sizes = mixedSizes();
    std::vector<void*> live(kLive, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        void*& slot = live[(i * 7) % kLive];
        Release(slot);
        slot = Alloc(sizes[i % sizes.size()]);
        benchmark::DoNotOptimize(slot);
        ++i;
    }
    for (void* p : live)
        Release(p);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void* binnedAlloc(size_t n)
{
    return ZelkMalloc(n);
}

void binnedFree(void* p)
{
    ZelkFree(p);
}

void* heapAlloc(size_t n)
{
    return std::malloc(n);
}

void heapFree(void* p)
{
    std::free(p);
}

BENCHMARK(mixedSmallBlocks<binnedAlloc, binnedFree>)->Name("Binned/MixedSmall");
BENCHMARK(mixedSmallBlocks<heapAlloc, heapFree>)->Name("Malloc/MixedSmall");

} // namespace
