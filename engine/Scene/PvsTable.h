#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Vector3.h"

namespace ZELK {

// The potentially visible set of a scene (".lrb"): a grid of cells over a box, each cell with a
// list of visible object ids and a list of neighbour cells whose ids it also sees. Every offset,
// count and index of the file is checked against the bytes present before it is used; what does
// not fit is skipped with a log line.
class PvsTable
{
public:
    static constexpr uint32_t kMaxIds = 65536;
    static constexpr uint32_t kIdLimit = 1u << 20;
    static constexpr size_t kHeaderSize = 49;
    static constexpr size_t kCellSize = 32;

    // Takes the file's bytes; false (with a log line naming the field) when the header or the
    // cell table does not fit, which leaves the table empty.
    bool load(std::vector<uint8_t> data, const std::string& fileName);
    bool isLoaded() const { return mCellCount != 0; }
    uint32_t getCellCount() const { return mCellCount; }

    // The distinct ids visible from the point (at most kMaxIds), from the first cell that holds it;
    // none outside the box or where no cell covers the point.
    std::vector<uint32_t> query(const Vector3& point) const;

private:
    struct Cell
    {
        int32_t min[3], max[3];
        uint32_t neighbours, visible;
    };
    bool readU32(size_t offset, uint32_t& out) const;
    bool readF32(size_t offset, float& out) const;
    Cell cellAt(uint32_t index) const;
    // Appends the ids of one visible list; false when the list does not fit.
    bool appendVisible(uint32_t offset, std::vector<uint32_t>& ids, std::vector<uint8_t>& seen) const;

    std::vector<uint8_t> mData;
    std::string mFileName;
    float mCellSize[3] = {0, 0, 0};
    Vector3 mMin, mMax;
    uint32_t mCellTable = 0;
    uint32_t mCellCount = 0;
};

} // namespace ZELK
