#include "Util/GzipBuffer.h"

#include <zlib.h>

#include <algorithm>

#include "Memory/ZelkMemory.h"

namespace ZELK {

namespace {

// Deflate's window bits with the gzip wrapper.
constexpr int kGzipWindowBits = 31;
constexpr int kMemoryLevel = 8;
// zlib counts in 32 bits: feed it at most this much per call.
constexpr uint64_t kChunk = 1u << 30;

voidpf zlibAlloc(voidpf, uInt items, uInt size)
{
    return ZelkMalloc(uint64_t(items) * size, 0);
}

void zlibFree(voidpf, voidpf block)
{
    ZelkFree(block);
}

z_stream makeStream()
{
    z_stream stream{};
    stream.zalloc = zlibAlloc;
    stream.zfree = zlibFree;
    return stream;
}

// Offers the next pieces of input and output that zlib can count.
void offer(z_stream& stream, const uint8_t* input, uint64_t inputLength, uint64_t read, uint8_t* output,
           uint64_t capacity, uint64_t written)
{
    stream.next_in = const_cast<Bytef*>(input + read);
    stream.avail_in = uInt(std::min(inputLength - read, kChunk));
    stream.next_out = output + written;
    stream.avail_out = uInt(std::min(capacity - written, kChunk));
}

} // namespace

int32_t gzipCompress(const uint8_t* input, uint64_t inputLength, uint8_t* output, uint64_t& outputLength)
{
    if (!input || inputLength == 0)
        return Z_DATA_ERROR;
    z_stream stream = makeStream();
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return Z_DATA_ERROR;
    const uint64_t capacity = output ? outputLength : 0;
    uint64_t read = 0, written = 0;
    int result = Z_OK;
    while (read < inputLength) {
        if (written >= capacity) {
            deflateEnd(&stream);
            return int32_t(std::min<uint64_t>(inputLength - read, INT32_MAX));
        }
        offer(stream, input, inputLength, read, output, capacity, written);
        const uInt inBefore = stream.avail_in, outBefore = stream.avail_out;
        result = deflate(&stream, Z_NO_FLUSH);
        read += inBefore - stream.avail_in;
        written += outBefore - stream.avail_out;
        if (result != Z_OK) {
            deflateEnd(&stream);
            return result;
        }
    }
    do {
        if (written >= capacity) {
            deflateEnd(&stream);
            return Z_BUF_ERROR;
        }
        offer(stream, input, inputLength, read, output, capacity, written);
        const uInt outBefore = stream.avail_out;
        result = deflate(&stream, Z_FINISH);
        written += outBefore - stream.avail_out;
    } while (result == Z_OK || (result == Z_BUF_ERROR && written < capacity));
    const int end = deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return result;
    if (end != Z_OK)
        return end;
    outputLength = written;
    return Z_OK;
}

int32_t gzipDecompress(const uint8_t* input, uint64_t inputLength, uint8_t* output, uint64_t& outputLength)
{
    if (!input || !output)
        return Z_DATA_ERROR;
    z_stream stream = makeStream();
    int result = inflateInit2(&stream, kGzipWindowBits);
    if (result != Z_OK)
        return result;
    uint64_t read = 0, written = 0;
    const uint64_t capacity = outputLength;
    while (true) {
        offer(stream, input, inputLength, read, output, capacity, written);
        const uInt inBefore = stream.avail_in, outBefore = stream.avail_out;
        result = inflate(&stream, Z_NO_FLUSH);
        read += inBefore - stream.avail_in;
        written += outBefore - stream.avail_out;
        if (result == Z_STREAM_END)
            break;
        const bool stuck = inBefore == stream.avail_in && outBefore == stream.avail_out;
        if ((result != Z_OK && result != Z_BUF_ERROR) || stuck) {
            inflateEnd(&stream);
            // Out of input before the end is a cut stream; out of room is a stream too large.
            return result == Z_OK || result == Z_BUF_ERROR ? Z_DATA_ERROR : result;
        }
    }
    result = inflateEnd(&stream);
    if (result != Z_OK)
        return result;
    outputLength = written;
    return Z_OK;
}

std::string base64Encode(const uint8_t* data, uint64_t length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    uint64_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], alphabet[v & 63]};
    }
    if (length - i == 1) {
        const uint32_t v = uint32_t(data[i]) << 16;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], '=', '='};
    } else if (length - i == 2) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        out += {alphabet[v >> 18], alphabet[(v >> 12) & 63], alphabet[(v >> 6) & 63], '='};
    }
    return out;
}

} // namespace ZELK
