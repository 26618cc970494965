#include "Memory/BinnedMalloc.h"
#include "Memory/MemoryAllocatorConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace ZELK {
namespace {

constexpr uint64_t kAddressLimit = uint64_t(1) << 32;

// A fresh allocator per test, so pools and the region cache start empty.
std::unique_ptr<MallocBinned> freshAllocator(uint32_t pageSize = 4096)
{
    return std::make_unique<MallocBinned>(pageSize, kAddressLimit);
}

size_t usableSize(MallocBinned& a, void* p)
{
    size_t size = 0;
    EXPECT_TRUE(a.getAllocationSize(p, size));
    return size;
}

uintptr_t addr(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}

TEST(BinnedMalloc, RequestsMapToTheirSizeClass)
{
    auto a = freshAllocator();
    struct Case
    {
        size_t request;
        size_t usable;
    } cases[] = {{0, 16},        {1, 16},        {16, 16},       {17, 32},        {100, 112},
                 {129, 160},     {1024, 1024},   {1025, 1168},   {4097, 4672},    {16385, 21840},
                 {21841, 32768}, {32752, 32768}, {40000, 40000}, {100000, 100000}};
    for (const Case& c : cases) {
        void* p = a->malloc(c.request, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(addr(p) % 16, 0u) << c.request;
        EXPECT_EQ(usableSize(*a, p), c.usable) << "request " << c.request;
        a->free(p);
    }
}

TEST(BinnedMalloc, InterfaceAnswers)
{
    auto a = freshAllocator();
    EXPECT_TRUE(a->isThreadSafe());
    EXPECT_TRUE(a->checkHeap());
    EXPECT_STREQ(a->getAllocatorName(), "binned");
    size_t size = 0;
    EXPECT_FALSE(a->getAllocationSize(nullptr, size));
    int onStack = 0;
    EXPECT_FALSE(a->getAllocationSize(&onStack, size));
    a->free(nullptr);
    a->free(&onStack); // unknown pointers are ignored
}

TEST(BinnedMalloc, FreshPoolHandsOutItsLastBlockFirstAndReusesFreedBlocks)
{
    auto a = freshAllocator();
    char* first = static_cast<char*>(a->malloc(16, 0));
    char* second = static_cast<char*>(a->malloc(10, 0));
    // 4,096 blocks of 16 bytes fill the 64 KiB region, used from its end.
    EXPECT_EQ((addr(first) - 4095 * 16) % 4096, 0u);
    EXPECT_EQ(second, first - 16);

    a->free(first);
    EXPECT_EQ(a->malloc(1, 0), first);
    a->free(second);
    a->free(first);
}

TEST(BinnedMalloc, ExhaustedPoolReturnsToServiceWhenABlockIsFreed)
{
    auto a = freshAllocator();
    // The 32,768-byte class holds two blocks per pool.
    void* b1 = a->malloc(32768 - 16, 0);
    void* b2 = a->malloc(32768 - 16, 0);
    EXPECT_EQ(addr(b1) - addr(b2), 32768u);
    void* b3 = a->malloc(32768 - 16, 0); // a second pool
    void* b4 = a->malloc(32768 - 16, 0); // exhausts it
    EXPECT_EQ(addr(b3) - addr(b4), 32768u);
    EXPECT_TRUE(addr(b4) >= addr(b1) + 32768 || addr(b3) < addr(b2));

    a->free(b1);
    EXPECT_EQ(a->malloc(32768 - 16, 0), b1);
    for (void* p : {b1, b2, b3, b4})
        a->free(p);
}

TEST(BinnedMalloc, EmptyPoolRegionIsCachedAndReusedByAnyClass)
{
    auto a = freshAllocator();
    char* p = static_cast<char*>(a->malloc(16, 0));
    const uintptr_t region = addr(p) - 4095 * 16;
    a->free(p);

    char* q = static_cast<char*>(a->malloc(100, 0)); // another class, a new pool
    EXPECT_GE(addr(q), region);
    EXPECT_LT(addr(q), region + 65536);
    a->free(q);
}

TEST(BinnedMalloc, LargeBlocksComeFromTheSystemAndTheirRegionsAreCached)
{
    auto a = freshAllocator();
    void* big = a->malloc(40000, 0); // 40,960 bytes of pages
    EXPECT_EQ(addr(big) % 4096, 0u);
    a->free(big);

    void* smallest = a->malloc(32753, 0); // rounded 32,768: the cached region is at most a third larger
    EXPECT_EQ(smallest, big);
    EXPECT_EQ(usableSize(*a, smallest), 32768u);
    a->free(smallest);

    void* tooBig = a->malloc(41000, 0); // needs 45,056 bytes
    EXPECT_NE(tooBig, big);
    void* again = a->malloc(40960, 0);
    EXPECT_EQ(again, big);
    a->free(tooBig);
    a->free(again);
}

TEST(BinnedMalloc, CacheHoldsThirtyTwoRegionsAndEvictsTheLastAdded)
{
    auto a = freshAllocator();
    std::vector<void*> regions;
    for (int i = 0; i < 33; ++i)
        regions.push_back(a->malloc(65536, 0));
    for (void* r : regions)
        a->free(r); // the 33rd release evicts region 32

    std::set<void*> reused;
    for (int i = 0; i < 32; ++i)
        reused.insert(a->malloc(65536, 0));
    std::set<void*> expected(regions.begin(), regions.begin() + 31);
    expected.insert(regions[32]);
    EXPECT_EQ(reused, expected);
    for (void* r : reused)
        a->free(r);
}

TEST(BinnedMalloc, ReallocOfLargeBlockStaysWhileTheRegionIsWellUsed)
{
    auto a = freshAllocator();
    char* p = static_cast<char*>(a->malloc(40000, 0));
    std::memset(p, 0x5A, 40000);

    EXPECT_EQ(a->realloc(p, 30000, 0), p); // 3 x 30,000 >= 2 x 40,960
    EXPECT_EQ(usableSize(*a, p), 30000u);

    char* moved = static_cast<char*>(a->realloc(p, 20000, 0));
    EXPECT_NE(moved, p);
    EXPECT_EQ(usableSize(*a, moved), 21840u); // back in a pool
    EXPECT_TRUE(std::all_of(moved, moved + 20000, [](char c) { return c == 0x5A; }));
    a->free(moved);
}

TEST(BinnedMalloc, BlocksOfFourGiBAndMoreKeepTheirFullSize)
{
    auto a = freshAllocator();
    const size_t huge = size_t(1) << 32;
    char* p = static_cast<char*>(a->malloc(huge, 0));
    EXPECT_EQ(usableSize(*a, p), huge); // found again, so it can be released
    p[huge - 1] = 1;
    a->free(p);

    char* q = static_cast<char*>(a->malloc(huge + 65536, 0));
    EXPECT_EQ(usableSize(*a, q), huge + 65536);
    std::memset(q, 0x5A, 1 << 20);
    char* moved = static_cast<char*>(a->realloc(q, 1 << 20, 0));
    EXPECT_NE(moved, q);
    EXPECT_TRUE(std::all_of(moved, moved + (1 << 20), [](char c) { return c == 0x5A; }));
    a->free(moved);
}

TEST(BinnedMalloc, ReallocOfPooledBlockAlwaysMoves)
{
    auto a = freshAllocator();
    char* p = static_cast<char*>(a->malloc(48, 0));
    for (int i = 0; i < 48; ++i)
        p[i] = static_cast<char>(i);
    char* q = static_cast<char*>(a->realloc(p, 40, 0));
    EXPECT_NE(q, p);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(q[i], static_cast<char>(i));

    // A pooled block of the top class moves even to a size that would fit a large block in place.
    void* top = a->malloc(32752, 0);
    EXPECT_NE(a->realloc(top, 30000, 0), top);
    // A large block of the same usable size stays.
    void* large = a->malloc(32753, 0);
    EXPECT_EQ(a->realloc(large, 30000, 0), large);

    EXPECT_EQ(a->realloc(q, 0, 0), nullptr); // frees
    void* fresh = a->realloc(nullptr, 24, 0);
    EXPECT_EQ(usableSize(*a, fresh), 32u);
    a->free(fresh);
    a->free(large);
}

TEST(BinnedMalloc, PageClassesServeMidSizesWithSixtyFourKiBPages)
{
    auto a = freshAllocator(65536);
    struct Case
    {
        size_t request;
        size_t usable;
    } cases[] = {{32768, 49152}, {49152, 49152}, {60000, 60000},
                 {65552, 98304}, {98304, 98304}, {98305, 98320}};
    for (const Case& c : cases) {
        void* p = a->malloc(c.request, 0);
        EXPECT_EQ(usableSize(*a, p), c.usable) << "request " << c.request;
        a->free(p);
    }

    void* p = a->malloc(40000, 0);
    EXPECT_EQ(a->realloc(p, 36000, 0), p); // still above 32,768 and within 49,152
    void* moved = a->realloc(p, 30000, 0);
    EXPECT_NE(moved, p);
    a->free(moved);

    void* q = a->malloc(70000, 0);
    EXPECT_EQ(a->realloc(q, 50000, 0), q); // above 49,152, within 98,304
    a->free(q);
}

class ConcurrentBinned : public ::testing::TestWithParam<bool>
{
};

TEST_P(ConcurrentBinned, ConcurrentAllocationKeepsBlocksApart)
{
    auto a = std::make_unique<MallocBinned>(4096, kAddressLimit, GetParam());
    auto work = [&a](int seed) {
        std::vector<std::pair<unsigned char*, size_t>> live;
        for (int i = 0; i < 2000; ++i) {
            const size_t size = 1 + (i * 7919 + seed * 104729) % 3000;
            auto* p = static_cast<unsigned char*>(a->malloc(size, 0));
            std::memset(p, seed, size);
            live.emplace_back(p, size);
            if (i % 3 == 0) {
                auto [q, n] = live[live.size() / 2];
                for (size_t k = 0; k < n; ++k)
                    ASSERT_EQ(q[k], seed);
                a->free(q);
                live.erase(live.begin() + live.size() / 2);
            }
        }
        for (auto [p, n] : live)
            a->free(p);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t)
        threads.emplace_back(work, t);
    for (auto& t : threads)
        t.join();
}

// One thread makes blocks, another checks and releases them: blocks cross between thread caches.
TEST_P(ConcurrentBinned, BlocksReleasedOnAnotherThreadAreReusedIntact)
{
    auto a = std::make_unique<MallocBinned>(4096, kAddressLimit, GetParam());
    constexpr int kBlocks = 20000;
    std::vector<unsigned char*> handed(kBlocks, nullptr);
    std::atomic<int> made{0};
    std::thread producer([&] {
        for (int i = 0; i < kBlocks; ++i) {
            const size_t size = 16 + (i * 37) % 700;
            auto* p = static_cast<unsigned char*>(a->malloc(size, 0));
            std::memset(p, i & 0xFF, size);
            handed[i] = p;
            made.store(i + 1, std::memory_order_release);
        }
    });
    std::thread consumer([&] {
        for (int i = 0; i < kBlocks; ++i) {
            while (made.load(std::memory_order_acquire) <= i)
                std::this_thread::yield();
            const size_t size = 16 + (i * 37) % 700;
            for (size_t k = 0; k < size; ++k)
                ASSERT_EQ(handed[i][k], i & 0xFF);
            a->free(handed[i]);
        }
    });
    producer.join();
    consumer.join();
}

INSTANTIATE_TEST_SUITE_P(BinnedMalloc, ConcurrentBinned, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThreadCaches" : "OneLock"; });

TEST(BinnedMalloc, AThreadCacheHandsBackItsLastFreedBlockAndReturnsItsBlocksWhenFlushed)
{
    auto a = std::make_unique<MallocBinned>(4096, kAddressLimit, true);
    void* p = a->malloc(100, 0);
    void* q = a->malloc(100, 0);
    a->free(p);
    EXPECT_EQ(a->malloc(100, 0), p);
    a->free(p);
    a->free(q);
    a->flushThreadCache();
    // With every block back in its pool, the pool's region is released and reused by another class.
    void* other = a->malloc(3000, 0);
    EXPECT_LT(std::max(addr(other), addr(p)) - std::min(addr(other), addr(p)), 65536u);
    a->free(other);

    // A thread's cache of an allocator that is gone is dropped, and the thread goes on with others.
    a.reset();
    auto b = std::make_unique<MallocBinned>(4096, kAddressLimit, true);
    void* r = b->malloc(100, 0);
    b->free(r);
    EXPECT_EQ(b->malloc(100, 0), r);
}

TEST(ZelkMalloc, EntryPointsReachTheProcessAllocator)
{
    void* p = ZelkMalloc(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(usableSize(*MallocBinned::getGlobal(), p), 16u);
    ZelkFree(p);
    ZelkFree(nullptr);
}

TEST(ZelkMalloc, EngineStringsContainersAndObjectsUseTheEngineAllocator)
{
    MallocBinned& global = *MallocBinned::getGlobal();
    String s(100, 'x');
    EXPECT_EQ(usableSize(global, s.data()), 112u);

    Vector<int> v(10, 7);
    EXPECT_EQ(usableSize(global, v.data()), 48u);

    Map<String, int> m{{"a", 1}};
    HashMap<String, int> h{{String(40, 'k'), 2}};
    List<int> l{1, 2};
    Set<int> set{3};
    for (const void* node : {(const void*)&*m.begin(), (const void*)&*h.begin(), (const void*)&*l.begin(),
                             (const void*)&*set.begin()}) {
        size_t size = 0;
        EXPECT_TRUE(global.getAllocationSize(const_cast<void*>(node), size));
    }
    EXPECT_EQ(h.at(String(40, 'k')), 2);

    StringStream stream;
    stream << "value " << 42;
    EXPECT_EQ(stream.str(), "value 42");

    struct Engineered : AllocatedObject<CategorisedAllocPolicy>
    {
        int value = 5;
    };
    Engineered* object = ZelkNew Engineered;
    EXPECT_EQ(usableSize(global, object), 16u);
    delete object;
}

using ZelkMallocDeathTest = ::testing::Test;

TEST_F(ZelkMallocDeathTest, ExhaustionIsReportedAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Far beyond any address space: the system refuses it even after the cache is flushed.
    EXPECT_DEATH(ZelkMalloc(uint64_t(1) << 50), "OutOfMemory! Size=1125899906842624 Alignment=0");
}

#if defined(MW_SANITIZE) && defined(__SANITIZE_ADDRESS__)
void touch(volatile char* p)
{
    *p = 1;
}

TEST_F(ZelkMallocDeathTest, UseAfterFreeInsideAPoolIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char* keep = static_cast<char*>(ZelkMalloc(32)); // keeps the pool alive
    char* p = static_cast<char*>(ZelkMalloc(32));
    ZelkFree(p);
    EXPECT_DEATH(touch(p + 20), "use-after-poison");
    ZelkFree(keep);
}

TEST_F(ZelkMallocDeathTest, OverflowPastTheRequestInsideAPoolIsCaught)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char* p = static_cast<char*>(ZelkMalloc(24));
    touch(p + 23);
    EXPECT_DEATH(touch(p + 24), "use-after-poison");
    ZelkFree(p);
}
#endif

} // namespace
} // namespace ZELK
