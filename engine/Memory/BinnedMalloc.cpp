#include "Memory/BinnedMalloc.h"

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Memory/OSPages.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(MW_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZELK_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZELK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ZELK_POISON(p, n) ((void)(p), (void)(n))
#define ZELK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace ZELK {

// In the sanitizer build free blocks, unused pool space and cached regions are poisoned, so a read
// or write there fails as it would on the C heap. The allocator's own bookkeeping inside free memory
// (the run headers) is unpoisoned only while it is read or written.
struct MallocBinned::FreeRun
{
    FreeRun* next;
    uint32_t freeBlocks;
};

struct MallocBinned::PoolRecord
{
    uint16_t takenBlocks;
    // First page of a pool: the rounded request that created it. First page of a large block:
    // OsClassIndex. Further pages of a pool: their position after the first page, from 0.
    uint16_t classIndex;
    // Pool: blocks x block size. Large block: the rounded request, capped to 32 bits (never 0, so
    // the page is not taken for a further page). Further pages: 0.
    uint32_t allocSize;
    union {
        FreeRun* firstFree;   // pool
        uint64_t regionBytes; // large block
        PoolRecord* head;     // further page: the record of its pool's first page
    };
    union {
        PoolRecord* next;    // pool
        uint64_t largeBytes; // large block: the full rounded request
    };
    PoolRecord** prevLink;
};

struct MallocBinned::PageBucket
{
    uint64_t key;
    PoolRecord* records;
    PageBucket* prev;
    PageBucket* next;
};

// A thread's free blocks of one allocator: one list per small size class, linked through the
// blocks themselves (poisoned, like every free block).
struct MallocBinned::ThreadCache
{
    struct Bin
    {
        void* head;
        uint32_t count;
    };
    MallocBinned* owner;
    ThreadCache* nextInOwner;
    Bin bins[NumSizeClasses];
};

static_assert(sizeof(void*) == 8, "the pool record is four 64-bit words");

namespace {

const uint32_t kBlockSizes[MallocBinned::NumSizeClasses] = {
    16,   32,   48,   64,   80,   96,   112,  128,  160,   192,   224,   256,   288,  320,
    384,  448,  512,  576,  640,  704,  768,  896,  1024,  1168,  1360,  1632,  2048, 2336,
    2720, 3264, 4096, 4672, 5456, 6544, 8192, 9360, 10912, 13104, 16384, 21840, 32768};

uint32_t ceilLog2(uint64_t value)
{
    uint32_t shift = 0;
    while ((uint64_t(1) << shift) < value)
        ++shift;
    return shift;
}

} // namespace

namespace {

// Run headers live in poisoned free memory; these open them only for the access.
template <typename Run> Run loadRun(void* at)
{
    ZELK_UNPOISON(at, sizeof(Run));
    Run copy;
    std::memcpy(&copy, at, sizeof(Run));
    ZELK_POISON(at, sizeof(Run));
    return copy;
}

template <typename Run> void storeRun(void* at, const Run& run)
{
    ZELK_UNPOISON(at, sizeof(Run));
    std::memcpy(at, &run, sizeof(Run));
    ZELK_POISON(at, sizeof(Run));
}

std::atomic<MallocBinned*> gAllocator{nullptr};
std::mutex gCreateLock;

// How many free blocks of a class a thread keeps, and how many move between a thread and the pools
// at once: about 64 KiB of the class, between 4 and 256 blocks.
uint32_t cacheLimit(uint32_t blockSize)
{
    return std::max<uint32_t>(4, std::min<uint32_t>(256, 65536 / blockSize));
}

// Each thread's caches, one per allocator with caches (the process allocator first). The holder's
// destructor returns the blocks when the thread ends; afterwards the thread uses the locked path.
constexpr int kCacheSlots = 4;
struct ThreadCacheSlots
{
    MallocBinned::ThreadCache* slots[kCacheSlots] = {};
    ~ThreadCacheSlots();
};
thread_local ThreadCacheSlots t_caches;
thread_local bool t_cachesGone = false;
// The cache used last, read without touching the holder (whose access pays a guard each time).
thread_local MallocBinned::ThreadCache* t_lastCache = nullptr;

} // namespace

MallocBinned::MallocBinned(uint32_t pageSize, uint64_t addressLimit, bool threadCaches)
    : threadCaches_(threadCaches), addressLimit_(addressLimit), pageSize_(pageSize),
      pageShift_(ceilLog2(pageSize)), recordShift_(ceilLog2(pageSize / sizeof(PoolRecord))),
      recordsPerArray_(pageSize / sizeof(PoolRecord)), bucketKeyShift_(pageShift_ + recordShift_),
      recordMask_((uint64_t(1) << recordShift_) - 1), bucketCount_(addressLimit >> bucketKeyShift_)
{
    for (uint32_t i = 0; i < NumSizeClasses; ++i) {
        sizeClasses_[i].blockSize = kBlockSizes[i];
        cacheLimits_[i] = cacheLimit(kBlockSizes[i]);
    }
    // The page classes only pay off with 64 KiB pages.
    pageClasses_[0].blockSize = pageSize == 65536 ? 49152 : 0;
    pageClasses_[1].blockSize = pageSize == 65536 ? 98304 : 0;

    uint32_t cls = 0;
    for (uint32_t index = 0; index < BinnedSizeLimit; ++index) {
        while (sizeClasses_[cls].blockSize < index)
            ++cls;
        sizeToClass_[index] = &sizeClasses_[cls];
        sizeToClassIndex_[index] = static_cast<uint8_t>(cls);
    }
    sizeToClass_[BinnedSizeLimit] = &pageClasses_[0];
    sizeToClass_[BinnedSizeLimit + 1] = &pageClasses_[1];
}

MallocBinned* MallocBinned::getGlobal()
{
    std::lock_guard<std::mutex> guard(gCreateLock);
    MallocBinned* allocator = gAllocator.load(std::memory_order_acquire);
    if (!allocator) {
        void* memory = std::malloc(sizeof(MallocBinned));
        if (!memory)
            outOfMemory(sizeof(MallocBinned), sizeof(MallocBinned), 0);
        allocator = new (memory) MallocBinned(OSPages::PageSize(), uint64_t(1) << 32, true);
        gAllocator.store(allocator, std::memory_order_release);
    }
    return allocator;
}

// ---------------------------------------------------------------------------------------------
// Allocation

void* MallocBinned::malloc(size_t size, uint32_t alignment)
{
    void* block;
    size_t refused;
    const size_t align = std::max<size_t>(alignment ? alignment : 16, 16);
    const size_t rounded = size < BinnedSizeLimit ? std::max(roundUp(size, align), align) : BinnedSizeLimit;
    if (threadCaches_ && rounded < BinnedSizeLimit) {
        ThreadCache* cache = t_lastCache;
        if (!cache || cache->owner != this)
            cache = threadCache();
        if (cache) {
            const uint32_t classIndex = sizeToClassIndex_[rounded];
            ThreadCache::Bin& bin = cache->bins[classIndex];
            if (bin.head) {
                block = bin.head;
                bin.head = loadRun<void*>(block);
                --bin.count;
                // The next request of this class reads the new head's link: fetch it now.
                __builtin_prefetch(bin.head);
            } else {
                block = refill(*cache, classIndex, rounded);
                if (!block)
                    outOfMemory(osFailure_, size, 0);
            }
            ZELK_UNPOISON(block, size);
            return block;
        }
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        block = allocateLocked(size, alignment);
        refused = osFailure_;
    }
    // Reported outside the lock: the log may allocate.
    if (!block)
        outOfMemory(refused, size, 0);
    return block;
}

void* MallocBinned::allocateLocked(size_t size, uint32_t alignment)
{
    const size_t align = std::max<size_t>(alignment ? alignment : 16, 16);
    if (size > SIZE_MAX - align) {
        osFailure_ = size;
        return nullptr;
    }
    const size_t rounded = std::max(roundUp(size, align), align);

    if (rounded < BinnedSizeLimit) {
        SizeClass& cls = *sizeToClass_[rounded];
        PoolRecord* pool = cls.firstPool;
        if (!pool)
            pool = createPool(cls, PoolBytes, static_cast<uint32_t>(rounded));
        return pool ? takeBlock(cls, pool, size) : nullptr;
    }

    const uint32_t firstPage = pageClasses_[0].blockSize;
    const uint32_t secondPage = pageClasses_[1].blockSize;
    if (align == 16 && (rounded <= firstPage || (rounded > pageSize_ && rounded <= secondPage))) {
        const bool first = rounded < pageSize_;
        SizeClass& cls = first ? pageClasses_[0] : pageClasses_[1];
        PoolRecord* pool = cls.firstPool;
        if (!pool)
            pool =
                createPool(cls, (first ? 3 : 6) * pageSize_, first ? BinnedSizeLimit : BinnedSizeLimit + 1);
        return pool ? takeBlock(cls, pool, size) : nullptr;
    }

    if (rounded > SIZE_MAX - pageSize_) {
        osFailure_ = rounded;
        return nullptr;
    }
    size_t regionBytes = roundUp(rounded, pageSize_);
    void* region = cachedOsAlloc(regionBytes, regionBytes);
    if (!region)
        return nullptr;
    PoolRecord* record = recordFor(reinterpret_cast<uintptr_t>(region));
    if (!record)
        return nullptr;
    record->classIndex = OsClassIndex;
    record->allocSize = static_cast<uint32_t>(std::min<uint64_t>(rounded, UINT32_MAX));
    record->regionBytes = regionBytes;
    record->largeBytes = rounded;
    // Only the tail past the request is poisoned: the region is fresh or was poisoned when cached.
    ZELK_UNPOISON(region, size);
    ZELK_POISON(static_cast<char*>(region) + size, regionBytes - size);
    return region;
}

MallocBinned::PoolRecord* MallocBinned::createPool(SizeClass& cls, uint32_t poolSize, uint32_t classIndex)
{
    const uint32_t blocks = poolSize / cls.blockSize;
    const uint32_t bytes = blocks * cls.blockSize;
    const size_t regionBytes = roundUp(bytes, pageSize_);
    size_t actual;
    char* region = static_cast<char*>(cachedOsAlloc(regionBytes, actual));
    if (!region)
        return nullptr;
    ZELK_POISON(region, actual);

    PoolRecord* pool = recordFor(reinterpret_cast<uintptr_t>(region));
    if (!pool)
        return nullptr;
    for (size_t offset = pageSize_, k = 1; offset < regionBytes; offset += pageSize_, ++k) {
        PoolRecord* page = recordFor(reinterpret_cast<uintptr_t>(region + offset));
        if (!page)
            return nullptr;
        page->classIndex = static_cast<uint16_t>(k - 1);
        page->allocSize = 0;
        page->head = pool;
    }

    linkHead(cls.firstPool, pool);
    pool->takenBlocks = 0;
    pool->classIndex = static_cast<uint16_t>(classIndex);
    pool->allocSize = bytes;
    pool->firstFree = reinterpret_cast<FreeRun*>(region);
    storeRun(region, FreeRun{nullptr, blocks});
    return pool;
}

void* MallocBinned::takeBlock(SizeClass& cls, PoolRecord* pool, size_t requested)
{
    ++pool->takenBlocks;
    FreeRun* runAt = pool->firstFree;
    FreeRun run = loadRun<FreeRun>(runAt);
    --run.freeBlocks;
    // The block handed out is the last of the run, so a fresh pool is used from its end.
    char* block = reinterpret_cast<char*>(runAt) + size_t(run.freeBlocks) * cls.blockSize;
    if (run.freeBlocks == 0) {
        pool->firstFree = run.next;
        if (!pool->firstFree) {
            unlink(pool);
            linkHead(cls.exhaustedPool, pool);
        }
    } else {
        storeRun(runAt, run);
    }
    ZELK_UNPOISON(block, requested);
    return block;
}

// ---------------------------------------------------------------------------------------------
// Release and resizing

void MallocBinned::free(void* ptr)
{
    if (!ptr)
        return;
    ThreadCache* cache = t_lastCache;
    if (threadCaches_ && (!cache || cache->owner != this))
        cache = threadCache();
    if (threadCaches_ && cache) {
        // The records of a live block's pool do not change while it lives, so they are read
        // without the lock.
        uintptr_t regionStart;
        const PoolRecord* record = findBlockRecord(ptr, regionStart);
        if (!record)
            return;
        if (record->classIndex < BinnedSizeLimit) {
            const uint32_t classIndex = sizeToClassIndex_[record->classIndex];
            ThreadCache::Bin& bin = cache->bins[classIndex];
            ZELK_POISON(ptr, sizeClasses_[classIndex].blockSize);
            storeRun<void*>(ptr, bin.head);
            bin.head = ptr;
            const uint32_t limit = cacheLimits_[classIndex];
            if (++bin.count > limit)
                drain(*cache, classIndex, limit / 2);
            return;
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    uintptr_t regionStart;
    PoolRecord* record = findBlockRecord(ptr, regionStart);
    if (record)
        releaseBlock(record, regionStart, ptr);
}

void MallocBinned::releaseBlock(PoolRecord* record, uintptr_t regionStart, void* ptr)
{
    if (record->classIndex >= OsClassIndex) {
        cachedOsRelease(reinterpret_cast<void*>(regionStart), record->regionBytes);
        return;
    }
    SizeClass& cls = *sizeToClass_[record->classIndex];
    if (!record->firstFree) {
        unlink(record);
        linkHead(cls.firstPool, record);
    }
    ZELK_POISON(ptr, cls.blockSize);
    storeRun(ptr, FreeRun{record->firstFree, 1});
    record->firstFree = static_cast<FreeRun*>(ptr);
    if (--record->takenBlocks == 0) {
        unlink(record);
        const size_t regionBytes = roundUp(record->allocSize, pageSize_);
        record->classIndex = 0;
        record->allocSize = 0;
        cachedOsRelease(reinterpret_cast<void*>(regionStart), regionBytes);
    }
}

void* MallocBinned::realloc(void* ptr, size_t size, uint32_t alignment)
{
    if (!ptr)
        return malloc(size, alignment);
    if (size == 0) {
        free(ptr);
        return nullptr;
    }
    const size_t align = std::max<size_t>(alignment ? alignment : 16, 16);
    const size_t rounded = size > SIZE_MAX - align ? SIZE_MAX : std::max(roundUp(size, align), align);

    size_t keep;
    {
        std::lock_guard<std::mutex> guard(lock_);
        uintptr_t regionStart;
        PoolRecord* record = findBlockRecord(ptr, regionStart);
        if (!record)
            return nullptr;
        if (record->classIndex < OsClassIndex) {
            const SizeClass& cls = *sizeToClass_[record->classIndex];
            if (record->classIndex >= BinnedSizeLimit) {
                // A page-class block stays while the size still belongs to its class.
                const uint32_t below = &cls == &pageClasses_[0] ? BinnedSizeLimit : pageClasses_[0].blockSize;
                if (rounded > below && rounded <= cls.blockSize) {
                    ZELK_POISON(ptr, cls.blockSize);
                    ZELK_UNPOISON(ptr, size);
                    return ptr;
                }
            }
            keep = std::min<size_t>(cls.blockSize, size);
        } else {
            const uint64_t regionBytes = record->regionBytes;
            if (rounded <= regionBytes && 3 * rounded >= 2 * regionBytes) {
                const uint64_t was = record->largeBytes;
                record->allocSize = static_cast<uint32_t>(std::min<uint64_t>(rounded, UINT32_MAX));
                record->largeBytes = rounded;
                if (rounded < was)
                    ZELK_POISON(static_cast<char*>(ptr) + size, was - size);
                ZELK_UNPOISON(ptr, size);
                return ptr;
            }
            keep = std::min<size_t>(record->largeBytes, size);
        }
    }
    void* moved = malloc(size, alignment);
    // The old block is released next; bytes past its last request may be copied too.
    ZELK_UNPOISON(ptr, keep);
    std::memcpy(moved, ptr, keep);
    free(ptr);
    return moved;
}

bool MallocBinned::getAllocationSize(void* ptr, size_t& size)
{
    if (!ptr)
        return false;
    std::lock_guard<std::mutex> guard(lock_);
    uintptr_t regionStart;
    const PoolRecord* record = findBlockRecord(ptr, regionStart);
    if (!record)
        return false;
    size =
        record->classIndex < OsClassIndex ? sizeToClass_[record->classIndex]->blockSize : record->largeBytes;
    return true;
}

bool MallocBinned::checkHeap()
{
    std::lock_guard<std::mutex> guard(lock_);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Thread caches

MallocBinned::~MallocBinned()
{
    std::lock_guard<std::mutex> guard(lock_);
    for (ThreadCache* cache = caches_; cache; cache = cache->nextInOwner)
        cache->owner = nullptr;
    caches_ = nullptr;
}

MallocBinned::ThreadCache* MallocBinned::threadCache()
{
    if (ThreadCache* last = t_lastCache; last && last->owner == this)
        return last;
    if (t_cachesGone)
        return nullptr;
    MallocBinned::ThreadCache** freeSlot = nullptr;
    for (auto& slot : t_caches.slots) {
        if (slot && slot->owner == this)
            return t_lastCache = slot;
        if (slot && !slot->owner) {
            if (t_lastCache == slot)
                t_lastCache = nullptr;
            std::free(slot); // its allocator is gone
            slot = nullptr;
        }
        if (!slot && !freeSlot)
            freeSlot = &slot;
    }
    if (!freeSlot)
        return nullptr;
    // The C heap: this allocator must not recurse into itself for its own bookkeeping.
    auto* cache = static_cast<ThreadCache*>(std::calloc(1, sizeof(ThreadCache)));
    if (!cache)
        return nullptr;
    cache->owner = this;
    {
        std::lock_guard<std::mutex> guard(lock_);
        cache->nextInOwner = caches_;
        caches_ = cache;
    }
    *freeSlot = cache;
    return t_lastCache = cache;
}

void* MallocBinned::refill(ThreadCache& cache, uint32_t classIndex, size_t rounded)
{
    std::lock_guard<std::mutex> guard(lock_);
    SizeClass& cls = sizeClasses_[classIndex];
    const uint32_t batch = cacheLimit(cls.blockSize) / 2;
    void* first = nullptr;
    ThreadCache::Bin& bin = cache.bins[classIndex];
    for (uint32_t k = 0; k < batch; ++k) {
        PoolRecord* pool =
            cls.firstPool ? cls.firstPool : createPool(cls, PoolBytes, static_cast<uint32_t>(rounded));
        if (!pool)
            break;
        void* block = takeBlock(cls, pool, 0);
        if (!first) {
            first = block;
            continue;
        }
        storeRun<void*>(block, bin.head);
        bin.head = block;
        ++bin.count;
    }
    return first;
}

void MallocBinned::drain(ThreadCache& cache, uint32_t classIndex, uint32_t keep)
{
    std::lock_guard<std::mutex> guard(lock_);
    ThreadCache::Bin& bin = cache.bins[classIndex];
    while (bin.count > keep) {
        void* block = bin.head;
        bin.head = loadRun<void*>(block);
        --bin.count;
        uintptr_t regionStart;
        if (PoolRecord* record = findBlockRecord(block, regionStart))
            releaseBlock(record, regionStart, block);
    }
}

void MallocBinned::retireThreadCache(ThreadCache* cache)
{
    for (uint32_t i = 0; i < NumSizeClasses; ++i)
        drain(*cache, i, 0);
    std::lock_guard<std::mutex> guard(lock_);
    for (ThreadCache** link = &caches_; *link; link = &(*link)->nextInOwner)
        if (*link == cache) {
            *link = cache->nextInOwner;
            break;
        }
    cache->owner = nullptr;
}

void MallocBinned::flushThreadCache()
{
    if (!threadCaches_ || t_cachesGone)
        return;
    for (auto& slot : t_caches.slots)
        if (slot && slot->owner == this)
            for (uint32_t i = 0; i < NumSizeClasses; ++i)
                drain(*slot, i, 0);
}

namespace {

ThreadCacheSlots::~ThreadCacheSlots()
{
    t_cachesGone = true;
    t_lastCache = nullptr;
    for (auto& slot : slots) {
        if (!slot)
            continue;
        if (MallocBinned* owner = slot->owner)
            owner->retireThreadCache(slot);
        std::free(slot);
        slot = nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Page records

// The bucket table and its chains are read without the lock when a thread-cached block is freed:
// whatever a reader may reach is complete before it is published (release), and read with
// acquire. Buckets and record arrays are never taken away.
bool MallocBinned::createBucketTable()
{
    const size_t bytes = roundUp(bucketCount_ * sizeof(PageBucket), pageSize_);
    auto* table = static_cast<PageBucket*>(osAlloc(bytes));
    if (!table)
        return false;
    for (uint64_t i = 0; i < bucketCount_; ++i)
        table[i] = PageBucket{0, nullptr, &table[i], &table[i]};
    __atomic_store_n(&buckets_, table, __ATOMIC_RELEASE);
    return true;
}

MallocBinned::PageBucket* MallocBinned::takeSpareBucket()
{
    if (!bucketFreeList_) {
        auto* spares = static_cast<PageBucket*>(osAlloc(pageSize_));
        if (!spares)
            return nullptr;
        const uint32_t count = pageSize_ / sizeof(PageBucket);
        for (uint32_t i = 0; i < count; ++i)
            spares[i].next = i + 1 < count ? &spares[i + 1] : nullptr;
        bucketFreeList_ = spares;
    }
    PageBucket* bucket = bucketFreeList_;
    bucketFreeList_ = bucket->next;
    *bucket = PageBucket{0, nullptr, bucket, bucket};
    return bucket;
}

MallocBinned::PoolRecord* MallocBinned::recordFor(uintptr_t address)
{
    if (!buckets_ && !createBucketTable())
        return nullptr;
    const uint64_t key = address >> bucketKeyShift_;
    PageBucket* start = &buckets_[key & (bucketCount_ - 1)];
    PageBucket* bucket = start;
    do {
        if (bucket->key == key || !bucket->records)
            break;
        bucket = bucket->next;
    } while (bucket != start);

    if (bucket == start && start->key != key && start->records) {
        bucket = takeSpareBucket();
        if (!bucket)
            return nullptr;
        bucket->next = start;
        bucket->prev = start->prev;
        __atomic_store_n(&start->prev->next, bucket, __ATOMIC_RELEASE);
        start->prev = bucket;
    }
    if (!bucket->records) {
        auto* records = static_cast<PoolRecord*>(osAlloc(recordsPerArray_ * sizeof(PoolRecord)));
        if (!records)
            return nullptr;
        bucket->key = key;
        __atomic_store_n(&bucket->records, records, __ATOMIC_RELEASE);
    }
    return &bucket->records[(address >> pageShift_) & recordMask_];
}

MallocBinned::PoolRecord* MallocBinned::existingRecord(uintptr_t page) const
{
    const uint64_t key = page >> bucketKeyShift_;
    PageBucket* table = __atomic_load_n(&buckets_, __ATOMIC_ACQUIRE);
    PageBucket* start = &table[key & (bucketCount_ - 1)];
    PageBucket* bucket = start;
    do {
        PoolRecord* records = __atomic_load_n(&bucket->records, __ATOMIC_ACQUIRE);
        if (records && bucket->key == key)
            return &records[(page >> pageShift_) & recordMask_];
        bucket = __atomic_load_n(&bucket->next, __ATOMIC_ACQUIRE);
    } while (bucket != start);
    return nullptr;
}

MallocBinned::PoolRecord* MallocBinned::findBlockRecord(const void* ptr, uintptr_t& regionStart) const
{
    if (!__atomic_load_n(&buckets_, __ATOMIC_ACQUIRE))
        return nullptr;
    uintptr_t page = reinterpret_cast<uintptr_t>(ptr) & ~(uintptr_t(pageSize_) - 1);
    // A further page of a pool leads straight to its first page's record.
    if (PoolRecord* record = existingRecord(page)) {
        if (record->allocSize != 0) {
            regionStart = page;
            return record;
        }
        if (record->head && record->head->allocSize != 0) {
            regionStart = page - (uintptr_t(record->classIndex) + 1) * pageSize_;
            return record->head;
        }
    }
    const uint32_t tries = PoolBytes / pageSize_ + 1;
    for (uint32_t i = 0; i < tries; ++i) {
        PoolRecord* record = existingRecord(page);
        if (!record) {
            page -= pageSize_;
        } else if (record->allocSize == 0) {
            page -= (uintptr_t(record->classIndex) + 1) * pageSize_;
        } else {
            regionStart = page;
            return record;
        }
    }
    return nullptr;
}

void MallocBinned::linkHead(PoolRecord*& head, PoolRecord* pool)
{
    pool->next = head;
    if (head)
        head->prevLink = &pool->next;
    pool->prevLink = &head;
    head = pool;
}

void MallocBinned::unlink(PoolRecord* pool)
{
    *pool->prevLink = pool->next;
    if (pool->next)
        pool->next->prevLink = pool->prevLink;
    pool->next = nullptr;
    pool->prevLink = nullptr;
}

// ---------------------------------------------------------------------------------------------
// System regions and their cache

void* MallocBinned::osAlloc(size_t bytes)
{
    void* region = OSPages::Allocate(bytes, pageSize_);
    if (!region) {
        flushCache();
        region = OSPages::Allocate(bytes, pageSize_);
    }
    if (!region)
        osFailure_ = bytes;
    return region;
}

void* MallocBinned::cachedOsAlloc(size_t bytes, size_t& actual)
{
    // The first cached region at most a third larger than the request.
    for (uint32_t i = 0; i < cachedCount_; ++i) {
        CachedRegion& slot = cachedBlocks_[i];
        if (slot.size >= bytes && slot.size * 3 <= uint64_t(bytes) * 4) {
            void* region = slot.address;
            actual = slot.size;
            cachedBytes_ -= static_cast<uint32_t>(slot.size);
            slot = cachedBlocks_[--cachedCount_];
            return region;
        }
    }
    actual = bytes;
    return osAlloc(bytes);
}

void MallocBinned::cachedOsRelease(void* region, size_t bytes)
{
    if (bytes > MaxCachedRegionBytes || cachedBytes_ + bytes > MaxCachedBytes) {
        osRelease(region, bytes);
        return;
    }
    if (cachedCount_ == MaxCachedRegions) {
        CachedRegion& last = cachedBlocks_[--cachedCount_];
        cachedBytes_ -= static_cast<uint32_t>(last.size);
        osRelease(last.address, last.size);
    }
    ZELK_POISON(region, bytes);
    cachedBlocks_[cachedCount_++] = CachedRegion{region, bytes};
    cachedBytes_ += static_cast<uint32_t>(bytes);
}

void MallocBinned::osRelease(void* region, size_t bytes)
{
    // The shadow of unmapped memory must be clean for whoever maps that address next.
    ZELK_UNPOISON(region, bytes);
    OSPages::Release(region, bytes);
}

void MallocBinned::flushCache()
{
    for (uint32_t i = 0; i < cachedCount_; ++i)
        osRelease(cachedBlocks_[i].address, cachedBlocks_[i].size);
    cachedCount_ = 0;
    cachedBytes_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Exhaustion

void MallocBinned::outOfMemory(size_t osBytes, size_t size, uint32_t alignment)
{
    // A report that itself runs out of memory ends the process at once.
    static std::atomic<bool> reporting{false};
    if (reporting.exchange(true)) {
        std::fputs("[MallocBinned] OutOfMemory while reporting\n", stderr);
        std::abort();
    }
    reportError("[OSAlloc] BinnedAllocFromOS return null ! NewSize=%zu", osBytes);
    Log::capture(__FILE__, __LINE__, "ZELK::MallocBinned::OSAlloc", LogLevel::Error,
                 "[OSAlloc] BinnedAllocFromOS return null ! NewSize=%zu", osBytes);
    reportError("[MallocBinned] OutOfMemory! Size=%llu Alignment=%d", static_cast<unsigned long long>(size),
                static_cast<int>(alignment));
    // No caller checks for null, so handing one back would only move the crash elsewhere: the
    // report is made at FATAL, written out, and the process ends.
    Log::capture(__FILE__, __LINE__, "ZELK::MallocBinned::OutOfMemory", LogLevel::Fatal,
                 "[MallocBinned] OutOfMemory! Size=%llu Alignment=%d", static_cast<unsigned long long>(size),
                 static_cast<int>(alignment));
    Log::flush();
    std::abort();
}

} // namespace ZELK
