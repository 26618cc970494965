#pragma once

// Game file transfers run on the engine's default worker thread and reported through an HTTP
// promise: FileTransfer sends a file (or a game folder packed into a zip on the way) with an HTTP
// PUT; TemplateManager fetches a game template archive (resuming a partial one) and unpacks it
// beside itself.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "Util/Singleton.h"

namespace ZELK {
class HttpPromise;
}

namespace GameClient {

// Counts the jobs of a manager still running on the worker; the manager waits for them when it
// goes, so no job outlives the fields it reads.
class RunningJobs
{
public:
    // Ends a job however it leaves.
    struct Done
    {
        explicit Done(RunningJobs& jobs) : jobs_(jobs) {}
        ~Done() { --jobs_.count_; }
        RunningJobs& jobs_;
    };

    void begin() { ++count_; }
    void waitForNone() const;

private:
    std::atomic<int32_t> count_{0};
};

class FileTransfer : public ZELK::Singleton<FileTransfer>
{
public:
    using ProgressFn = std::function<void(double progress, float total)>;
    using FinishedFn = std::function<void(bool ok)>;

    FileTransfer() = default;
    // Aborts a running upload and waits for its job.
    ~FileTransfer() override;

    // Kind 3 packs the folder folderName beside localPath into the archive localPath first.
    void setTransfer(const std::string& localPath, const std::string& uploadUrl,
                     const std::string& folderName, int32_t kind);
    bool upload(ProgressFn onProgress, FinishedFn onFinished);
    // The HTTP status of the PUT (0 when the file did not open). Worker thread.
    long uploadImpl(ZELK::HttpPromise promise);
    // Packs the folder into a new archive at zipPath, entries named folderName, a backslash and the
    // file's relative path; answers the share of the progress scale used (0.2, or 0 on failure).
    double zipGameFile(const std::string& folder, const std::string& zipPath, ZELK::HttpPromise promise);

    std::string localPath;
    std::string uploadUrl;
    std::string folderName;
    int32_t transferKind = 0;
    // Non-zero aborts the running upload at its next progress report ("setUploadState").
    std::atomic<int32_t> uploadState{0};

private:
    RunningJobs jobs_;
};

class TemplateManager : public ZELK::Singleton<TemplateManager>
{
public:
    using ProgressFn = FileTransfer::ProgressFn;
    using FinishedFn = FileTransfer::FinishedFn;

    TemplateManager() = default;
    // Waits for a running download (bounded by its time-outs).
    ~TemplateManager() override;

    void setTemplate(const std::string& url, const std::string& path);
    bool download(ProgressFn onProgress, FinishedFn onFinished);
    bool downloadTemplateImpl(ZELK::HttpPromise promise);
    // Extracts like the map manager; false, and the folder left alone, when it cannot be opened.
    static bool unzipGameFile(const std::string& zipPath, const std::string& targetFolder);

    std::string templateUrl;
    std::string templatePath;

private:
    RunningJobs jobs_;
};

} // namespace GameClient
