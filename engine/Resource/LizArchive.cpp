#include "Resource/LizArchive.h"

#include "Util/StringUtil.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace ZELK {

namespace {

// deflate cannot compress better than about 1032:1; a recorded size beyond that is forged.
constexpr uint64_t MaxDeflateRatio = 1032;
// Positions and lengths are signed 32-bit file offsets in the format.
constexpr uint64_t MaxPosition = 0x7FFFFFFF;
// Entries shorter than this are stored as is even when marked compressed.
constexpr uint32_t MinCompressedSize = 8;

uint32_t readLE32(const uint8_t* p)
{
    return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

String CLizArchive::Entry::getName() const
{
    return String(name, strnlen(name, NameSize));
}

bool CLizArchive::Buffer::reserve(uint32_t size)
{
    size = std::max<uint32_t>(size, 1);
    if (capacity >= size)
        return true;
    release();
    data = static_cast<uint8_t*>(ZelkMalloc(size, 0));
    if (!data)
        return false;
    capacity = size;
    return true;
}

void CLizArchive::Buffer::release()
{
    ZelkFree(data);
    data = nullptr;
    capacity = 0;
}

CLizArchive::CLizArchive() = default;

CLizArchive::~CLizArchive()
{
    reset();
}

void CLizArchive::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

void CLizArchive::reset()
{
    close();
    ZelkFree(m_entries);
    m_entries = nullptr;
    m_tableLoaded = false;
    m_entryCount = 0;
    m_tableOffset = 0;
    m_fileSize = 0;
    std::memset(m_header, 0, sizeof(m_header));
    std::memset(m_path, 0, sizeof(m_path));
    m_nameIndex.clear();
    m_lastError.clear();
    m_packedBuf.release();
    m_contentBuf.release();
}

bool CLizArchive::readAt(uint64_t offset, void* out, uint64_t length)
{
    if (offset > m_fileSize || length > m_fileSize - offset)
        return false;
    if (length == 0)
        return true;
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(out, 1, length, m_file) == length;
}

bool CLizArchive::open(const String& path)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    reset();
    // Only read: the pack is never written, so read-only packs open too.
    m_file = std::fopen(path.c_str(), "rb");
    if (!m_file)
        return false;
    std::strncpy(m_path, path.c_str(), sizeof(m_path) - 1);

    long end = -1;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        end = std::ftell(m_file);
    if (end < 0) {
        reset();
        return false;
    }
    m_fileSize = static_cast<uint64_t>(end);

    uint8_t header[HeaderSize];
    if (!readAt(0, header, HeaderSize)) {
        reset();
        return false;
    }
    m_tableOffset = readLE32(header);
    const uint32_t count = readLE32(header + 4);
    std::memcpy(m_header, header + 8, sizeof(m_header));
    const uint64_t tableBytes = uint64_t(count) * EntrySize;
    if ((count & 0x80000000u) || m_tableOffset > m_fileSize || tableBytes > m_fileSize - m_tableOffset) {
        reset();
        return false;
    }

    m_entryCount = static_cast<int32_t>(count);
    if (count) {
        m_entries = static_cast<Entry*>(ZelkMalloc(tableBytes, 0));
        std::memset(m_entries, 0, tableBytes);
        if (!readAt(m_tableOffset, m_entries, tableBytes)) {
            reset();
            return false;
        }
    }
    for (int32_t i = 0; i < m_entryCount; ++i) {
        const Entry& entry = m_entries[i];
        if (entry.name[0] == '\0' || entry.state != Live)
            continue;
        String key = entry.getName();
        StringUtil::ToLowerCase(key);
        m_nameIndex.emplace(key, i); // the first entry of a name wins
    }
    m_tableLoaded = true;
    return true;
}

const CLizArchive::Entry* CLizArchive::getEntries(int32_t& count) const
{
    count = m_entryCount;
    return m_entries;
}

int32_t CLizArchive::findEntryIndex(const String& name) const
{
    String key = name;
    StringUtil::ToLowerCase(key);
    auto found = m_nameIndex.find(key);
    return found == m_nameIndex.end() ? -1 : found->second;
}

bool CLizArchive::containsName(const String& name) const
{
    for (int32_t i = 0; i < m_entryCount; ++i)
        if (m_entries[i].state == Live && m_entries[i].getName() == name)
            return true;
    return false;
}

const uint8_t* CLizArchive::ReadFile(const String& name, uint32_t& size)
{
    size = 0;
    const int32_t index = findEntryIndex(name);
    if (index < 0) {
        m_lastError = "Error in function CLizArchive::ReadFile, the file deleted is not existed!\n";
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!readEntry(m_entries[index], size)) {
        size = 0;
        return nullptr;
    }
    return m_contentBuf.data;
}

bool CLizArchive::readEntry(const Entry& entry, uint32_t& size)
{
    releaseLargeBuffers();
    size = entry.size;
    if (!m_file || entry.size > MaxPosition || entry.dataOffset > MaxPosition)
        return false;
    // The sizes are checked against the file before any buffer is reserved: a forged size must
    // not cost memory.
    const bool fits = entry.method == Stored
                          ? entry.dataOffset <= m_fileSize && entry.size <= m_fileSize - entry.dataOffset
                          : entry.dataOffset <= m_fileSize &&
                                entry.storedSize <= m_fileSize - entry.dataOffset &&
                                uint64_t(entry.size) <= uint64_t(entry.storedSize) * MaxDeflateRatio + 64;
    if (!fits)
        return false;
    if (!m_contentBuf.reserve(entry.size))
        return false;

    switch (entry.method) {
    case Stored:
        return readAt(entry.dataOffset, m_contentBuf.data, entry.size);
    case Zlib:
        if (!inflateEntry(entry))
            return false;
        if (m_packedBuf.capacity > LargeBufferSize)
            m_packedBuf.release();
        return true;
    default:
        return false;
    }
}

bool CLizArchive::inflateEntry(const Entry& entry)
{
    if (entry.storedSize > MaxPosition || !m_packedBuf.reserve(entry.storedSize))
        return false;
    if (!readAt(entry.dataOffset, m_packedBuf.data, entry.storedSize))
        return false;
    if (entry.size < MinCompressedSize) {
        if (entry.storedSize < entry.size)
            return false;
        std::memcpy(m_contentBuf.data, m_packedBuf.data, entry.size);
        return true;
    }
    if (uint64_t(entry.size) > uint64_t(entry.storedSize) * MaxDeflateRatio + 64)
        return false;

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = m_packedBuf.data;
    zs.avail_in = entry.storedSize;
    zs.next_out = m_contentBuf.data;
    zs.avail_out = entry.size;
    const int result = ::inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    return result == Z_STREAM_END;
}

void CLizArchive::releaseLargeBuffers()
{
    if (m_contentBuf.capacity > LargeBufferSize)
        m_contentBuf.release();
    if (m_packedBuf.capacity > LargeBufferSize)
        m_packedBuf.release();
}

} // namespace ZELK
