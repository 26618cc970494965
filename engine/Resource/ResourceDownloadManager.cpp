#include "Resource/ResourceDownloadManager.h"

#include "Log/Log.h"
#include "Object/Root.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownload.h"
#include "Resource/ResourceDownloadMCurlHelper.h"
#include "Util/MD5.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <curl/curl.h>

#include <cstdio>
#include <fstream>

namespace ZELK {

namespace {

struct DownloadResult
{
    String name;
    bool ok = false;
};

String s_resourceBaseUrl;
String s_urlResourceRootPath;
bool s_useCurlMulti = false;
std::mutex s_finishedMutex;
std::deque<DownloadResult> s_finishedQueue;

int64_t systemClock()
{
    return static_cast<int64_t>(std::time(nullptr));
}
int64_t (*s_clock)() = &systemClock;

constexpr int kRetryWait = 60;   // a request within this many seconds of a start starts nothing
constexpr int kStaleAfter = 120; // a download without result is started again after this
constexpr int kDeferBack = 115;  // a deferred start is aged so that update restarts it soon

void pushResult(const String& name, bool ok)
{
    std::lock_guard<std::mutex> lock(s_finishedMutex);
    s_finishedQueue.push_back({name, ok});
}

size_t waitingResults()
{
    std::lock_guard<std::mutex> lock(s_finishedMutex);
    return s_finishedQueue.size();
}

String cachePathOf(const String& name)
{
    String path = s_urlResourceRootPath;
    if (!path.empty() && !PathUtil::IsEndWithSlash(path))
        path += '/';
    return path + PathUtil::GetPureFilename(name);
}

// Writes the body beside its place and moves it there in one step, so a reader never sees a
// half-written file; the temporary file is removed when anything fails.
bool writeAtomically(const String& name, const char* body, size_t length)
{
    const String target = cachePathOf(name);
    const String temp = cachePathOf(name + "_temp");
    bool ok = false;
    {
        std::ofstream out(temp.c_str(), std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(body, static_cast<std::streamsize>(length));
            out.flush();
            ok = static_cast<bool>(out);
        }
    }
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ZELK_LOG_ERROR("failed to write downloaded resource to file: %s", temp.c_str());
        PathUtil::DelPath(temp);
    }
    return ok;
}

bool bodyMatchesName(const String& name, const char* body, size_t length)
{
    return name.find(MD5(body, length).toString()) != String::npos;
}

// Multi-handle transport: only a 200 answer whose MD5 is in the name counts.
void dl_finish_cb(CURLCallbackData* data, int kind, const void* result)
{
    CURLWrapper& w = *data->self;
    const long code = w.responseCode();
    if (code != 200) {
        ZELK_LOG_ERROR("Res '%s' dl failed, code: %u, msg: %u, data: %s", w.m_name.c_str(), unsigned(code),
                       unsigned(kind), curl_easy_strerror(*static_cast<const CURLcode*>(result)));
        pushResult(w.m_name, false);
        return;
    }
    const String md5 = MD5(w.body(), w.bodyLength()).toString();
    if (w.m_name.find(md5) == String::npos) {
        ZELK_LOG_ERROR("Res md5 unfit %s : %s, cont: %.64s", w.m_name.c_str(), md5.c_str(), w.body());
        pushResult(w.m_name, false);
        return;
    }
    w.m_written = writeAtomically(w.m_name, w.body(), w.bodyLength());
    pushResult(w.m_name, w.m_written);
}

// Single-request transport: any 2xx answer with a body counts; an empty body is left for the
// stale restart.
void single_finish_cb(CURLCallbackData* data, int, const void* result)
{
    CURLWrapper& w = *data->self;
    ResourceDownloadManager* manager = ResourceDownloadManager::Instance();
    if (!manager)
        return;
    const long code = w.responseCode();
    const CURLcode error = *static_cast<const CURLcode*>(result);
    char message[512] = {0};
    bool ok = false;
    if (code < 200 || code > 299) {
        std::snprintf(message, sizeof message, "Failed to download the resource %s. HTTP status code: %d",
                      w.m_name.c_str(), int(code));
    } else if (w.bodyLength() == 0) {
        return;
    } else if (error != CURLE_OK) {
        std::snprintf(message, sizeof message,
                      "Error occured while downloading the resource %s: code: %d, msg: %s", w.m_name.c_str(),
                      int(error), curl_easy_strerror(error));
    } else if (!bodyMatchesName(w.m_name, w.body(), w.bodyLength())) {
        std::snprintf(message, sizeof message,
                      "Error checkmd5 while downloading the resource %s: code: %d, msg: %s", w.m_name.c_str(),
                      int(error), curl_easy_strerror(error));
    } else {
        ok = writeAtomically(w.m_name, w.body(), w.bodyLength());
        if (!ok)
            std::snprintf(message, sizeof message, "failed to write downloaded resource to file: %s",
                          w.m_name.c_str());
    }
    if (!manager->markDone(w.m_name, ok))
        return;
    if (!ok)
        ZELK_LOG_ERROR("ResourceGroupManager: %s", message);
    pushResult(w.m_name, ok);
}

} // namespace

void ResourceDownloadManager::setClockForTest(int64_t (*clock)())
{
    s_clock = clock ? clock : &systemClock;
}

ResourceDownloadManager::ResourceDownloadManager(const String& baseUrl, const String& cachePath)
{
    s_resourceBaseUrl = baseUrl;
    s_urlResourceRootPath = cachePath;
    if (s_urlResourceRootPath.empty())
        if (Root* root = Root::getSingletonPtr())
            s_urlResourceRootPath = root->getResCachePath();
    ResourceDownloadMCurlHelper::startService();
}

