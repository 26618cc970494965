#pragma once

// The engine's binned allocator. Small requests come from per-size pools carved out of 64 KiB
// regions; larger ones straight from the operating system, with a small cache of recently released
// regions. One mutex guards the pools; with thread caches on, each thread keeps a few free blocks
// of every small size class, so most small requests and releases take no lock at all.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace ZELK {

class MallocInterface
{
public:
    virtual ~MallocInterface() = default;
    virtual void* malloc(size_t size, uint32_t alignment) = 0;
    virtual void* realloc(void* ptr, size_t size, uint32_t alignment) = 0;
    virtual void free(void* ptr) = 0;
};

class MallocBinned : public MallocInterface
{
public:
    struct ThreadCache;

    // pageSize: the page granularity of pools and regions; addressLimit: the address range the
    // page hash table is sized for (chains absorb addresses beyond it).
    // threadCaches: small blocks pass through per-thread caches (the process allocator has them);
    // without them every call takes the lock and pools are used exactly in request order.
    MallocBinned(uint32_t pageSize, uint64_t addressLimit, bool threadCaches = false);
    // Keeps every region it took: blocks may outlive the allocator object. Threads' caches are
    // detached and their blocks stay where they are.
    ~MallocBinned() override;
    MallocBinned(const MallocBinned&) = delete;
    MallocBinned& operator=(const MallocBinned&) = delete;

    // Never answers null: when the system refuses memory the process reports it and aborts.
    void* malloc(size_t size, uint32_t alignment) override;
    // A size of 0 frees the block and answers null; a pointer this allocator does not know answers
    // null and is left alone.
    void* realloc(void* ptr, size_t size, uint32_t alignment) override;
    // Null and pointers this allocator does not know are ignored.
    void free(void* ptr) override;

    virtual bool isThreadSafe() const { return true; }
    // The usable size of a block: its class's block size, or the rounded request of a large block.
    virtual bool getAllocationSize(void* ptr, size_t& size);
    virtual bool checkHeap();
    virtual void reservedHookA() {}
    virtual void reservedHookB() {}
    virtual const char* getAllocatorName() const { return "binned"; }

    // The process-wide allocator, created on first use and never destroyed.
    static MallocBinned* getGlobal();

    // Returns the calling thread's cached blocks to the pools.
    void flushThreadCache();
    // Returns a thread's cache to the pools and forgets it (its thread is ending).
    void retireThreadCache(ThreadCache* cache);
    bool hasThreadCaches() const { return threadCaches_; }

    static constexpr uint32_t NumSizeClasses = 41;
    static constexpr uint32_t BinnedSizeLimit = 32768;
    static constexpr uint32_t PoolBytes = 65536;

private:
    struct FreeRun;
    struct PoolRecord;
    struct PageBucket;
    struct SizeClass
    {
        PoolRecord* firstPool = nullptr;
        PoolRecord* exhaustedPool = nullptr;
        uint32_t blockSize = 0;
    };
    struct CachedRegion
    {
        void* address = nullptr;
        uint64_t size = 0;
    };

    static constexpr uint32_t OsClassIndex = BinnedSizeLimit + 2;
    static constexpr uint32_t MaxCachedRegions = 32;
    static constexpr uint64_t MaxCachedRegionBytes = 65536;
    static constexpr uint64_t MaxCachedBytes = 4u << 20;

    // Everything below runs under lock_. A null result means the system refused osFailure bytes.
    void* allocateLocked(size_t size, uint32_t alignment);
    void* takeBlock(SizeClass& cls, PoolRecord* pool, size_t requested);
    PoolRecord* createPool(SizeClass& cls, uint32_t poolSize, uint32_t classIndex);
    PoolRecord* recordFor(uintptr_t address);
    PoolRecord* existingRecord(uintptr_t page) const;
    PoolRecord* findBlockRecord(const void* ptr, uintptr_t& regionStart) const;
    bool createBucketTable();
    PageBucket* takeSpareBucket();
    void releaseBlock(PoolRecord* record, uintptr_t regionStart, void* ptr);

    ThreadCache* threadCache();
    void* refill(ThreadCache& cache, uint32_t classIndex, size_t size);
    void drain(ThreadCache& cache, uint32_t classIndex, uint32_t keep);

    void* osAlloc(size_t bytes);
    void* cachedOsAlloc(size_t bytes, size_t& actual);
    void cachedOsRelease(void* region, size_t bytes);
    void osRelease(void* region, size_t bytes);
    void flushCache();

    static void linkHead(PoolRecord*& head, PoolRecord* pool);
    static void unlink(PoolRecord* pool);
    static size_t roundUp(size_t value, size_t multiple)
    {
        if ((multiple & (multiple - 1)) == 0)
            return (value + multiple - 1) & ~(multiple - 1);
        return (value + multiple - 1) / multiple * multiple;
    }

    [[noreturn]] static void outOfMemory(size_t osBytes, size_t size, uint32_t alignment);

    const bool threadCaches_;
    ThreadCache* caches_ = nullptr; // every thread's cache of this allocator, under lock_
    const uint64_t addressLimit_;
    std::mutex lock_;
    const uint32_t pageSize_;
    const uint32_t pageShift_;
    const uint32_t recordShift_;
    const uint32_t recordsPerArray_;
    const uint32_t bucketKeyShift_;
    const uint64_t recordMask_;
    const uint64_t bucketCount_;

    SizeClass sizeClasses_[NumSizeClasses];
    uint32_t cacheLimits_[NumSizeClasses];
    SizeClass osClass_;
    SizeClass pageClasses_[2];
    SizeClass* sizeToClass_[BinnedSizeLimit + 2];
    // The small class of a size below BinnedSizeLimit as an index: the thread caches' fast paths
    // read one byte instead of a pointer and a division.
    uint8_t sizeToClassIndex_[BinnedSizeLimit];

    PageBucket* buckets_ = nullptr;
    PageBucket* bucketFreeList_ = nullptr;

    CachedRegion cachedBlocks_[MaxCachedRegions];
    uint32_t cachedCount_ = 0;
    uint32_t cachedBytes_ = 0;

    // Bytes the system last refused, for the out-of-memory report made after the lock is released.
    size_t osFailure_ = 0;
};

} // namespace ZELK
