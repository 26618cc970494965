#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Resource/ResourceDownload.h"

namespace ZELK {

// A named, reference-counted resource loaded in two steps: prepare (reading, usually on the
// stream thread) and load (making it usable, on the main thread).
class Resource : public ResourceDownload
{
public:
    enum LoadState : uint32_t
    {
        LOADSTATE_UNLOADED = 0,
        LOADSTATE_DOWNLOADING = 1,
        LOADSTATE_DOWNLOADED = 2,
        LOADSTATE_PREPARED = 3,
        LOADSTATE_LOADED = 4,
        LOADSTATE_DESTROYED = 5
    };
    // Where the resource reads from, chosen at creation.
    enum Kind : uint32_t
    {
        RK_ARCHIVE = 0,
        RK_MANUAL = 1,
        RK_PATH = 2
    };

    Resource(const std::string& name, uint32_t kind);
    ~Resource() override = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Leaves the downloading state: downloaded on success, unloaded otherwise.
    void onDownloaded(bool success) override;
    // Asks the download manager for the named file; true (and downloading) when it was requested.
    virtual bool download(const std::string& name);

    bool prepare();
    bool load();
    void unload();
    // Unloads, loads again.
    virtual bool reload();

    virtual const std::string& getName() const { return mName; }
    uint32_t getKind() const { return mKind; }
    uint32_t getLoadState() const { return mLoadState; }
    void setLoadState(uint32_t state) { mLoadState = state; }
    bool isLoaded() const { return mLoadState == LOADSTATE_LOADED; }
    uint64_t getSize() const { return mSize; }
    virtual bool isReady() const { return true; }

    void addRef() { ++mRefCount; }
    // Removes one reference; the count left.
    int32_t removeRef() { return --mRefCount; }
    int32_t getRefCount() const { return mRefCount; }

    // Called on the loading thread each time the resource has loaded (and again after a reload).
    using LoadListener = std::function<void(Resource*)>;
    using LoadSubscription = std::shared_ptr<LoadListener>;
    LoadSubscription subscribe(LoadListener listener);
    void unsubscribe(const LoadSubscription& subscription);

    // Kept by the resource manager while the resource is parked for delayed destruction.
    uint32_t savedLoadState = LOADSTATE_UNLOADED;
    uint32_t delayedAge = 0;

protected:
    virtual bool prepareImpl() = 0;
    virtual void unprepareImpl() = 0;
    virtual bool loadImpl() = 0;
    virtual void unloadImpl() = 0;
    virtual uint64_t calculateSize() const = 0;

    std::string mName;
    uint32_t mKind;
    std::atomic<uint32_t> mLoadState{LOADSTATE_UNLOADED};
    uint64_t mSize = 0;
    std::recursive_mutex mLock;
    std::atomic<int32_t> mRefCount{0};

private:
    void notifyLoaded();

    std::vector<LoadSubscription> mListeners;
};

} // namespace ZELK
