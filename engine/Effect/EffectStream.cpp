#include "Effect/EffectStream.h"

#include <cstring>
#include <string>

#include "Resource/DataStream.h"

namespace ZELK {

EffectFileError::EffectFileError(const char* field_, uint64_t offset_)
    : std::runtime_error(std::string("effect record ends inside ") + field_ + " at offset " +
                         std::to_string(offset_)),
      field(field_), offset(offset_)
{
}

EffectReader::EffectReader(DataStream& stream) : stream_(stream), size_(stream.size()) {}

uint64_t EffectReader::position() const
{
    return stream_.tell();
}

void EffectReader::require(uint64_t count, const char* field)
{
    const uint64_t at = stream_.tell();
    if (at >= size_ || count > size_ - at)
        throw EffectFileError(field, at);
}

void EffectReader::bytes(void* out, uint64_t count, const char* field)
{
    if (count == 0)
        return;
    require(count, field);
    if (stream_.read(out, count) != count)
        throw EffectFileError(field, stream_.tell());
}

void EffectReader::skip(uint64_t count, const char* field)
{
    if (count == 0)
        return;
    require(count, field);
    stream_.seek(stream_.tell() + count);
}

uint32_t EffectReader::u32(const char* field)
{
    uint32_t v;
    bytes(&v, 4, field);
    return v;
}

int32_t EffectReader::i32(const char* field)
{
    int32_t v;
    bytes(&v, 4, field);
    return v;
}

float EffectReader::f32(const char* field)
{
    float v;
    bytes(&v, 4, field);
    return v;
}

bool EffectReader::boolean(const char* field)
{
    uint8_t v;
    bytes(&v, 1, field);
    return v != 0;
}

void EffectReader::floats(float* out, int count, const char* field)
{
    bytes(out, 4u * static_cast<uint64_t>(count), field);
}

Vector3 EffectReader::vec3(const char* field)
{
    Vector3 v;
    floats(&v.x, 3, field);
    return v;
}

Quaternion EffectReader::quat(const char* field)
{
    float f[4];
    floats(f, 4, field);
    return Quaternion(f[0], f[1], f[2], f[3]);
}

String EffectReader::name(const char* field)
{
    const uint32_t length = u32(field);
    char buffer[kEffectNameBuffer] = {};
    const uint32_t kept = length < kEffectNameBuffer ? length : kEffectNameBuffer;
    bytes(buffer, kept, field);
    skip(length - kept, field);
    const size_t limit = kEffectNameBuffer - 1;
    return String(buffer, strnlen(buffer, kept < limit ? kept : limit));
}

void EffectWriter::bytes(const void* data, uint64_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    out_.insert(out_.end(), p, p + count);
}

void EffectWriter::quat(const Quaternion& q)
{
    const float f[4] = {q.w, q.x, q.y, q.z};
    floats(f, 4);
}

void EffectWriter::name(const String& text)
{
    u32(static_cast<uint32_t>(text.size()));
    bytes(text.data(), text.size());
}

} // namespace ZELK
