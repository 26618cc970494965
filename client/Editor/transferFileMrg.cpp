#include "Editor/transferFileMrg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "Log/Log.h"
#include "Platform/libzippp.h"
#include "Prepare/HttpSession.h"
#include "Prepare/MapManager.h"
#include "Resource/HttpPromise.h"
#include "Util/WorkerThread.h"

namespace GameClient {

namespace {

namespace fs = std::filesystem;

// Posts the job and binds the callbacks: progress, failure as onFinished(false), success as
// onFinished(true).
void startJob(std::function<void(ZELK::HttpPromise)> job, FileTransfer::ProgressFn onProgress,
              FileTransfer::FinishedFn onFinished)
{
    ZELK::HttpPromise promise = ZELK::HttpPromise::create();
    ZELK::getDefaultWorkerThread()->post([job = std::move(job), promise] { job(promise); });
    promise.onProgress(std::move(onProgress));
    promise.onError([onFinished](const ZELK::String&) { onFinished(false); });
    promise.onSuccess([onFinished] { onFinished(true); });
}

std::string folderPart(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

void FileTransfer::setTransfer(const std::string& local, const std::string& url, const std::string& folder,
                               int32_t kind)
{
    localPath = local;
    uploadUrl = url;
    folderName = folder;
    transferKind = kind;
    uploadState = 0;
}

void RunningJobs::waitForNone() const
{
    while (count_ > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FileTransfer::~FileTransfer()
{
    uploadState = 1;
    jobs_.waitForNone();
}

bool FileTransfer::upload(ProgressFn onProgress, FinishedFn onFinished)
{
    jobs_.begin();
    startJob(
        [this](ZELK::HttpPromise promise) {
            const RunningJobs::Done done(jobs_);
            uploadImpl(promise);
        },
        std::move(onProgress), std::move(onFinished));
    return true;
}

double FileTransfer::zipGameFile(const std::string& folder, const std::string& zipPath,
                                 ZELK::HttpPromise promise)
{
    libzippp::ZipArchive archive(zipPath);
    if (!archive.open(libzippp::ZipArchive::New))
        return 0.0;
    // Every entry counts towards the progress, folders included; only files are added.
    const std::vector<std::pair<std::string, bool>> entries = MapManager::listEntries(folder);
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        const auto& [relative, isFolder] = entries[i];
        if (isFolder)
            continue;
        std::ifstream in(fs::path(folder) / relative, std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        archive.addData(folderName + "\\" + relative, data.data(), data.size());
        promise.setProgress(static_cast<double>(i + 1) / static_cast<double>(count) * 0.2,
                            static_cast<float>(count));
    }
    archive.close();
    ZELK_LOG_INFO("zip success!!!!!!!!!!!!!!!");
    return 0.2;
}

long FileTransfer::uploadImpl(ZELK::HttpPromise promise)
{
    double base = 0.0;
    if (transferKind == 3)
        base = zipGameFile(folderPart(localPath) + folderName, localPath, promise);
    FILE* file = std::fopen(localPath.c_str(), "rb+");
    if (!file) {
        promise.reject(("failed to upload: " + localPath).c_str());
        std::fprintf(stderr, "%s\n", std::strerror(errno));
        return 0;
    }
    struct stat status
    {
    };
    const int64_t size = ::fstat(fileno(file), &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;

    HttpSession session;
    session.setUrl(uploadUrl);
    session.setProgress([this, base, promise](double, double, double total, double sent) {
        ZELK::HttpPromise target = promise;
        if (total != 0.0)
            target.setProgress(base + sent / total * (1.0 - base), static_cast<float>(total));
        else
            target.setProgress(base, 0.0f);
        return static_cast<int>(uploadState.load());
    });
    const HttpResponse response = session.put(file, size);
    std::fclose(file);
    if (!response.ok())
        promise.reject(("failed to upload: " + localPath).c_str());
    else
        promise.resolve();
    std::error_code error;
    if (transferKind == 3 && fs::is_regular_file(localPath, error))
        fs::remove(localPath, error);
    return response.status;
}

void TemplateManager::setTemplate(const std::string& url, const std::string& path)
{
    templateUrl = url;
    templatePath = path;
}

TemplateManager::~TemplateManager()
{
    jobs_.waitForNone();
}

bool TemplateManager::download(ProgressFn onProgress, FinishedFn onFinished)
{
    jobs_.begin();
    startJob(
        [this](ZELK::HttpPromise promise) {
            const RunningJobs::Done done(jobs_);
            downloadTemplateImpl(promise);
        },
        std::move(onProgress), std::move(onFinished));
    return true;
}

bool TemplateManager::unzipGameFile(const std::string& zipPath, const std::string& targetFolder)
{
    return MapManager::extractArchive(zipPath, targetFolder);
}

bool TemplateManager::downloadTemplateImpl(ZELK::HttpPromise promise)
{
    std::error_code error;
    bool resumed = false;
    const HttpResponse response = MapManager::getResuming(
        templateUrl, templatePath, promise, [] { return true; }, resumed);
    if (!response.ok()) {
        promise.reject(
            ("Failed to download the template. HTTP status code: " + std::to_string(response.status))
                .c_str());
        return false;
    }
    if (!MapManager::writeAnswer(templatePath, response, resumed, promise))
        return false;
    if (!unzipGameFile(templatePath, folderPart(templatePath))) {
        fs::remove(templatePath, error);
        promise.reject(("failed to unzipGameGile, path:" + templatePath).c_str());
        return false;
    }
    fs::remove(templatePath, error);
    if (response.errorCode != 0) {
        promise.reject(
            ("Error occured: code: " + std::to_string(response.errorCode) + ", msg: " + response.errorMessage)
                .c_str());
        return false;
    }
    promise.resolve();
    return true;
}

} // namespace GameClient
