#include "Resource/ResourceManager.h"

#include "Resource/Resource.h"
#include "Resource/ZelkThread.h"

namespace ZELK {

ResourceManager::~ResourceManager()
{
    std::set<Resource*> all(mAll);
    for (auto& r : mResources)
        all.insert(r.second);
    for (auto& r : mDelayed)
        all.insert(r.second);
    for (auto& r : mPendingDestroy)
        all.insert(r.second);
    mResources.clear();
    mDelayed.clear();
    mPendingDestroy.clear();
    mAll.clear();
    for (Resource* r : all)
        delete r;
}

Resource* ResourceManager::getByName(const std::string& name) const
{
    auto it = mResources.find(name);
    return it == mResources.end() ? nullptr : it->second;
}

Resource* ResourceManager::revive(const std::string& name)
{
    if (Resource* r = getByName(name)) {
        r->addRef();
        return r;
    }
    auto it = mDelayed.find(name);
    if (it == mDelayed.end() || !it->second)
        return nullptr;
    Resource* r = it->second;
    mDelayed.erase(it);
    mResources.emplace(name, r);
    mAll.insert(r);
    r->setLoadState(r->savedLoadState);
    r->delayedAge = 0;
    r->addRef();
    return r;
}

Resource* ResourceManager::createResource(const std::string& name, uint32_t option)
{
    if (Resource* r = revive(name))
        return r;
    return createNew(name, option);
}

std::pair<Resource*, bool> ResourceManager::createOrRetrieve(const std::string& name, uint32_t option)
{
    if (Resource* r = revive(name))
        return {r, false};
    return {createNew(name, option), true};
}

Resource* ResourceManager::createNew(const std::string& name, uint32_t option)
{
    Resource* r = createImpl(name, option);
    if (!r)
        return nullptr;
    r->addRef();
    mResources.emplace(name, r);
    mAll.insert(r);
    return r;
}

bool ResourceManager::releaseResource(Resource* resource, bool delayed)
{
    if (!resource || resource->removeRef() > 0)
        return false;
    const std::string name = resource->getName();
    auto it = mResources.find(name);
    if (it != mResources.end() && it->second == resource)
        mResources.erase(it);
    mAll.erase(resource);
    if (delayed) {
        if (mDelayed.count(name)) {
            // The parked one stays; this one is no longer held by anyone.
            destroyResource(resource);
            return true;
        }
        resource->savedLoadState = resource->getLoadState();
        resource->setLoadState(Resource::LOADSTATE_DESTROYED);
        resource->delayedAge = 0;
        mDelayed.emplace(name, resource);
        return true;
    }
    retire(resource);
    return true;
}

bool ResourceManager::addResource(const std::string& name, Resource* resource)
{
    if (mResources.count(name) || mDelayed.count(name))
        return false;
    resource->addRef();
    mResources[name] = resource;
    mAll.insert(resource);
    return true;
}

bool ResourceManager::removeName(const std::string& name)
{
    return mResources.erase(name) != 0;
}

void ResourceManager::updateDelayResource(uint32_t elapsed)
{
    for (auto it = mDelayed.begin(); it != mDelayed.end();) {
        Resource* r = it->second;
        r->delayedAge += elapsed;
        if (r->delayedAge < delayReleaseTime) {
            ++it;
            continue;
        }
        it = mDelayed.erase(it);
        retire(r);
    }
}

void ResourceManager::retire(Resource* resource)
{
    StreamThread* stream = StreamThread::Instance();
    if (releasesThroughStream() && stream && stream->isRunning())
        destroyThroughStream(resource);
    else
        destroyResource(resource);
}

void ResourceManager::destroyThroughStream(Resource* resource)
{
    const std::string id = std::to_string(++mEventCounter);
    std::weak_ptr<ResourceManager*> alive = mAlive;
    auto respond = [alive](std::string& answered) {
        if (auto self = alive.lock())
            return (*self)->onTextureRelease(answered);
        return true;
    };
    mPendingDestroy.emplace(id, resource);
    if (StreamThread* stream = StreamThread::Instance())
        stream->addRequest(new CommonThreadEvent<std::string>(this, id, respond, nullptr, nullptr), false);
}

bool ResourceManager::onTextureRelease(const std::string& id)
{
    auto it = mPendingDestroy.find(id);
    if (it == mPendingDestroy.end())
        return true;
    Resource* resource = it->second;
    mPendingDestroy.erase(it);
    if (resource->isReady())
        destroyResource(resource);
    else
        destroyThroughStream(resource); // still being made: wait for one more pass
    return true;
}

void ResourceManager::destroyResource(Resource* resource)
{
    resource->unload();
    delete resource;
}

} // namespace ZELK
