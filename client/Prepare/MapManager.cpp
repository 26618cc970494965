#include "Prepare/MapManager.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Log/Log.h"
#include "Platform/libzippp.h"
#include "Util/MD5.h"

namespace GameClient {

namespace {

namespace fs = std::filesystem;

// The entry's place inside the folder, or empty when its name is absolute or climbs out.
fs::path placeInside(const fs::path& folder, const std::string& name)
{
    const fs::path relative = fs::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.has_root_name() || *relative.begin() == "..")
        return fs::path();
    return folder / relative;
}

// name -> digest of a checksum list: a 32-digit MD5, two separator characters, the file name.
bool readChecksumList(const fs::path& list, std::map<std::string, std::string>& digests)
{
    std::ifstream in(list, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 35 || line.size() - 34 >= 255 ||
            line.find_first_not_of("0123456789abcdefABCDEF") < 32) {
            if (!line.empty())
                ZELK_LOG_ERROR("checksum line skipped in %s: %s", list.string().c_str(), line.c_str());
            continue;
        }
        std::string digest = line.substr(0, 32);
        for (char& c : digest)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string name = line.substr(34);
        if (!digests.emplace(name, digest).second) {
            ZELK_LOG_ERROR("checksum of %s listed twice in %s", name.c_str(), list.string().c_str());
            digests[name] = digest;
        }
    }
    return true;
}

} // namespace

bool MapManager::unzipGameFile(const std::string& zipPath, const std::string& targetFolder)
{
    libzippp::ZipArchive archive(zipPath);
    std::error_code error;
    if (!archive.open(libzippp::ZipArchive::ReadOnly)) {
        fs::remove_all(targetFolder, error);
        return false;
    }
    const fs::path folder(targetFolder);
    for (const libzippp::ZipEntry& entry : archive.getEntries()) {
        const fs::path target = placeInside(folder, entry.getName());
        if (target.empty()) {
            ZELK_LOG_WARNING("zip entry outside the game folder skipped: %s", entry.getName().c_str());
            continue;
        }
        if (entry.isDirectory()) {
            fs::create_directories(target, error);
            continue;
        }
        // An archive need not hold an entry for every folder: the file's folder is made here.
        fs::create_directories(target.parent_path(), error);
        std::string data;
        if (!archive.readEntry(entry, data))
            continue;
        std::ofstream(target, std::ios::binary | std::ios::trunc)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    archive.close();
    return true;
}

bool MapManager::checkMd5(const std::string& mapPath, bool removeUnlisted)
{
    const fs::path folder(mapPath);
    const fs::path list = folder / "checksums.md5";
    std::map<std::string, std::string> digests;
    if (!fs::is_regular_file(list) || !readChecksumList(list, digests)) {
        ZELK_LOG_ERROR("checksums.md5 is missing in the map %s", mapPath.c_str());
        return false;
    }
    for (const auto& [name, digest] : digests) {
        const fs::path file = placeInside(folder, name);
        std::ifstream in(file, std::ios::binary);
        if (file.empty() || !in || ZELK::MD5(in).toString().c_str() != digest) {
            ZELK_LOG_ERROR("map %s failed the checksum verification", mapPath.c_str());
            return false;
        }
    }
    if (removeUnlisted) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error);
             it != fs::recursive_directory_iterator(); it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (!name.empty() && name[0] == '.') {
                if (it->is_directory())
                    it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory(error))
                continue;
            const std::string relative = it->path().lexically_relative(folder).generic_string();
            if (!digests.count(relative))
                fs::remove(it->path(), error);
        }
    }
    return true;
}

} // namespace GameClient
