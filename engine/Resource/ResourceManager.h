#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace ZELK {

class Resource;

// Keeps one resource per name and counts references through the resource. On the last release a
// resource is destroyed at once or parked for a delayed destruction, so that one asked for again
// soon comes back instead of being read anew. Each kind of manager supplies createImpl.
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

    uint32_t delayReleaseTime = 5000;

protected:
    virtual Resource* createImpl(const std::string& name, uint32_t option) = 0;
    // Unloads and deletes a resource nobody holds any more.
    virtual void destroyResource(Resource* resource);

private:
    Resource* revive(const std::string& name);

    std::map<std::string, Resource*> mResources;
    std::set<Resource*> mAll;
    std::map<std::string, Resource*> mDelayed;
    uint64_t mValue = 0;
};

} // namespace ZELK
