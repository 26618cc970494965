#include "Util/ByteCursor.h"

namespace ZELK {

void ByteCursor::fail(const char* field, const std::string& why) const
{
    throw ByteCursorError(mSource + ": field '" + field + "' at offset " + std::to_string(mPos) + ": " + why);
}

uint64_t ByteCursor::checkedBytes(uint64_t count, uint64_t itemSize, const char* field) const
{
    // Both factors come from the file; an overflowing product is as wrong as a too large one.
    if (itemSize != 0 && count > left() / itemSize)
        fail(field, "needs " + std::to_string(count) + " x " + std::to_string(itemSize) + " bytes, " +
                        std::to_string(left()) + " left");
    return count * itemSize;
}

} // namespace ZELK
