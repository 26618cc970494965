#pragma once
// Byte streams every loader reads through: a base with big-endian integers, 16-bit length-prefixed
// strings and line reading on top of raw read/write, and two kinds: one over standard streams and
// one over a memory block.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <new>
#include <utility>

namespace ZELK {

class DataStream : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum AccessMode : uint16_t
    {
        READ = 1,
        WRITE = 2,
    };

    // Longest string writeString can store: its length prefix is 16 bits.
    static constexpr size_t MaxStringLength = 0xFFFF;

    explicit DataStream(uint16_t access = READ) : mSize(0), mAccess(access) {}
    DataStream(const String& name, uint16_t access = READ) : mName(name), mSize(0), mAccess(access) {}

    const String& getName() const { return mName; }
    uint64_t size() const { return mSize; }

    virtual bool isReadable() const { return (mAccess & READ) != 0; }
    virtual bool isWriteable() const { return (mAccess & WRITE) != 0; }
    virtual ~DataStream() = default;

    virtual uint64_t read(void* buffer, uint64_t count) = 0;
    virtual uint64_t write(const void* buffer, uint64_t count);

    virtual uint8_t readU8();
    virtual uint16_t readU16();
    virtual uint32_t readU32();
    virtual uint64_t readU64();
    // A negative count reads nothing.
    virtual uint64_t readBytes(void* buffer, int32_t count);

    virtual uint64_t writeU8(uint8_t value);
    virtual uint64_t writeU16(uint16_t value);
    virtual uint64_t writeU32(uint32_t value);
    virtual uint64_t writeU64(uint64_t value);
    virtual uint64_t writeBytes(const void* buffer, int32_t count);

    // Reads up to maxCount characters of one line into buffer (which holds maxCount + 1 bytes) and
    // terminates it; the delimiter is consumed and not stored. Returns the characters stored.
    virtual uint64_t readLine(char* buffer, uint64_t maxCount, const String& delimiters = "\n");
    // One whole line of any length without its line end; trimAfter strips " \t\r\n" at both ends.
    virtual String getLine(bool trimAfter = true);
    // 16-bit little-endian length, then that many bytes.
    virtual String readString();
    // The whole content (from position 0, the recorded size).
    virtual String getAsString();
    // 16-bit little-endian length, then the bytes. A string longer than the prefix can hold is
    // refused (nothing written, 0 returned) rather than cut short.
    virtual uint64_t writeString(const String& text);
    // Consumes through the first delimiter (or to the end); returns the bytes consumed.
    virtual uint64_t skipLine(const String& delimiters = "\n");

    virtual void skip(int32_t count) = 0;
    virtual void seek(uint64_t position) = 0;
    virtual uint64_t tell() const = 0;
    virtual bool eof() const = 0;
    virtual void close() = 0;

protected:
    String mName;
    uint64_t mSize;
    uint16_t mAccess;
};

// Stream over standard streams. With freeOnClose, close() destroys the standard stream objects,
// which must then come from createStdStream.
class FileStreamDataStream : public DataStream
{
public:
    FileStreamDataStream(const String& name, std::ifstream* stream, uint64_t size, bool freeOnClose = true);
    FileStreamDataStream(const String& name, std::istream* stream, uint64_t size, bool freeOnClose = true);
    // Measures the size by seeking to the end and back to 0.
    FileStreamDataStream(const String& name, std::istream* stream, bool freeOnClose = true);
    // Read-write over a file stream; no name; measures the size.
    explicit FileStreamDataStream(std::fstream* stream, bool freeOnClose = true);
    ~FileStreamDataStream() override;

    // Standard stream objects owned by a stream with freeOnClose live on the engine allocator.
    template <class S, class... Args> static S* createStdStream(Args&&... args)
    {
        void* memory = ZelkMalloc(sizeof(S), 0);
        return new (memory) S(std::forward<Args>(args)...);
    }
    template <class S> static void destroyStdStream(S* stream)
    {
        if (!stream)
            return;
        void* block = dynamic_cast<void*>(stream); // the whole object, whichever base S names
        stream->~S();
        ZelkFree(block);
    }

    uint64_t read(void* buffer, uint64_t count) override;
    uint64_t write(const void* buffer, uint64_t count) override;
    uint64_t readLine(char* buffer, uint64_t maxCount, const String& delimiters = "\n") override;
    void skip(int32_t count) override;
    void seek(uint64_t position) override;
    uint64_t tell() const override;
    bool eof() const override;
    void close() override;

private:
    void measureSize();

    std::istream* mStream;
    std::ifstream* mFStreamRO;
    std::fstream* mFStream;
    bool mFreeOnClose;
};

// Stream over one memory block. The block never grows: writes stop at its end. Positions are kept
// inside the block.
class MemoryDataStream : public DataStream
{
public:
    MemoryDataStream(const String& name, void* block, uint64_t size, bool freeOnClose = false,
                     bool readOnly = false);
    // Copies the rest of source (up to its recorded size) into a new block.
    explicit MemoryDataStream(DataStream& source, bool freeOnClose = true, bool readOnly = false);
    MemoryDataStream(void* block, uint64_t size, bool freeOnClose = false, bool readOnly = false);
    // A new block of size bytes (contents undefined).
    explicit MemoryDataStream(uint64_t size, bool freeOnClose = true, bool readOnly = false);
    ~MemoryDataStream() override;

    uint64_t read(void* buffer, uint64_t count) override;
    uint64_t write(const void* buffer, uint64_t count) override;
    uint64_t readLine(char* buffer, uint64_t maxCount, const String& delimiters = "\n") override;
    uint64_t skipLine(const String& delimiters = "\n") override;
    void skip(int32_t count) override;
    void seek(uint64_t position) override;
    uint64_t tell() const override;
    bool eof() const override;
    void close() override;
    virtual uint8_t* getCurrentPointer() const { return mPos; }

private:
    uint64_t remaining() const { return mPos < mEnd ? static_cast<uint64_t>(mEnd - mPos) : 0; }

    uint8_t* mData;
    uint8_t* mPos;
    uint8_t* mEnd;
    bool mFreeOnClose;
};

} // namespace ZELK
