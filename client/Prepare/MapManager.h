#pragma once

// The game's map on disk before the client builds its world. One game per map id: an archive held
// in the download area is extracted into the game's folder and every file is checked against the
// game's "checksums.md5" list; a missing or broken game is downloaded over HTTP on the engine's
// default worker thread (a partial download is resumed) and reported through an HTTP promise.
// A downloaded archive is accepted only when its SHA-256 digest matches the one fetched from
// digestUrl over HTTPS: the checksum list travels inside the archive and vouches for nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Util/Singleton.h"

namespace ZELK {
class HttpPromise;
}

namespace GameClient {

class HttpSession;
struct HttpResponse;

class MapManager : public ZELK::Singleton<MapManager>
{
public:
    using ProgressFn = std::function<void(double progress, float total)>;
    using FinishedFn = std::function<void(bool ok)>;
    // Answers the expected digest (64 hexadecimal digits) of the archive, or empty on failure.
    using DigestFetcher = std::function<std::string(const std::string& url)>;

    std::string mapId;
    std::string mapRootPath;
    std::string tempRootPath;
    std::string downloadUrl;
    // An https URL whose body is the SHA-256 of the archive (or increment) at downloadUrl.
    std::string digestUrl;
    int32_t version = 0;
    // Fetches digestUrl; by default a GET that refuses every scheme but https.
    DigestFetcher fetchDigest = fetchDigestOverHttps;

    // Always true. A held and valid game finishes at once (onFinished(true) on this thread);
    // otherwise the download runs on the default worker thread and the callbacks follow from
    // HttpPromise::tickAll. Main thread.
    bool downloadGame(ProgressFn onProgress, FinishedFn onFinished);
    bool gameExistsAndValid();
    // The download job; reports only through the promise.
    bool downloadGameImpl(ZELK::HttpPromise promise);
    void writeVersion(int32_t value);
    // Adds every file of the folder to the existing archive under its path relative to the folder.
    void zipMapFolder(const std::string& folder, const std::string& zipPath);

    // Extracts every entry of the archive into the folder, creating the folders of nested files
    // even when the archive has no entry of their own; names that would lead outside the folder
    // are skipped. False (and the folder removed) when the archive cannot be opened.
    static bool unzipGameFile(const std::string& zipPath, const std::string& targetFolder);
    // The same extraction, leaving the folder alone when the archive cannot be opened.
    static bool extractArchive(const std::string& zipPath, const std::string& targetFolder);
    // The folder's files (recursively, names beginning with "." skipped) relative to the folder,
    // with "/" between folder names.
    static std::vector<std::string> listFiles(const std::string& folder);
    // The same walk with the folders too: (relative path, is a folder).
    static std::vector<std::pair<std::string, bool>> listEntries(const std::string& folder);

    // Checks every file the folder's "checksums.md5" names against its MD5 digest; with
    // removeUnlisted, files the list does not name are deleted.
    static bool checkMd5(const std::string& mapPath, bool removeUnlisted);

    static std::string fetchDigestOverHttps(const std::string& url);
    // A GET of the URL with the transfer time-outs, reporting its progress into the promise.
    static HttpSession downloadSession(const std::string& url, const ZELK::HttpPromise& promise);
    // GETs the URL, asking first for the rest of a partial file at path ("Range"), then, when that
    // is refused and wanted() still holds, for the whole. The last answer, and whether it resumed.
    static HttpResponse getResuming(const std::string& url, const std::string& path,
                                    const ZELK::HttpPromise& promise, const std::function<bool()>& wanted,
                                    bool& resumed);
    // Appends the answer to the partial file, or replaces the file by it; false (the promise
    // failed, the file removed) when it could not be written.
    static bool writeAnswer(const std::string& path, const HttpResponse& response, bool resumed,
                            ZELK::HttpPromise& promise);
    // The SHA-256 of a file as 64 lower-case hexadecimal digits; empty when it does not open.
    static std::string sha256File(const std::string& path);

    std::string gameFolder() const;
    std::string downloadFolder() const;
    std::string archivePath() const;
    std::string downloadFilePath() const;
};

} // namespace GameClient
