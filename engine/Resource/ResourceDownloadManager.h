#pragma once

// Fetches listed resources that are not on disk. A listed resource is kept in the download folder
// under its MD5 text, so a download is addressed by that text: the request is the base URL
// followed by it, and a body is accepted only when its own MD5 text occurs in the name. Requesters
// waiting for a name are told on the main thread when its download ends.

#include "Util/Singleton.h"

#include "Memory/MemoryAllocatorConfig.h"

#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace ZELK {

class ResourceDownload;

class ResourceDownloadManager : public Singleton<ResourceDownloadManager>
{
public:
    struct ResourceDownloadInfo
    {
        std::set<ResourceDownload*> waiting;
        int64_t startTime = 0;
        bool done = false;
    };

    // cachePath: the download folder; empty takes the engine root's resource cache path.
    explicit ResourceDownloadManager(const String& baseUrl, const String& cachePath = String());
    ~ResourceDownloadManager() override;

    void startCurlmService();
    bool tryDownloadResource(const String& name, ResourceDownload* requester);
    bool downloadResource(const String& name, ResourceDownload* requester);
    // Delivers finished downloads and restarts stale ones; main thread, once per tick.
    void update();
    // Starts at most one download from the request queue; main thread, once per tick.
    void processRequestQueue();
    void onDownloadResourceStatus(bool ok, const String& name);
    bool isDownloading(const String& name);
    // Records whether the file of a running download was written; false when the name is no
    // longer awaited (its result is then dropped).
    bool markDone(const String& name, bool written);
    // Adds the requester to the waiting set of each name (mapped to its MD5 text) being downloaded.
    void addListener(ResourceDownload* requester, const StringVector& names);
    void removeListener(ResourceDownload* requester);
    void removeListener(ResourceDownload* requester, const StringVector& names);

    std::deque<String>& requestQueue() { return m_requestQueue; }
    size_t loadingCount();
    // Seconds since 1970; tests move it to cross the 60 and 120 second marks.
    static void setClockForTest(int64_t (*clock)());

private:
    // Under the lock, calls fn on the entry of each name being downloaded.
    template <class Fn> void forEachLoading(const StringVector& names, ResourceDownload* requester, Fn fn);

    std::recursive_mutex m_lock;
    std::map<String, ResourceDownloadInfo*> LoadingMap;
    std::deque<String> m_requestQueue;
};

} // namespace ZELK
