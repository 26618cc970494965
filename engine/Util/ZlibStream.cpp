#include "Util/ZlibStream.h"

#include "Memory/ZelkMemory.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace ZELK {

namespace {

constexpr size_t kChunk = 1000000;

ZelkBlock allocateBlock(size_t size)
{
    return ZelkBlock(static_cast<uint8_t*>(ZelkMalloc(size)));
}

} // namespace

void ZelkBlockDeleter::operator()(uint8_t* p) const
{
    ZelkFree(p);
}

ZlibStream::ZlibStream(bool inflate, int level, int windowBits) : isInflate(inflate)
{
    int rc;
    if (isInflate)
        rc = windowBits ? inflateInit2(&stream, windowBits) : inflateInit(&stream);
    else
        rc = windowBits ? deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY)
                        : deflateInit(&stream, level);
    if (rc != Z_OK)
        throw std::runtime_error("failed to initialize zlib. code: " + std::to_string(rc));
}

ZlibStream::~ZlibStream()
{
    if (isInflate)
        inflateEnd(&stream);
    else
        deflateEnd(&stream);
}

// ---------------------------------------------------------------------------------------------

ZlibInflateReader::ZlibInflateReader(const void* data, size_t length, int windowBits)
    : input_(allocateBlock(length)), outBuffer_(allocateBlock(kChunk)), core_(true, -1, windowBits)
{
    if (length)
        std::memcpy(input_.get(), data, length);
    core_.stream.next_in = input_.get();
    core_.stream.avail_in = static_cast<uInt>(length);
}

void ZlibInflateReader::readAll(String& out)
{
    out.clear();
    z_stream& z = core_.stream;
    while (!finished_) {
        int rc;
        do {
            z.next_out = outBuffer_.get();
            z.avail_out = kChunk;
            rc = inflate(&z, Z_NO_FLUSH);
        } while (rc == Z_OK && z.next_out == outBuffer_.get());
        if (rc == Z_STREAM_END) {
            finished_ = true;
        } else if (rc != Z_OK) {
            result_ = -2;
            return;
        }
        out.append(reinterpret_cast<const char*>(outBuffer_.get()), z.next_out - outBuffer_.get());
    }
    result_ = out.empty() ? -1 : static_cast<int32_t>(out.size());
}

// ---------------------------------------------------------------------------------------------

ZlibDeflateWriter::ZlibDeflateWriter(Vector<uint8_t>& sink, int windowBits)
    : inBuffer_(allocateBlock(kChunk)), outBuffer_(allocateBlock(kChunk)),
      core_(false, Z_DEFAULT_COMPRESSION, windowBits), sink_(sink)
{
}

ZlibDeflateWriter::~ZlibDeflateWriter()
{
    // Errors while finishing have nowhere to go: the output simply stops there.
    if (flush(Z_NO_FLUSH) == 0) {
        inEnd_ = 0;
        if (flush(Z_FINISH) == 0)
            deflateReset(&core_.stream);
    }
}

int ZlibDeflateWriter::write(const void* data, size_t length)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (inEnd_ + length > kChunk && flush(Z_NO_FLUSH) != 0)
        return -2;
    // A write larger than the buffer goes through it a chunk at a time.
    while (length > kChunk - inEnd_) {
        const size_t n = kChunk - inEnd_;
        std::memcpy(inBuffer_.get() + inEnd_, bytes, n);
        inEnd_ += n;
        bytes += n;
        length -= n;
        if (flush(Z_NO_FLUSH) != 0)
            return -2;
    }
    if (length)
        std::memcpy(inBuffer_.get() + inEnd_, bytes, length);
    inEnd_ += length;
    return 0;
}

int ZlibDeflateWriter::flush(int mode)
{
    z_stream& z = core_.stream;
    z.next_in = inBuffer_.get();
    z.avail_in = static_cast<uInt>(inEnd_);
    int rc;
    do {
        z.next_out = outBuffer_.get();
        z.avail_out = kChunk;
        rc = deflate(&z, mode);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            return -2;
        sink_.insert(sink_.end(), outBuffer_.get(), z.next_out);
    } while (rc == Z_OK || (rc == Z_BUF_ERROR && z.avail_out == 0));
    inEnd_ = 0;
    return 0;
}

} // namespace ZELK
