#pragma once
// One bounded reader for the engine's binary asset files (skeletons, animations, skins): every
// field is checked against the bytes left before it is read, counts are checked against what the
// rest of the file can hold before anything is allocated for them, and a failure names the file,
// the field and the offset. Values are copied raw (little-endian on disk and in memory).

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class DataStream;

class StreamCursor
{
public:
    StreamCursor(DataStream& stream, const String& fileName);

    uint64_t offset() const;
    uint64_t left() const;

    // Raises the engine exception "<file>: <field> at offset <n>: <why>".
    [[noreturn]] void fail(const char* field, const char* why) const;

    void readBytes(void* buffer, uint64_t count, const char* field);
    void skip(uint64_t count, const char* field);

    template <class T> T read(const char* field)
    {
        static_assert(std::is_trivially_copyable<T>::value, "raw fields only");
        T value;
        readBytes(&value, sizeof(T), field);
        return value;
    }

    // A 32-bit count of records of recordSize bytes each (at least 1), refused when the bytes left
    // cannot hold that many records.
    uint32_t readCount(uint64_t recordSize, const char* field);

    // A 32-bit length and that many raw bytes. A length above maxLength is refused; the name ends
    // at its first zero byte.
    String readName(uint32_t maxLength, const char* field);
    // The same, but a longer name keeps its first keepLength bytes and the rest is skipped.
    String readTruncatedName(uint32_t keepLength, const char* field);

private:
    DataStream& mStream;
    const String& mFileName;
    uint64_t mSize;
};

} // namespace ZELK
