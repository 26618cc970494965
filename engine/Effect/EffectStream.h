#pragma once

// Reading and writing the little-endian records of ".effect" files. Every read is bounded: a
// value that starts at or past the end of the stream, or does not fit in what is left, throws
// EffectFileError naming the field and the offset, and the file reader turns that into its
// damaged-file path. Nothing is read through the stream's big-endian helpers.

#include <cstdint>
#include <stdexcept>

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class DataStream;

// Versions of the ".effect" container: readable 0x10000..0x1000A, written 0x1000A.
constexpr uint32_t kEffectVersionMin = 0x10000;
constexpr uint32_t kEffectVersionCurrent = 0x1000A;
// Names keep at most this many bytes (the rest are skipped).
constexpr uint32_t kEffectNameBuffer = 128;

class EffectFileError : public std::runtime_error
{
public:
    EffectFileError(const char* field, uint64_t offset);
    const char* field;
    uint64_t offset;
};

class EffectReader
{
public:
    explicit EffectReader(DataStream& stream);

    // Throws unless `count` bytes are left at the position.
    void require(uint64_t count, const char* field);
    void bytes(void* out, uint64_t count, const char* field);
    void skip(uint64_t count, const char* field);

    uint32_t u32(const char* field);
    int32_t i32(const char* field);
    float f32(const char* field);
    bool boolean(const char* field);
    Vector3 vec3(const char* field);
    Quaternion quat(const char* field);
    void floats(float* out, int count, const char* field);
    // u32 length and bytes; keeps at most 127 bytes up to the first zero.
    String name(const char* field);

    uint64_t position() const;
    uint64_t size() const { return size_; }
    DataStream& stream() { return stream_; }

private:
    DataStream& stream_;
    uint64_t size_;
};

// Records are written into a growing byte buffer; the container hands it to a stream at once.
class EffectWriter
{
public:
    explicit EffectWriter(Vector<uint8_t>& out) : out_(out) {}

    void bytes(const void* data, uint64_t count);
    void u32(uint32_t v) { bytes(&v, 4); }
    void i32(int32_t v) { bytes(&v, 4); }
    void f32(float v) { bytes(&v, 4); }
    void boolean(bool v)
    {
        const uint8_t b = v ? 1 : 0;
        bytes(&b, 1);
    }
    void vec3(const Vector3& v) { floats(&v.x, 3); }
    void quat(const Quaternion& q);
    void floats(const float* v, int count) { bytes(v, 4u * static_cast<uint64_t>(count)); }
    void name(const String& text);

private:
    Vector<uint8_t>& out_;
};

} // namespace ZELK
