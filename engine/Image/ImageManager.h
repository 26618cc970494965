#pragma once

// Pictures named by a web address: each address is downloaded once into an image cache folder, a
// table of address -> cached file ("UrlConfig.csv") survives restarts, and finished downloads are
// handed back to the main thread. Also opens and decodes image files for its callers.

#include "Memory/MemoryAllocatorConfig.h"
#include "Resource/HttpPromise.h"
#include "Util/Singleton.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace ZELK {

class Image;

class ImageManager : public Singleton<ImageManager>
{
public:
    using Callback = std::function<void(const String& path)>;
    static constexpr const char* kDownloading = "downloading";

    // rootFolder: the engine root's folder; empty takes the engine root's.
    explicit ImageManager(const String& rootFolder = String());
    ~ImageManager() override;

    bool loadUrlConfig();
    bool saveUrlConfig();
    bool imageExists(const String& name) const;
    String getUrlState(const String& url);
    // Marks the address as downloading; callers do this before downloadImage.
    void setUrlState(const String& url, const String& state);
    void downloadImage(const String& url, HttpPromise promise, Callback callback = nullptr);
    bool downloadImageImpl(const String& url, HttpPromise promise, const Callback& callback);
    void eraseUrl(const String& url);
    // Main thread, once per tick.
    void processFinished();
    static Image* openImage(const String& name);

    const String& getRootPath() const { return rootPath; }

private:
    String rootPath;
    std::map<String, String> urlTable;
    std::deque<std::pair<Callback, String>> finished;
    std::mutex lock;
    std::atomic<bool> tableTouched{false};
};

} // namespace ZELK
