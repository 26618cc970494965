#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace ZELK {

class Resource;

// Keeps one resource per name and counts references through the resource. On the last release a
// resource is destroyed at once or parked for a delayed destruction, so that one asked for again
// soon comes back instead of being read anew. A manager whose resources the stream thread may still
// be making (textures) hands the destruction to the stream thread's queue while it runs: the
// resource goes when the answer of an empty event comes back and the resource is ready, so no
// stream work queued before the release can touch it afterwards. Each kind of manager supplies
// createImpl.
class ResourceManager
{
public:
    ResourceManager() = default;
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    virtual uint64_t getValue() const { return mValue; }
    virtual Resource* createResource(const std::string& name, uint32_t option);
    virtual bool releaseResource(Resource* resource, bool delayed);
    virtual Resource* getByName(const std::string& name) const;
    virtual Resource* createNew(const std::string& name, uint32_t option);
    virtual std::pair<Resource*, bool> createOrRetrieve(const std::string& name, uint32_t option);

    bool addResource(const std::string& name, Resource* resource);
    bool removeName(const std::string& name);
    bool isManaged(Resource* resource) const { return mAll.count(resource) != 0; }
    // Ages the parked resources by `elapsed` ms and destroys those that reach the release time.
    void updateDelayResource(uint32_t elapsed);
    // Resources whose destruction waits for a stream-thread answer.
    size_t getPendingDestroyCount() const { return mPendingDestroy.size(); }

    uint32_t delayReleaseTime = 5000;

protected:
    virtual Resource* createImpl(const std::string& name, uint32_t option) = 0;
    // Unloads and deletes a resource nobody holds any more.
    virtual void destroyResource(Resource* resource);
    // True for managers whose resources are made through the stream thread.
    virtual bool releasesThroughStream() const { return false; }

private:
    Resource* revive(const std::string& name);
    // Destroys at once, or through the stream thread when this manager's resources go that way.
    void retire(Resource* resource);
    void destroyThroughStream(Resource* resource);
    bool onTextureRelease(const std::string& id);

    std::map<std::string, Resource*> mResources;
    std::set<Resource*> mAll;
    std::map<std::string, Resource*> mDelayed;
    std::map<std::string, Resource*> mPendingDestroy;
    uint64_t mValue = 0;
    int64_t mEventCounter = 0;
    // Release events still queued when the manager goes answer into nothing.
    std::shared_ptr<ResourceManager*> mAlive = std::make_shared<ResourceManager*>(this);
};

} // namespace ZELK
