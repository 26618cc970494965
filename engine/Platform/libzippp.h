#pragma once
// A thin zip layer over libzip, shaped like the libzippp wrapper the resource code was written for:
// an archive object over a path, entries looked up by name, whole-entry reads, comments and adds.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

struct zip;
struct zip_source;

namespace libzippp {

class ZipArchive;

// One entry as listed or looked up. A default-constructed entry is the null entry.
class ZipEntry
{
public:
    ZipEntry() = default;

    bool isNull() const { return m_archive == nullptr; }
    const std::string& getName() const { return m_name; }
    uint64_t getIndex() const { return m_index; }
    uint64_t getSize() const { return m_size; }
    time_t getDate() const { return m_time; }
    bool isDirectory() const { return !m_name.empty() && m_name.back() == '/'; }
    bool isFile() const { return !isDirectory(); }

private:
    friend class ZipArchive;
    ZipEntry(const ZipArchive* archive, std::string name, uint64_t index, uint64_t size, time_t time)
        : m_archive(archive), m_name(std::move(name)), m_index(index), m_size(size), m_time(time)
    {
    }

    const ZipArchive* m_archive = nullptr;
    std::string m_name;
    uint64_t m_index = 0;
    uint64_t m_size = 0;
    time_t m_time = 0;
};

class ZipArchive
{
public:
    enum OpenMode
    {
        NotOpen,
        ReadOnly,
        Write, // creates a missing file, keeps existing entries
        New,   // truncates
    };
    // Current: with the changes made since opening; Original: as the file on disk holds it.
    enum State
    {
        Current,
        Original,
    };

    explicit ZipArchive(std::string path, std::string password = std::string());
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& getPath() const { return m_path; }
    bool isOpen() const { return m_zip != nullptr; }
    OpenMode getMode() const { return m_mode; }

    // True at once when already open in the same mode.
    bool open(OpenMode mode = ReadOnly, bool checkConsistency = false);
    // Writes pending changes (adds, comments). Returns 0 on success, else libzip's error code.
    int close();
    // Drops pending changes.
    void discard();

    std::vector<ZipEntry> getEntries(State state = Current) const;
    ZipEntry getEntry(const std::string& name, bool excludeDirectories = false, bool caseSensitive = true,
                      State state = Current) const;
    bool hasEntry(const std::string& name, bool excludeDirectories = false, bool caseSensitive = true,
                  State state = Current) const;

    // The whole entry, or false when it could not be read in full (corrupt data, short stream,
    // checksum mismatch). The buffer grows as data arrives, so a forged size costs no memory.
    bool readEntry(const ZipEntry& entry, std::string& out, State state = Current) const;

    bool setEntryComment(const ZipEntry& entry, const std::string& comment);
    // Adds or replaces the file entry `name` (copies the bytes). Names ending in '/' are refused;
    // missing parent folders get folder entries.
    bool addData(const std::string& name, const void* data, uint64_t length);
    // Adds or replaces the file entry `name` with the file at `path`, read when the archive is
    // closed (close() then fails when the file has gone or cannot be read).
    bool addFile(const std::string& name, const std::string& path);

private:
    ZipEntry makeEntry(uint64_t index, State state) const;
    bool addDirectoryChain(const std::string& name);
    bool addSource(const std::string& name, zip_source* source);

    std::string m_path;
    std::string m_password;
    zip* m_zip = nullptr;
    OpenMode m_mode = NotOpen;
};

} // namespace libzippp
