#pragma once
// Run-time statistics of heavy objects: how many of each counted kind are alive and how many bytes
// they hold. Objects report through the ObjectStat mix-in into the MemoryProfiler table.

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

#include <cstdint>
#include <mutex>

namespace ZELK {

// Statistics type ids; 0 means the object is not counted.
enum ObjectStatType : uint32_t
{
    OST_NONE = 0,
    OST_PART = 1,
    OST_PART_OPERATION = 2,
    OST_MESH_PART = 3,
    OST_TEXTURE = 4,
    OST_MESH = 5,
    OST_ENTITY = 6,
    OST_ANIMATION = 7,
};

class MemoryProfiler : public Singleton<MemoryProfiler>
{
public:
    struct Record
    {
        int32_t count = 0;
        uint64_t bytes = 0;
    };

    MemoryProfiler();

    // Creates the type's record on first use; counts one more object.
    void addObject(uint32_t type);
    // Counts one object less and takes its bytes off; floors at 0. Unknown types are ignored.
    void removeObject(uint32_t type, uint64_t size);
    void updateSize(uint32_t type, uint64_t delta, bool decrease);
    int32_t getCount(uint32_t type) const;
    uint64_t getMemorySize(uint32_t type) const;

private:
    // Counted objects are made and loaded on worker threads too.
    mutable std::mutex mLock;
    HashMap<uint32_t, Record> mRecords;
};

class ObjectStat
{
public:
    ObjectStat() = default;
    ObjectStat(const ObjectStat&) = delete;
    ObjectStat& operator=(const ObjectStat&) = delete;

    // The object's own fixed size plus its extra size; each counted class gives its own size.
    virtual uint64_t getTotalSize() const { return 0; }
    // Bytes held outside the object (vertex, index, texture data and the like).
    virtual uint64_t getExtraSize() const { return 0; }

    int32_t getStatType() const { return mStatType; }
    uint64_t getRecordedSize() const { return mRecordedSize; }

protected:
    virtual ~ObjectStat();

    // Counts the object under type, moving it from the type it had; called by each counted class's
    // constructor.
    void setStatType(int32_t type);
    // Reports the change of the total size since the last report.
    void refreshSize();

private:
    int32_t mStatType = 0;
    uint64_t mRecordedSize = 0;
};

} // namespace ZELK
