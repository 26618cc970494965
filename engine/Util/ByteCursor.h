#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ZELK {

// A read of an outside file that went past its data or met a value out of range; says which file,
// which field and at which offset.
class ByteCursorError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads little-endian fields from a byte block and knows the bytes left: every count is checked
// in 64 bits before anything is read, so a damaged file fails with a clear message instead of
// reading outside the block.
class ByteCursor
{
public:
    ByteCursor(const void* data, uint64_t size, std::string source)
        : mData(static_cast<const uint8_t*>(data)), mSize(size), mSource(std::move(source))
    {
    }

    uint64_t tell() const { return mPos; }
    uint64_t size() const { return mSize; }
    uint64_t left() const { return mSize - mPos; }
    const std::string& source() const { return mSource; }

    uint8_t u8(const char* field) { return scalar<uint8_t>(field); }
    uint16_t u16(const char* field) { return scalar<uint16_t>(field); }
    uint32_t u32(const char* field) { return scalar<uint32_t>(field); }
    int32_t i32(const char* field) { return scalar<int32_t>(field); }
    float f32(const char* field) { return scalar<float>(field); }

    // `count` items of `itemSize` bytes, in place; the pointer stays valid while the block lives.
    const uint8_t* take(uint64_t count, uint64_t itemSize, const char* field)
    {
        const uint64_t bytes = checkedBytes(count, itemSize, field);
        const uint8_t* at = mData + mPos;
        mPos += bytes;
        return at;
    }
    void read(void* out, uint64_t bytes, const char* field)
    {
        std::memcpy(out, take(bytes, 1, field), bytes);
    }
    std::string string(uint64_t bytes, const char* field)
    {
        const uint8_t* at = take(bytes, 1, field);
        return std::string(reinterpret_cast<const char*>(at), bytes);
    }
    void skip(uint64_t bytes, const char* field) { take(bytes, 1, field); }

    // Raises the cursor's error for a field whose value is out of range.
    [[noreturn]] void fail(const char* field, const std::string& why) const;

private:
    template <class T> T scalar(const char* field)
    {
        T value;
        std::memcpy(&value, take(1, sizeof(T), field), sizeof(T));
        return value;
    }
    uint64_t checkedBytes(uint64_t count, uint64_t itemSize, const char* field) const;

    const uint8_t* mData;
    uint64_t mSize;
    uint64_t mPos = 0;
    std::string mSource;
};

} // namespace ZELK
