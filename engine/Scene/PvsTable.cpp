#include "Scene/PvsTable.h"

#include <cmath>
#include <cstring>

#include "Log/Log.h"

namespace ZELK {

bool PvsTable::readU32(size_t offset, uint32_t& out) const
{
    if (offset > mData.size() || mData.size() - offset < 4)
        return false;
    std::memcpy(&out, mData.data() + offset, 4);
    return true;
}

bool PvsTable::readF32(size_t offset, float& out) const
{
    uint32_t bits = 0;
    if (!readU32(offset, bits))
        return false;
    std::memcpy(&out, &bits, 4);
    return true;
}

bool PvsTable::load(std::vector<uint8_t> data, const std::string& fileName)
{
    mData = std::move(data);
    mFileName = fileName;
    mCellCount = 0;
    if (mData.size() < kHeaderSize) {
        ZELK_LOG_ERROR("PVS file %s: header needs %zu bytes, the file has %zu", fileName.c_str(), kHeaderSize,
                       mData.size());
        return false;
    }
    float box[6];
    for (int i = 0; i < 3; ++i)
        readF32(5 + 4 * i, mCellSize[i]);
    for (int i = 0; i < 6; ++i)
        readF32(17 + 4 * i, box[i]);
    mMin = Vector3(box[0], box[1], box[2]);
    mMax = Vector3(box[3], box[4], box[5]);
    uint32_t tableSize = 0;
    readU32(41, mCellTable);
    readU32(45, tableSize);
    for (float size : mCellSize) {
        if (!(size > 0.0f) || !std::isfinite(size)) {
            ZELK_LOG_WARNING("PVS file %s: cell size %g at offset 5 disables the table", fileName.c_str(),
                             size);
            return false;
        }
    }
    // Sizes in 64 bits: offset + size may pass 4 GiB.
    if (tableSize < kCellSize || uint64_t(mCellTable) + tableSize > mData.size()) {
        ZELK_LOG_ERROR(
            "PVS file %s: cell table at offset %u of %u bytes (field at offset 41) does not fit the "
            "file's %zu bytes",
            fileName.c_str(), mCellTable, tableSize, mData.size());
        return false;
    }
    mCellCount = tableSize / kCellSize;
    return true;
}

PvsTable::Cell PvsTable::cellAt(uint32_t index) const
{
    Cell cell{};
    const size_t at = size_t(mCellTable) + size_t(index) * kCellSize; // inside the table, checked at load
    std::memcpy(cell.min, mData.data() + at, 12);
    std::memcpy(cell.max, mData.data() + at + 12, 12);
    std::memcpy(&cell.neighbours, mData.data() + at + 24, 4);
    std::memcpy(&cell.visible, mData.data() + at + 28, 4);
    return cell;
}

bool PvsTable::appendVisible(uint32_t offset, std::vector<uint32_t>& ids, std::vector<uint8_t>& seen) const
{
    uint32_t count = 0;
    if (!readU32(offset, count) || uint64_t(count) * 4 > mData.size() - offset - 4) {
        ZELK_LOG_ERROR("PVS file %s: visible list at offset %u does not fit the file", mFileName.c_str(),
                       offset);
        return false;
    }
    bool skipped = false;
    for (uint32_t i = 0; i < count && ids.size() < kMaxIds; ++i) {
        uint32_t id = 0;
        readU32(size_t(offset) + 4 + size_t(i) * 4, id);
        if (id >= kIdLimit) {
            skipped = true;
            continue;
        }
        if (!(seen[id >> 3] & (1u << (id & 7)))) {
            seen[id >> 3] |= uint8_t(1u << (id & 7));
            ids.push_back(id);
        }
    }
    if (skipped)
        ZELK_LOG_WARNING("PVS file %s: ids of %u or more in the list at offset %u skipped", mFileName.c_str(),
                         kIdLimit, offset);
    return true;
}

std::vector<uint32_t> PvsTable::query(const Vector3& point) const
{
    std::vector<uint32_t> ids;
    if (!isLoaded())
        return ids;
    const float p[3] = {point.x, point.y, point.z};
    const float lo[3] = {mMin.x, mMin.y, mMin.z};
    const float hi[3] = {mMax.x, mMax.y, mMax.z};
    int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        if (!(p[i] >= lo[i] && p[i] <= hi[i]))
            return ids;
        const float at = (p[i] - lo[i]) / mCellSize[i];
        if (!(at >= -2147483648.0f && at < 2147483648.0f))
            return ids;
        c[i] = int32_t(at);
    }
    for (uint32_t index = 0; index < mCellCount; ++index) {
        const Cell cell = cellAt(index);
        bool inside = true;
        for (int i = 0; i < 3; ++i)
            inside = inside && cell.min[i] <= c[i] && c[i] <= cell.max[i];
        if (!inside)
            continue;
        std::vector<uint8_t> seen(kIdLimit / 8, 0);
        appendVisible(cell.visible, ids, seen);
        uint32_t neighbours = 0;
        if (!readU32(cell.neighbours, neighbours) ||
            uint64_t(neighbours) * 4 > mData.size() - cell.neighbours - 4) {
            ZELK_LOG_ERROR("PVS file %s: neighbour list at offset %u of cell %u does not fit the file",
                           mFileName.c_str(), cell.neighbours, index);
            return ids;
        }
        for (uint32_t n = 0; n < neighbours && ids.size() < kMaxIds; ++n) {
            uint32_t other = 0;
            readU32(size_t(cell.neighbours) + 4 + size_t(n) * 4, other);
            if (other >= mCellCount) {
                ZELK_LOG_WARNING("PVS file %s: neighbour %u of cell %u is not a cell (%u cells)",
                                 mFileName.c_str(), other, index, mCellCount);
                continue;
            }
            appendVisible(cellAt(other).visible, ids, seen);
        }
        return ids;
    }
    return ids;
}

} // namespace ZELK
