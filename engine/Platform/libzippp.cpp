#include "Platform/libzippp.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace libzippp {

namespace {

zip_flags_t stateFlags(ZipArchive::State state)
{
    return state == ZipArchive::Original ? ZIP_FL_UNCHANGED : 0;
}

} // namespace

ZipArchive::ZipArchive(std::string path, std::string password)
    : m_path(std::move(path)), m_password(std::move(password))
{
}

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open(OpenMode mode, bool checkConsistency)
{
    if (m_zip) {
        if (m_mode == mode)
            return true;
        close();
    }
    int flags = 0;
    switch (mode) {
    case ReadOnly:
        flags = ZIP_RDONLY;
        break;
    case Write:
        flags = ZIP_CREATE;
        break;
    case New:
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    case NotOpen:
        return false;
    }
    if (checkConsistency)
        flags |= ZIP_CHECKCONS;
    int error = 0;
    m_zip = zip_open(m_path.c_str(), flags, &error);
    if (!m_zip)
        return false;
    if (!m_password.empty())
        zip_set_default_password(m_zip, m_password.c_str());
    m_mode = mode;
    return true;
}

int ZipArchive::close()
{
    if (!m_zip)
        return 0;
    int result = 0;
    if (zip_close(m_zip) != 0) {
        result = zip_error_code_zip(zip_get_error(m_zip));
        zip_discard(m_zip);
    }
    m_zip = nullptr;
    m_mode = NotOpen;
    return result;
}

void ZipArchive::discard()
{
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
    m_mode = NotOpen;
}

ZipEntry ZipArchive::makeEntry(uint64_t index, State state) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, index, stateFlags(state), &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !st.name)
        return ZipEntry();
    uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    time_t time = (st.valid & ZIP_STAT_MTIME) ? st.mtime : 0;
    return ZipEntry(this, st.name, index, size, time);
}

std::vector<ZipEntry> ZipArchive::getEntries(State state) const
{
    std::vector<ZipEntry> entries;
    if (!m_zip)
        return entries;
    zip_int64_t count = zip_get_num_entries(m_zip, stateFlags(state));
    for (zip_int64_t i = 0; i < count; ++i) {
        ZipEntry entry = makeEntry(static_cast<uint64_t>(i), state);
        if (!entry.isNull())
            entries.push_back(std::move(entry));
    }
    return entries;
}

ZipEntry ZipArchive::getEntry(const std::string& name, bool excludeDirectories, bool caseSensitive,
                              State state) const
{
    if (!m_zip)
        return ZipEntry();
    zip_flags_t flags = stateFlags(state) | ZIP_FL_ENC_RAW;
    if (!caseSensitive)
        flags |= ZIP_FL_NOCASE;
    zip_int64_t index = zip_name_locate(m_zip, name.c_str(), flags);
    if (index < 0)
        return ZipEntry();
    ZipEntry entry = makeEntry(static_cast<uint64_t>(index), state);
    if (excludeDirectories && entry.isDirectory())
        return ZipEntry();
    return entry;
}

bool ZipArchive::hasEntry(const std::string& name, bool excludeDirectories, bool caseSensitive,
                          State state) const
{
    return !getEntry(name, excludeDirectories, caseSensitive, state).isNull();
}

bool ZipArchive::readEntry(const ZipEntry& entry, std::string& out, State state) const
{
    if (!m_zip || entry.isNull() || entry.m_archive != this)
        return false;
    zip_file_t* file = zip_fopen_index(m_zip, entry.getIndex(), stateFlags(state));
    if (!file)
        return false;
    std::string data;
    const uint64_t expected = entry.getSize();
    char chunk[64 * 1024];
    bool ok = true;
    while (data.size() < expected) {
        uint64_t want = expected - data.size();
        if (want > sizeof(chunk))
            want = sizeof(chunk);
        zip_int64_t got = zip_fread(file, chunk, want);
        if (got <= 0) {
            ok = false; // error, or the stream ended before the recorded size
            break;
        }
        data.append(chunk, static_cast<size_t>(got));
    }
    if (zip_fclose(file) != 0)
        ok = false;
    if (!ok)
        return false;
    // libzip checks the checksum only when a read reaches the end of the entry, which the loop
    // above never asks for: compare it here, so a damaged entry never reads as good data.
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, entry.getIndex(), stateFlags(state), &stat) != 0)
        return false;
    if (stat.valid & ZIP_STAT_CRC) {
        uLong crc = crc32(0L, Z_NULL, 0);
        for (size_t at = 0; at < data.size();) {
            const uInt n = uInt(std::min<size_t>(data.size() - at, 1u << 30));
            crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + at), n);
            at += n;
        }
        if (crc != stat.crc)
            return false;
    }
    out.swap(data);
    return true;
}

bool ZipArchive::setEntryComment(const ZipEntry& entry, const std::string& comment)
{
    if (!m_zip || entry.isNull() || entry.m_archive != this)
        return false;
    return zip_file_set_comment(m_zip, entry.getIndex(), comment.data(),
                                static_cast<zip_uint16_t>(comment.size()), ZIP_FL_ENC_UTF_8) == 0;
}

bool ZipArchive::addDirectoryChain(const std::string& name)
{
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        std::string folder = name.substr(0, slash + 1);
        if (zip_name_locate(m_zip, folder.c_str(), ZIP_FL_ENC_RAW) >= 0)
            continue;
        if (zip_dir_add(m_zip, folder.c_str(), ZIP_FL_ENC_UTF_8) < 0)
            return false;
    }
    return true;
}

bool ZipArchive::addData(const std::string& name, const void* data, uint64_t length)
{
    if (!m_zip || m_mode == ReadOnly || name.empty() || name.back() == '/')
        return false;
    if (!addDirectoryChain(name))
        return false;
    // libzip reads the source at close time: hand it its own copy, which libzip frees (it frees
    // only non-empty buffers, so an empty entry gets none).
    void* copy = nullptr;
    if (length) {
        copy = std::malloc(length);
        if (!copy)
            return false;
        std::memcpy(copy, data, length);
    }
    zip_source_t* source = zip_source_buffer(m_zip, copy, length, copy != nullptr);
    if (!source) {
        std::free(copy);
        return false;
    }
    return addSource(name, source);
}

bool ZipArchive::addFile(const std::string& name, const std::string& path)
{
    if (!m_zip || m_mode == ReadOnly || name.empty() || name.back() == '/')
        return false;
    if (!addDirectoryChain(name))
        return false;
    zip_source_t* source = zip_source_file(m_zip, path.c_str(), 0, 0);
    return source && addSource(name, source);
}

bool ZipArchive::addSource(const std::string& name, zip_source_t* source)
{
    if (zip_file_add(m_zip, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

} // namespace libzippp