ResourceDownloadManager::~ResourceDownloadManager()
{
    ResourceDownloadMCurlHelper::stopService();
    s_useCurlMulti = false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& [name, info] : LoadingMap)
        delete info;
    LoadingMap.clear();
    std::lock_guard<std::mutex> finished(s_finishedMutex);
    s_finishedQueue.clear();
}

void ResourceDownloadManager::startCurlmService()
{
    s_useCurlMulti = true;
}

bool ResourceDownloadManager::tryDownloadResource(const String& name, ResourceDownload* requester)
{
    if (s_resourceBaseUrl.empty() || name.empty() || (requester && !requester->canDownload(3)))
        return false;
    FileResourceManager* files = FileResourceManager::Instance();
    if (!files)
        return false;
    String listed = name;
    if (!files->isResourceInMD5List(listed, true) && !files->isResourceInMD5List(listed, false))
        return false;
    downloadResource(files->getResourceMD5(listed), requester);
    return true;
}

bool ResourceDownloadManager::downloadResource(const String& name, ResourceDownload* requester)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int64_t now = s_clock();
    auto it = LoadingMap.find(name);
    ResourceDownloadInfo* info = nullptr;
    if (it == LoadingMap.end()) {
        info = new ResourceDownloadInfo();
        if (requester)
            info->waiting.insert(requester);
        info->startTime = now;
        LoadingMap[name] = info;
    } else {
        info = it->second;
        if (requester && !info->waiting.insert(requester).second)
            return false;
        if (now < info->startTime + kRetryWait)
            return false;
        info->startTime = now;
        info->done = false;
    }
    if (!PathUtil::IsDirExist(s_urlResourceRootPath)) {
        ZELK_LOG_WARNING("url resource root path does not exists, create one");
        if (!PathUtil::CreateDir(s_urlResourceRootPath))
            return false;
    }
    const String url = s_resourceBaseUrl + name;
    if (s_useCurlMulti) {
        ResourceDownloadMCurlHelper::download(name, url, &dl_finish_cb, 60000);
        return true;
    }
    if (waitingResults() < size_t(ResourceDownloadMCurlHelper::s_maxTransfers))
        ResourceDownloadMCurlHelper::download(name, url, &single_finish_cb, 180000);
    else
        info->startTime -= kDeferBack;
    return true;
}

bool ResourceDownloadManager::markDone(const String& name, bool written)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = LoadingMap.find(name);
    if (it == LoadingMap.end())
        return false;
    it->second->done = written;
    return true;
}

void ResourceDownloadManager::update()
{
    for (;;) {
        DownloadResult result;
        {
            std::lock_guard<std::mutex> lock(s_finishedMutex);
            if (s_finishedQueue.empty())
                break;
            result = std::move(s_finishedQueue.front());
            s_finishedQueue.pop_front();
        }
        onDownloadResourceStatus(result.ok, result.name);
    }
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const int64_t now = s_clock();
    StringVector stale;
    for (auto& [name, info] : LoadingMap)
        if (info->startTime + kStaleAfter < now)
            stale.push_back(name);
    for (const String& name : stale)
        downloadResource(name, nullptr);
}

void ResourceDownloadManager::processRequestQueue()
{
    if (loadingCount() >= 4)
        return;
    FileResourceManager* files = FileResourceManager::Instance();
    while (!m_requestQueue.empty()) {
        const String name = m_requestQueue.front();
        m_requestQueue.pop_front();
        if (!(files && files->isFileExist(name)) && tryDownloadResource(name, nullptr))
            return;
    }
}

void ResourceDownloadManager::onDownloadResourceStatus(bool ok, const String& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = LoadingMap.find(name);
    if (it == LoadingMap.end()) {
        ZELK_LOG_ERROR("Cannot find resource %s in LoadingMap", name.c_str());
        return;
    }
    ResourceDownloadInfo* info = it->second;
    LoadingMap.erase(it);
    for (ResourceDownload* requester : info->waiting) {
        if (!ok)
            requester->addDownloadCount();
        requester->onDownloaded(ok);
    }
    delete info;
    if (!ok)
        ZELK_LOG_ERROR("ResourceGroupManager resource download error .. %s", name.c_str());
}

bool ResourceDownloadManager::isDownloading(const String& name)
{
    FileResourceManager* files = FileResourceManager::Instance();
    const String key = files ? files->getResourceMD5(name) : name;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = LoadingMap.find(key);
    return it != LoadingMap.end() && !it->second->done;
}

void ResourceDownloadManager::removeListener(ResourceDownload* requester)
{
    if (requester)
        removeListener(requester, StringVector{requester->getDownloadName()});
}

template <class Fn>
void ResourceDownloadManager::forEachLoading(const StringVector& names, ResourceDownload* requester, Fn fn)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (LoadingMap.empty() || !requester)
        return;
    FileResourceManager* files = FileResourceManager::Instance();
    for (const String& name : names) {
        auto it = LoadingMap.find(files ? files->getResourceMD5(name) : name);
        if (it != LoadingMap.end())
            fn(*it->second);
    }
}

void ResourceDownloadManager::removeListener(ResourceDownload* requester, const StringVector& names)
{
    forEachLoading(names, requester,
                   [requester](ResourceDownloadInfo& info) { info.waiting.erase(requester); });
}

void ResourceDownloadManager::addListener(ResourceDownload* requester, const StringVector& names)
{
    forEachLoading(names, requester,
                   [requester](ResourceDownloadInfo& info) { info.waiting.insert(requester); });
}

size_t ResourceDownloadManager::loadingCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return LoadingMap.size();
}

} // namespace ZELK
