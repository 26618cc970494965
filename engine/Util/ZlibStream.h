#pragma once

// Whole byte blocks compressed and decompressed in memory with zlib, in chunks of 1,000,000 bytes.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <zlib.h>

namespace ZELK {

// The zlib stream state of a reader or writer, ended with the call that matches its kind.
class ZlibStream
{
public:
    // windowBits 0 means zlib's defaults. Throws std::runtime_error when zlib refuses.
    ZlibStream(bool isInflate, int level, int windowBits);
    ~ZlibStream();
    ZlibStream(const ZlibStream&) = delete;
    ZlibStream& operator=(const ZlibStream&) = delete;

    z_stream stream{};
    const bool isInflate;
};

// A block of engine memory freed with the owner.
struct ZelkBlockDeleter
{
    void operator()(uint8_t* p) const;
};
using ZelkBlock = std::unique_ptr<uint8_t[], ZelkBlockDeleter>;

class ZlibInflateReader
{
public:
    // Keeps a private copy of the compressed bytes.
    ZlibInflateReader(const void* data, size_t length, int windowBits = 0);

    // Replaces out with the whole decompressed content; the outcome is in getResult().
    void readAll(String& out);
    // Bytes produced, -1 when none, -2 on a zlib error.
    int32_t getResult() const { return result_; }

private:
    bool finished_ = false;
    ZelkBlock input_;
    ZelkBlock outBuffer_;
    ZlibStream core_;
    int32_t result_ = -1;
};

class ZlibDeflateWriter
{
public:
    // Compressed bytes are appended to sink; the last of them when the writer is destroyed.
    explicit ZlibDeflateWriter(Vector<uint8_t>& sink, int windowBits = 0);
    ~ZlibDeflateWriter();
    ZlibDeflateWriter(const ZlibDeflateWriter&) = delete;
    ZlibDeflateWriter& operator=(const ZlibDeflateWriter&) = delete;

    // 0, or -2 on a zlib error.
    int write(const void* data, size_t length);
    int writeByte(uint8_t byte) { return write(&byte, 1); }
    // Compresses the buffered input with a zlib flush mode.
    int flush(int mode);

private:
    ZelkBlock inBuffer_;
    ZelkBlock outBuffer_;
    size_t inEnd_ = 0;
    ZlibStream core_;
    Vector<uint8_t>& sink_;
};

} // namespace ZELK
