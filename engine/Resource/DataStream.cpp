#include "Resource/DataStream.h"

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Util/StringUtil.h"

#include <algorithm>
#include <cstring>

namespace ZELK {

namespace {

// Line operations of the base work in chunks of this many bytes and step back with a relative skip.
constexpr uint64_t LineChunk = 127;

template <class T> T readBigEndian(DataStream& stream)
{
    uint8_t bytes[sizeof(T)] = {};
    stream.read(bytes, sizeof(T));
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value = static_cast<T>((value << 8) | bytes[i]);
    return value;
}

template <class T> uint64_t writeBigEndian(DataStream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
    return stream.write(bytes, sizeof(T));
}

bool hasNewline(const String& delimiters)
{
    return delimiters.find('\n') != String::npos;
}

// Index of the first byte of chunk that is one of the delimiters, or count when none is. NUL bytes
// are data, not ends.
uint64_t findDelimiter(const char* chunk, uint64_t count, const String& delimiters)
{
    for (uint64_t i = 0; i < count; ++i)
        if (std::memchr(delimiters.data(), chunk[i], delimiters.size()))
            return i;
    return count;
}

} // namespace

uint64_t DataStream::write(const void*, uint64_t)
{
    return 0;
}

uint8_t DataStream::readU8()
{
    return readBigEndian<uint8_t>(*this);
}

uint16_t DataStream::readU16()
{
    return readBigEndian<uint16_t>(*this);
}

uint32_t DataStream::readU32()
{
    return readBigEndian<uint32_t>(*this);
}

uint64_t DataStream::readU64()
{
    return readBigEndian<uint64_t>(*this);
}

uint64_t DataStream::readBytes(void* buffer, int32_t count)
{
    return count > 0 ? read(buffer, static_cast<uint64_t>(count)) : 0;
}

uint64_t DataStream::writeU8(uint8_t value)
{
    return writeBigEndian(*this, value);
}

uint64_t DataStream::writeU16(uint16_t value)
{
    return writeBigEndian(*this, value);
}

uint64_t DataStream::writeU32(uint32_t value)
{
    return writeBigEndian(*this, value);
}

uint64_t DataStream::writeU64(uint64_t value)
{
    return writeBigEndian(*this, value);
}

uint64_t DataStream::writeBytes(const void* buffer, int32_t count)
{
    return count > 0 ? write(buffer, static_cast<uint64_t>(count)) : 0;
}

uint64_t DataStream::readLine(char* buffer, uint64_t maxCount, const String& delimiters)
{
    const bool trimCR = hasNewline(delimiters);
    char chunk[LineChunk + 1];
    uint64_t total = 0;
    for (;;) {
        uint64_t want = std::min(maxCount - total, LineChunk);
        if (want == 0)
            break;
        uint64_t got = read(chunk, want);
        if (got == 0)
            break;
        const uint64_t at = findDelimiter(chunk, got, delimiters);
        if (at < got) {
            skip(static_cast<int32_t>(at + 1) - static_cast<int32_t>(got));
            std::memcpy(buffer + total, chunk, at);
            total += at;
            if (trimCR && total > 0 && buffer[total - 1] == '\r')
                --total;
            break;
        }
        std::memcpy(buffer + total, chunk, got);
        total += got;
    }
    buffer[total] = '\0';
    return total;
}

String DataStream::getLine(bool trimAfter)
{
    String result;
    char chunk[LineChunk + 1];
    for (;;) {
        uint64_t got = read(chunk, LineChunk);
        if (got == 0)
            break;
        chunk[got] = '\0';
        const char* newline = static_cast<const char*>(std::memchr(chunk, '\n', got));
        if (!newline) {
            result.append(chunk, got);
            continue;
        }
        uint64_t at = static_cast<uint64_t>(newline - chunk);
        skip(static_cast<int32_t>(at + 1) - static_cast<int32_t>(got));
        result.append(chunk, at);
        if (!result.empty() && result.back() == '\r')
            result.pop_back();
        break;
    }
    if (trimAfter)
        StringUtil::Trim(result, true, true, " \t\r\n");
    return result;
}

String DataStream::readString()
{
    uint8_t prefix[2] = {};
    if (read(prefix, 2) != 2)
        return String();
    const uint64_t length = prefix[0] | (static_cast<uint64_t>(prefix[1]) << 8);
    String text(length, '\0');
    uint64_t got = length ? read(&text[0], length) : 0;
    text.resize(got);
    return text;
}

String DataStream::getAsString()
{
    seek(0);
    String text(mSize, '\0');
    uint64_t got = mSize ? read(&text[0], mSize) : 0;
    text.resize(got);
    return text;
}

uint64_t DataStream::writeString(const String& text)
{
    if (text.size() > MaxStringLength) {
        ZELK_LOG_ERROR("DataStream::writeString: string of %zu bytes is longer than its 16-bit length prefix "
                       "allows, not written",
                       text.size());
        return 0;
    }
    const uint8_t prefix[2] = {static_cast<uint8_t>(text.size() & 0xFF),
                               static_cast<uint8_t>(text.size() >> 8)};
    write(prefix, 2);
    return text.empty() ? 0 : write(text.data(), text.size());
}

uint64_t DataStream::skipLine(const String& delimiters)
{
    char chunk[LineChunk + 1];
    uint64_t total = 0;
    for (;;) {
        uint64_t got = read(chunk, LineChunk);
        if (got == 0)
            break;
        const uint64_t at = findDelimiter(chunk, got, delimiters);
        if (at < got) {
            skip(static_cast<int32_t>(at + 1) - static_cast<int32_t>(got));
            return total + at + 1;
        }
        total += got;
    }
    return total;
}

// ---------------------------------------------------------------------------------------------------

FileStreamDataStream::FileStreamDataStream(const String& name, std::ifstream* stream, uint64_t size,
                                           bool freeOnClose)
    : DataStream(name, stream ? READ : 0), mStream(stream), mFStreamRO(stream), mFStream(nullptr),
      mFreeOnClose(freeOnClose)
{
    mSize = size;
}

FileStreamDataStream::FileStreamDataStream(const String& name, std::istream* stream, uint64_t size,
                                           bool freeOnClose)
    : DataStream(name, stream ? READ : 0), mStream(stream), mFStreamRO(nullptr), mFStream(nullptr),
      mFreeOnClose(freeOnClose)
{
    mSize = size;
}

FileStreamDataStream::FileStreamDataStream(const String& name, std::istream* stream, bool freeOnClose)
    : DataStream(name, READ), mStream(stream), mFStreamRO(nullptr), mFStream(nullptr),
      mFreeOnClose(freeOnClose)
{
    measureSize();
}

FileStreamDataStream::FileStreamDataStream(std::fstream* stream, bool freeOnClose)
    : DataStream(READ | WRITE), mStream(stream), mFStreamRO(nullptr), mFStream(stream),
      mFreeOnClose(freeOnClose)
{
    measureSize();
}

FileStreamDataStream::~FileStreamDataStream()
{
    close();
}

void FileStreamDataStream::measureSize()
{
    mStream->seekg(0, std::ios_base::end);
    std::streamoff end = mStream->tellg();
    mSize = end > 0 ? static_cast<uint64_t>(end) : 0;
    mStream->seekg(0, std::ios_base::beg);
}

uint64_t FileStreamDataStream::read(void* buffer, uint64_t count)
{
    if (!mStream || count == 0)
        return 0;
    mStream->read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    return static_cast<uint64_t>(mStream->gcount());
}

uint64_t FileStreamDataStream::write(const void* buffer, uint64_t count)
{
    if (!isWriteable() || !mFStream)
        return 0;
    mFStream->write(static_cast<const char*>(buffer), static_cast<std::streamsize>(count));
    return count;
}

uint64_t FileStreamDataStream::readLine(char* buffer, uint64_t maxCount, const String& delimiters)
{
    if (delimiters.empty())
        ZELK_EXCEPT("Error: No delimiter provided ------ FileStreamDataStream::readLine");
    if (delimiters.size() > 1)
        ZELK_LOG_WARNING("WARNING: FileStreamDataStream::readLine ------ using only first delimeter");
    const char delimiter = delimiters[0];

    mStream->getline(buffer, static_cast<std::streamsize>(maxCount + 1), delimiter);
    uint64_t count = static_cast<uint64_t>(mStream->gcount());
    if (mStream->eof()) {
        // the line ran to the end of the file: every extracted character is the line
    } else if (mStream->fail()) {
        if (count != maxCount)
            ZELK_EXCEPT("Error: Streaming error occurred ------- FileStreamDataStream::readLine");
        // longer than the buffer: the rest of the line is left for the next call
        mStream->clear();
    } else {
        --count; // the delimiter was extracted and counted
    }
    if (delimiter == '\n' && count > 0 && buffer[count - 1] == '\r')
        --count;
    buffer[count] = '\0';
    return count;
}

void FileStreamDataStream::skip(int32_t count)
{
    mStream->clear();
    mStream->seekg(count, std::ios_base::cur);
}

void FileStreamDataStream::seek(uint64_t position)
{
    mStream->clear();
    mStream->seekg(static_cast<std::streamoff>(position), std::ios_base::beg);
}

uint64_t FileStreamDataStream::tell() const
{
    mStream->clear();
    std::streamoff position = mStream->tellg();
    return position > 0 ? static_cast<uint64_t>(position) : 0;
}

bool FileStreamDataStream::eof() const
{
    return mStream ? mStream->eof() : true;
}

void FileStreamDataStream::close()
{
    if (!mStream)
        return;
    if (mFStreamRO)
        mFStreamRO->close();
    if (mFStream) {
        mFStream->flush();
        mFStream->close();
    }
    if (!mFreeOnClose)
        return;
    if (!mFStreamRO && !mFStream)
        destroyStdStream(mStream);
    destroyStdStream(mFStreamRO);
    destroyStdStream(mFStream);
    mStream = nullptr;
    mFStreamRO = nullptr;
    mFStream = nullptr;
}

// ---------------------------------------------------------------------------------------------------

MemoryDataStream::MemoryDataStream(const String& name, void* block, uint64_t size, bool freeOnClose,
                                   bool readOnly)
    : DataStream(name, readOnly ? READ : READ | WRITE), mData(static_cast<uint8_t*>(block)), mPos(mData),
      mEnd(mData + size), mFreeOnClose(freeOnClose)
{
    mSize = size;
}

MemoryDataStream::MemoryDataStream(DataStream& source, bool freeOnClose, bool readOnly)
    : DataStream(readOnly ? READ : READ | WRITE), mFreeOnClose(freeOnClose)
{
    mSize = source.size();
    mData = static_cast<uint8_t*>(ZelkMalloc(mSize, 0));
    mPos = mData;
    mEnd = mData + (mSize ? source.read(mData, mSize) : 0);
}

MemoryDataStream::MemoryDataStream(void* block, uint64_t size, bool freeOnClose, bool readOnly)
    : MemoryDataStream(String(), block, size, freeOnClose, readOnly)
{
}

MemoryDataStream::MemoryDataStream(uint64_t size, bool freeOnClose, bool readOnly)
    : DataStream(readOnly ? READ : READ | WRITE), mFreeOnClose(freeOnClose)
{
    mSize = size;
    mData = static_cast<uint8_t*>(ZelkMalloc(size, 0));
    mPos = mData;
    mEnd = mData + size;
}

MemoryDataStream::~MemoryDataStream()
{
    close();
}

uint64_t MemoryDataStream::read(void* buffer, uint64_t count)
{
    uint64_t n = std::min(count, remaining());
    if (n) {
        std::memcpy(buffer, mPos, n);
        mPos += n;
    }
    return n;
}

uint64_t MemoryDataStream::write(const void* buffer, uint64_t count)
{
    if (!isWriteable())
        return 0;
    uint64_t n = std::min(count, remaining());
    if (n) {
        std::memcpy(mPos, buffer, n);
        mPos += n;
    }
    return n;
}

uint64_t MemoryDataStream::readLine(char* buffer, uint64_t maxCount, const String& delimiters)
{
    const bool trimCR = hasNewline(delimiters);
    uint64_t count = 0;
    while (count < maxCount && mPos < mEnd) {
        const char c = static_cast<char>(*mPos);
        if (delimiters.find(c) != String::npos) {
            ++mPos;
            if (trimCR && count > 0 && buffer[count - 1] == '\r')
                --count;
            break;
        }
        buffer[count++] = c;
        ++mPos;
    }
    buffer[count] = '\0';
    return count;
}

uint64_t MemoryDataStream::skipLine(const String& delimiters)
{
    uint64_t consumed = 0;
    while (mPos < mEnd) {
        const char c = static_cast<char>(*mPos++);
        ++consumed;
        if (delimiters.find(c) != String::npos)
            break;
    }
    return consumed;
}

void MemoryDataStream::skip(int32_t count)
{
    // Kept inside the block, so a bad skip cannot move reads outside it.
    const int64_t position = static_cast<int64_t>(mPos - mData) + count;
    mPos = mData + std::clamp<int64_t>(position, 0, mEnd - mData);
}

void MemoryDataStream::seek(uint64_t position)
{
    mPos = mData + std::min<uint64_t>(position, static_cast<uint64_t>(mEnd - mData));
}

uint64_t MemoryDataStream::tell() const
{
    return static_cast<uint64_t>(mPos - mData);
}

bool MemoryDataStream::eof() const
{
    return mPos >= mEnd;
}

void MemoryDataStream::close()
{
    if (mFreeOnClose && mData) {
        ZelkFree(mData);
        mData = nullptr;
        mPos = nullptr;
        mEnd = nullptr;
    }
}

} // namespace ZELK
