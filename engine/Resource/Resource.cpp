#include "Resource/Resource.h"

#include <algorithm>

#include "Log/Log.h"

namespace ZELK {

namespace {
const char* const kManualMessage = "Instance [%s] was defined as manually loaded, but no manual loader was "
                                   "provided. this Resource will be lost if it has to be reloaded.";
}

Resource::Resource(const std::string& name, uint32_t kind) : mName(name), mKind(kind) {}

void Resource::onDownloaded(bool success)
{
    mLoadState = success ? LOADSTATE_DOWNLOADED : LOADSTATE_UNLOADED;
}

bool Resource::download(const std::string& name)
{
    if (name.empty()) {
        ZELK_LOG_ERROR("Resource with empty name is not support to download (%s)", mName.c_str());
        return false;
    }
    if (!ResourceDownload::download(String(name.c_str())))
        return false;
    mLoadState = LOADSTATE_DOWNLOADING;
    return true;
}

bool Resource::prepare()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    const uint32_t state = mLoadState;
    if (state != LOADSTATE_UNLOADED && state != LOADSTATE_DOWNLOADED)
        return state == LOADSTATE_PREPARED || state == LOADSTATE_LOADED;
    if (mKind == RK_MANUAL) {
        ZELK_LOG_WARNING(kManualMessage, mName.c_str());
        mLoadState = LOADSTATE_PREPARED;
        return true;
    }
    if (prepareImpl()) {
        mLoadState = LOADSTATE_PREPARED;
        return true;
    }
    unprepareImpl();
    return false;
}

bool Resource::load()
{
    if (mLoadState == LOADSTATE_LOADED)
        return true;
    if (mLoadState == LOADSTATE_DOWNLOADING)
        return false;
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mKind == RK_MANUAL) {
        ZELK_LOG_WARNING(kManualMessage, mName.c_str());
        return false;
    }
    if (mLoadState != LOADSTATE_PREPARED) {
        if (!prepareImpl()) {
            unprepareImpl();
            return false;
        }
        mLoadState = LOADSTATE_PREPARED;
    }
    const bool ok = loadImpl();
    unprepareImpl();
    if (ok) {
        mSize = calculateSize();
        mLoadState = LOADSTATE_LOADED;
        notifyLoaded();
    }
    return ok;
}

Resource::LoadSubscription Resource::subscribe(LoadListener listener)
{
    mListeners.push_back(std::make_shared<LoadListener>(std::move(listener)));
    return mListeners.back();
}

void Resource::unsubscribe(const LoadSubscription& subscription)
{
    mListeners.erase(std::remove(mListeners.begin(), mListeners.end(), subscription), mListeners.end());
}

void Resource::notifyLoaded()
{
    // A listener may unsubscribe itself or others while it runs: walk a copy.
    const std::vector<LoadSubscription> listeners = mListeners;
    for (const LoadSubscription& listener : listeners)
        (*listener)(this);
}

void Resource::unload()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mLoadState == LOADSTATE_PREPARED)
        unprepareImpl();
    else if (mLoadState == LOADSTATE_LOADED)
        unloadImpl();
    mLoadState = LOADSTATE_UNLOADED;
}

bool Resource::reload()
{
    unload();
    return load();
}

} // namespace ZELK
