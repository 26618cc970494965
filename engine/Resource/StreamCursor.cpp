#include "Resource/StreamCursor.h"

#include <cinttypes>
#include <cstdio>

#include "Object/Exception.h"
#include "Resource/DataStream.h"

namespace ZELK {

StreamCursor::StreamCursor(DataStream& stream, const String& fileName)
    : mStream(stream), mFileName(fileName), mSize(stream.size())
{
}

uint64_t StreamCursor::offset() const
{
    return mStream.tell();
}

uint64_t StreamCursor::left() const
{
    const uint64_t at = mStream.tell();
    return at < mSize ? mSize - at : 0;
}

void StreamCursor::fail(const char* field, const char* why) const
{
    char text[160];
    std::snprintf(text, sizeof text, ": %s at offset %" PRIu64 ": %s", field, offset(), why);
    ZELK_EXCEPT(mFileName + text);
}

void StreamCursor::readBytes(void* buffer, uint64_t count, const char* field)
{
    if (count > left())
        fail(field, "past the end of the file");
    if (count && mStream.read(buffer, count) != count)
        fail(field, "short read");
}

void StreamCursor::skip(uint64_t count, const char* field)
{
    if (count > left())
        fail(field, "past the end of the file");
    mStream.seek(mStream.tell() + count);
}

uint32_t StreamCursor::readCount(uint64_t recordSize, const char* field)
{
    const uint32_t count = read<uint32_t>(field);
    if (recordSize && uint64_t(count) > left() / recordSize)
        fail(field, "more records than the file holds");
    return count;
}

String StreamCursor::readName(uint32_t maxLength, const char* field)
{
    const uint32_t length = read<uint32_t>(field);
    if (length > maxLength)
        fail(field, "name too long");
    String name(length, '\0');
    readBytes(&name[0], length, field);
    name.resize(std::strlen(name.c_str()));
    return name;
}

String StreamCursor::readTruncatedName(uint32_t keepLength, const char* field)
{
    const uint32_t length = read<uint32_t>(field);
    const uint32_t kept = length < keepLength ? length : keepLength;
    String name(kept, '\0');
    readBytes(&name[0], kept, field);
    skip(length - kept, field);
    name.resize(std::strlen(name.c_str()));
    return name;
}

} // namespace ZELK
