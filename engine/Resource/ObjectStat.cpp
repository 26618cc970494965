#include "Resource/ObjectStat.h"

namespace ZELK {

MemoryProfiler::MemoryProfiler()
{
    mRecords.max_load_factor(1.0f);
    mRecords.rehash(8);
}

void MemoryProfiler::addObject(uint32_t type)
{
    std::lock_guard<std::mutex> lock(mLock);
    ++mRecords[type].count;
}

void MemoryProfiler::removeObject(uint32_t type, uint64_t size)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto found = mRecords.find(type);
    if (found == mRecords.end())
        return;
    Record& record = found->second;
    record.count = record.count > 0 ? record.count - 1 : 0;
    record.bytes = record.bytes < size ? 0 : record.bytes - size;
}

void MemoryProfiler::updateSize(uint32_t type, uint64_t delta, bool decrease)
{
    std::lock_guard<std::mutex> lock(mLock);
    auto found = mRecords.find(type);
    if (found == mRecords.end())
        return;
    uint64_t& bytes = found->second.bytes;
    if (decrease)
        bytes = bytes < delta ? 0 : bytes - delta;
    else
        bytes += delta;
}

int32_t MemoryProfiler::getCount(uint32_t type) const
{
    std::lock_guard<std::mutex> lock(mLock);
    auto found = mRecords.find(type);
    return found == mRecords.end() ? 0 : found->second.count;
}

uint64_t MemoryProfiler::getMemorySize(uint32_t type) const
{
    std::lock_guard<std::mutex> lock(mLock);
    auto found = mRecords.find(type);
    return found == mRecords.end() ? 0 : found->second.bytes;
}

ObjectStat::~ObjectStat()
{
    MemoryProfiler* profiler = MemoryProfiler::Instance();
    if (mStatType != 0 && profiler)
        profiler->removeObject(static_cast<uint32_t>(mStatType), mRecordedSize);
}

void ObjectStat::setStatType(int32_t type)
{
    if (mStatType == type)
        return;
    MemoryProfiler* profiler = MemoryProfiler::Instance();
    if (mStatType != 0 && profiler)
        profiler->removeObject(static_cast<uint32_t>(mStatType), mRecordedSize);
    mStatType = type;
    mRecordedSize = 0;
    if (profiler)
        profiler->addObject(static_cast<uint32_t>(type));
    if (type != 0)
        refreshSize();
}

void ObjectStat::refreshSize()
{
    if (mStatType == 0)
        return;
    const uint64_t size = getTotalSize();
    if (MemoryProfiler* profiler = MemoryProfiler::Instance()) {
        const bool smaller = size < mRecordedSize;
        profiler->updateSize(static_cast<uint32_t>(mStatType),
                             smaller ? mRecordedSize - size : size - mRecordedSize, smaller);
    }
    mRecordedSize = size;
}

} // namespace ZELK
