#pragma once
// Fixtures for resource tests and benchmarks: a scratch folder that removes itself, and a builder of
// the engine's pack files, written byte by byte as the format lays them out.

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace ZELK {
namespace testing {

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw_res_XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data()))
            std::abort();
        path_ = buffer.data();
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing '/'.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file below the folder, creating its parent folders; returns its full path.
    std::string write(const std::string& relative, const std::string& content) const
    {
        std::filesystem::path full = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(full.parent_path());
        // Truncating a file in place is slow on some file systems; a new file is not.
        std::error_code ignored;
        std::filesystem::remove(full, ignored);
        std::ofstream(full, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return full.string();
    }

private:
    std::string path_;
};

// The bytes of a pack file: header (table offset, entry count, 64 reserved bytes), the entries'
// data, then the table of 80-byte entries. Integers are little-endian.
class PackBuilder
{
public:
    struct Entry
    {
        std::string name;
        std::string content;
        uint8_t method = 0; // 0 stored, 1 zlib
        uint8_t state = 1;  // 0 empty, 1 live, 2 deleted
        // Overrides for damaged packs.
        bool forceStored = false; // method 1 with the content stored as is
        int64_t sizeOverride = -1;
    };

    PackBuilder& add(const std::string& name, const std::string& content, uint8_t method = 0,
                     uint8_t state = 1)
    {
        entries_.push_back(Entry{name, content, method, state});
        return *this;
    }
    PackBuilder& add(const Entry& entry)
    {
        entries_.push_back(entry);
        return *this;
    }

    std::string bytes() const
    {
        std::string data(72, '\0');
        std::vector<std::string> records;
        for (const Entry& entry : entries_) {
            std::string stored = entry.content;
            if (entry.method == 1 && !entry.forceStored && entry.content.size() >= 8)
                stored = deflate(entry.content);
            const uint32_t offset = static_cast<uint32_t>(data.size());
            data += stored;

            std::string record(80, '\0');
            std::memcpy(&record[0], entry.name.data(), std::min<size_t>(entry.name.size(), 64));
            put32(record, 64, offset);
            put32(record, 68,
                  entry.sizeOverride >= 0 ? static_cast<uint32_t>(entry.sizeOverride)
                                          : static_cast<uint32_t>(entry.content.size()));
            put32(record, 72, static_cast<uint32_t>(stored.size()));
            record[76] = static_cast<char>(entry.method);
            record[77] = static_cast<char>(entry.state);
            records.push_back(record);
        }
        put32(data, 0, static_cast<uint32_t>(data.size()));
        put32(data, 4, static_cast<uint32_t>(records.size()));
        for (const std::string& record : records)
            data += record;
        return data;
    }

    void writeTo(const std::string& path) const
    {
        const std::string data = bytes();
        std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }

    static void put32(std::string& out, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    static std::string deflate(const std::string& content)
    {
        uLongf length = compressBound(static_cast<uLong>(content.size()));
        std::string out(length, '\0');
        compress(reinterpret_cast<Bytef*>(&out[0]), &length, reinterpret_cast<const Bytef*>(content.data()),
                 static_cast<uLong>(content.size()));
        out.resize(length);
        return out;
    }

private:
    std::vector<Entry> entries_;
};

// Writes a zip file with libzip: entries in the order given; a name ending in '/' is a folder entry.
inline bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& entry : entries) {
        if (!entry.first.empty() && entry.first.back() == '/') {
            zip_dir_add(archive, entry.first.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip frees only non-empty buffers it was given.
        void* copy = nullptr;
        if (!entry.second.empty()) {
            copy = std::malloc(entry.second.size());
            std::memcpy(copy, entry.second.data(), entry.second.size());
        }
        zip_source_t* source = zip_source_buffer(archive, copy, entry.second.size(), copy != nullptr);
        zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    }
    return zip_close(archive) == 0;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 2x2 uncompressed 32-bit TGA of one colour (rows from the top).
inline std::string tgaOf(uint8_t r, uint8_t g, uint8_t b)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 2;
    tga[14] = 2;
    tga[16] = 32;
    tga[17] = 0x28;
    for (int i = 0; i < 4; ++i)
        tga += std::string{char(b), char(g), char(r), char(0xFF)};
    return tga;
}

} // namespace testing
} // namespace ZELK
