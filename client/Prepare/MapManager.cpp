#include "Prepare/MapManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Log/Log.h"
#include "Platform/libzippp.h"
#include "Prepare/HttpSession.h"
#include "Resource/HttpPromise.h"
#include "Util/MD5.h"
#include "Util/WorkerThread.h"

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

std::string lastUrlPart(std::string url)
{
    std::replace(url.begin(), url.end(), '\\', '/');
    const size_t slash = url.rfind('/');
    return slash == std::string::npos ? std::string() : url.substr(slash + 1);
}

void removeContents(const fs::path& folder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.empty() && name[0] != '.')
            fs::remove_all(entry.path(), error);
    }
}

} // namespace

HttpSession MapManager::downloadSession(const std::string& url, const ZELK::HttpPromise& promise)
{
    HttpSession session;
    session.setUrl(url);
    session.setConnectTimeoutMs(10000);
    session.setTimeoutMs(180000);
    session.setProgress([promise](double total, double downloaded, double, double) {
        ZELK::HttpPromise target = promise;
        if (total != 0.0)
            target.setProgress(downloaded / total, static_cast<float>(total));
        else
            target.setProgress(0.0, 0.0f);
        return 0;
    });
    return session;
}

HttpResponse MapManager::getResuming(const std::string& url, const std::string& path,
                                     const ZELK::HttpPromise& promise, const std::function<bool()>& wanted,
                                     bool& resumed)
{
    std::error_code error;
    HttpResponse response;
    resumed = false;
    if (fs::is_regular_file(path, error)) {
        HttpSession session = downloadSession(url, promise);
        session.setHeader("Range", "bytes=" + std::to_string(fs::file_size(path, error)) + "-");
        response = session.get();
        resumed = response.ok();
    }
    if (!resumed && wanted())
        response = downloadSession(url, promise).get();
    return response;
}

bool MapManager::writeAnswer(const std::string& path, const HttpResponse& response, bool resumed,
                             ZELK::HttpPromise& promise)
{
    std::ofstream out(path, std::ios::binary | (resumed ? std::ios::app : std::ios::trunc));
    out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
    out.flush();
    if (out)
        return true;
    out.close();
    std::error_code error;
    fs::remove(path, error);
    promise.reject(("failed to write downloaded map to file: " + path).c_str());
    return false;
}

std::string MapManager::gameFolder() const
{
    return (fs::path(mapRootPath) / mapId).string();
}

std::string MapManager::downloadFolder() const
{
    return (fs::path(tempRootPath) / mapId).string();
}

std::string MapManager::archivePath() const
{
    return (fs::path(downloadFolder()) / (mapId + ".zip")).string();
}

std::string MapManager::downloadFilePath() const
{
    return downloadFolder() + "/" + lastUrlPart(downloadUrl);
}

bool MapManager::downloadGame(ProgressFn onProgress, FinishedFn onFinished)
{
    if (gameExistsAndValid()) {
        onFinished(true);
        return true;
    }
    ZELK::HttpPromise promise = ZELK::HttpPromise::create();
    ZELK::getDefaultWorkerThread()->post([this, promise] { downloadGameImpl(promise); });
    promise.onProgress(std::move(onProgress));
    promise.onError([onFinished](const ZELK::String&) { onFinished(false); });
    promise.onSuccess([onFinished] { onFinished(true); });
    return true;
}

bool MapManager::gameExistsAndValid()
{
    std::error_code error;
    if (!fs::is_directory(tempRootPath, error)) {
        ZELK_LOG_ERROR("root dir is missing : %s", tempRootPath.c_str());
        return false;
    }
    if (!fs::is_directory(downloadFolder(), error)) {
        ZELK_LOG_ERROR("game temp dir is missing : %s", downloadFolder().c_str());
        return false;
    }
    const std::string archive = archivePath();
    if (!fs::exists(archive, error)) {
        ZELK_LOG_ERROR("game is missing : %s", archive.c_str());
        return false;
    }
    const std::string folder = gameFolder();
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        ZELK_LOG_ERROR("failed to create map path %s", folder.c_str());
        return false;
    }
    if (!unzipGameFile(archive, folder)) {
        fs::remove(archive, error);
        return false;
    }
    if (!checkMd5(folder, false)) {
        fs::remove_all(folder, error);
        return false;
    }
    return true;
}

