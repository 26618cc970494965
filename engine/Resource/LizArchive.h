#pragma once
// Reader of the engine's own pack files: a 72-byte header (table offset, entry count, 64 reserved
// bytes), a table of 80-byte entries and the entries' data, each stored as is or zlib-compressed.
// All integers are 32-bit little-endian. Every offset, count and length is checked against the
// file's size before anything is read, so a damaged pack fails cleanly.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace ZELK {

class CLizArchive
{
public:
    static constexpr uint32_t HeaderSize = 72;
    static constexpr uint32_t EntrySize = 80;
    static constexpr uint32_t NameSize = 64;
    // Read buffers above this size are released before the next read.
    static constexpr uint32_t LargeBufferSize = 1024 * 1024;

    enum Method : uint8_t
    {
        Stored = 0,
        Zlib = 1,
    };
    enum State : uint8_t
    {
        Empty = 0, // ends the listing
        Live = 1,
        Deleted = 2,
    };

    // One table entry exactly as the file holds it.
    struct Entry
    {
        char name[NameSize];
        uint32_t dataOffset;
        uint32_t size;
        uint32_t storedSize;
        uint8_t method;
        uint8_t state;
        uint8_t reserved[2];

        // The name up to its NUL, never more than the 64 bytes of the field.
        String getName() const;
    };
    static_assert(sizeof(Entry) == EntrySize, "pack entries are 80 bytes");

    CLizArchive();
    ~CLizArchive();
    CLizArchive(const CLizArchive&) = delete;
    CLizArchive& operator=(const CLizArchive&) = delete;

    // Reads the header and table of the pack at path; false leaves the archive empty.
    bool open(const String& path);
    void close();
    void reset();

    // True once a header and table were read (an empty table included).
    bool hasTable() const { return m_tableLoaded; }
    const Entry* getEntries(int32_t& count) const;
    // Index of the live entry whose name equals name without regard to case, or -1.
    int32_t findEntryIndex(const String& name) const;
    // Some live entry has exactly this name.
    bool containsName(const String& name) const;

    // The content of the named entry, valid until the next read or releaseLargeBuffers; null with
    // size 0 when the entry is unknown or cannot be read. Callers that copy the content out hold
    // getLock() across the call and the copy.
    const uint8_t* ReadFile(const String& name, uint32_t& size);
    bool readEntry(const Entry& entry, uint32_t& size);
    void releaseLargeBuffers();

    const String& getLastError() const { return m_lastError; }
    // Bytes the read buffers hold between reads.
    uint64_t getBufferedBytes() const { return uint64_t(m_contentBuf.capacity) + m_packedBuf.capacity; }
    std::recursive_mutex& getLock() { return m_lock; }

private:
    struct Buffer
    {
        uint8_t* data = nullptr;
        uint32_t capacity = 0;

        bool reserve(uint32_t size);
        void release();
    };

    bool readAt(uint64_t offset, void* out, uint64_t length);
    bool inflateEntry(const Entry& entry);

    String m_lastError;
    Buffer m_packedBuf;
    Buffer m_contentBuf;
    FILE* m_file = nullptr;
    uint64_t m_fileSize = 0;
    uint32_t m_tableOffset = 0;
    uint8_t m_header[NameSize] = {};
    int32_t m_entryCount = 0;
    Entry* m_entries = nullptr;
    bool m_tableLoaded = false;
    char m_path[256] = {};
    Map<String, int32_t> m_nameIndex;
    std::recursive_mutex m_lock;
};

} // namespace ZELK