bool MapManager::downloadGameImpl(ZELK::HttpPromise promise)
{
    std::error_code error;
    if (!fs::is_directory(mapRootPath, error)) {
        ZELK_LOG_WARNING("Map root path does not exists, create one");
        if (!fs::create_directories(mapRootPath, error)) {
            promise.reject("failed to create map root path");
            return false;
        }
    }
    if (!fs::is_directory(downloadFolder(), error)) {
        ZELK_LOG_WARNING("MapId path does not exists, create one");
        if (!fs::create_directories(downloadFolder(), error)) {
            promise.reject("failed to create mapid path");
            return false;
        }
    }
    if (Instance() != this)
        return false;

    const std::string downloadFile = downloadFilePath();
    bool resumed = false;
    const HttpResponse response = getResuming(
        downloadUrl, downloadFile, promise, [this] { return Instance() == this; }, resumed);
    if (Instance() != this)
        return false;
    if (!response.ok()) {
        promise.reject(
            ("Failed to download the map " + mapId + ". HTTP status code: " + std::to_string(response.status))
                .c_str());
        return false;
    }
    if (!writeAnswer(downloadFile, response, resumed, promise))
        return false;
    if (response.errorCode != 0) {
        promise.reject(("Error occured while downloading the map " + mapId +
                        ": code: " + std::to_string(response.errorCode) + ", msg: " + response.errorMessage)
                           .c_str());
        return false;
    }
    // The archive's own checksum list cannot vouch for it: only a digest fetched over HTTPS can.
    const std::string expected = digestUrl.empty() ? std::string() : fetchDigest(digestUrl);
    if (expected.empty() || expected != sha256File(downloadFile)) {
        fs::remove(downloadFile, error);
        promise.reject(("the downloaded map " + mapId + " does not match its digest").c_str());
        return false;
    }

    const std::string archive = archivePath();
    const std::string folder = gameFolder();
    if (fs::exists(archive, error)) {
        unzipGameFile(archive, folder);
        unzipGameFile(downloadFile, folder);
        zipMapFolder(folder, archive);
    } else {
        fs::rename(downloadFile, archive, error);
        fs::create_directories(folder, error);
        unzipGameFile(archive, folder);
    }
    if (Instance() != this)
        return false;
    writeVersion(version);
    if (checkMd5(folder, true)) {
        promise.resolve();
    } else {
        removeContents(folder);
        fs::remove(archive, error);
        writeVersion(-1);
        promise.reject(("failed to check map md5: " + archive).c_str());
    }
    return true;
}

void MapManager::writeVersion(int32_t value)
{
    std::ofstream out(fs::path(downloadFolder()) / "version", std::ios::trunc);
    if (out)
        out << value << "\n";
}

void MapManager::zipMapFolder(const std::string& folder, const std::string& zipPath)
{
    libzippp::ZipArchive archive(zipPath);
    if (!archive.open(libzippp::ZipArchive::Write)) {
        std::error_code error;
        fs::remove_all(folder, error);
        return;
    }
    for (const std::string& name : listFiles(folder)) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        archive.addData(name, data.data(), data.size());
    }
    archive.close();
}

std::string MapManager::sha256File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    char buffer[65536];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
        EVP_DigestUpdate(context, buffer, static_cast<size_t>(in.gcount()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string MapManager::fetchDigestOverHttps(const std::string& url)
{
    if (url.compare(0, 8, "https://") != 0) {
        ZELK_LOG_ERROR("a map digest is only accepted over https: %s", url.c_str());
        return std::string();
    }
    HttpSession session;
    session.setUrl(url);
    session.setHttpsOnly(true);
    session.setTimeoutMs(30000);
    const HttpResponse response = session.get();
    if (!response.ok() || response.errorCode != 0)
        return std::string();
    std::string digest;
    for (char c : response.body) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digest += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!std::isspace(static_cast<unsigned char>(c)))
            return std::string();
    }
    return digest.size() == 64 ? digest : std::string();
}

std::vector<std::pair<std::string, bool>> MapManager::listEntries(const std::string& folder)
{
    std::vector<std::pair<std::string, bool>> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool isFolder = it->is_directory(error);
        if (!name.empty() && name[0] == '.') {
            if (isFolder)
                it.disable_recursion_pending();
            continue;
        }
        entries.emplace_back(it->path().lexically_relative(folder).generic_string(), isFolder);
    }
    return entries;
}

std::vector<std::string> MapManager::listFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (auto& [name, isFolder] : listEntries(folder))
        if (!isFolder)
            files.push_back(std::move(name));
    return files;
}

bool MapManager::unzipGameFile(const std::string& zipPath, const std::string& targetFolder)
{
    if (extractArchive(zipPath, targetFolder))
        return true;
    std::error_code error;
    fs::remove_all(targetFolder, error);
    return false;
}

bool MapManager::extractArchive(const std::string& zipPath, const std::string& targetFolder)
{
    libzippp::ZipArchive archive(zipPath);
    std::error_code error;
    if (!archive.open(libzippp::ZipArchive::ReadOnly))
        return false;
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
        for (const std::string& relative : listFiles(mapPath))
            if (!digests.count(relative))
                fs::remove(folder / relative, error);
    }
    return true;
}

} // namespace GameClient
