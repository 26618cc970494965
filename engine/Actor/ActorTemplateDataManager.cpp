#include "Actor/ActorTemplateDataManager.h"

#include "Log/Log.h"
#include "Resource/ZelkThread.h"

namespace ZELK {

ActorTemplateDataManager::~ActorTemplateDataManager()
{
    // A template's destruction never reads the records it took over, so the order does not matter.
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mTemplates.clear();
}

ActorTemplateData* ActorTemplateDataManager::findCached(const String& fileName) const
{
    auto found = mTemplates.find(fileName);
    return found == mTemplates.end() ? nullptr : found->second.get();
}

ActorTemplateData* ActorTemplateDataManager::insertLoaded(const String& fileName,
                                                          std::unique_ptr<ActorTemplateData> data)
{
    return mTemplates.emplace(fileName, std::move(data)).first->second.get();
}

StringVector ActorTemplateDataManager::dependantsOf(const String& fileName) const
{
    StringVector names;
    for (const auto& entry : mTemplates)
        if (entry.first != fileName && entry.second->DependsOn(fileName))
            names.push_back(entry.first);
    return names;
}

ActorTemplateData* ActorTemplateDataManager::GetActorTemplateData(const String& fileName, bool loadNow)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (ActorTemplateData* cached = findCached(fileName))
        return cached;
    if (fileName.empty())
        return nullptr;
    StreamThread* stream = StreamThread::Instance();
    if (stream && !loadNow && stream->isRunning())
        return insertLoaded(fileName, std::make_unique<ActorTemplateData>());
    auto data = std::make_unique<ActorTemplateData>();
    if (data->LoadActorFile(fileName))
        return insertLoaded(fileName, std::move(data));
    UnloadByFile(fileName);
    return nullptr;
}

bool ActorTemplateDataManager::LoadIfNeeded(const String& fileName, ActorTemplateData* data)
{
    return data->IsLoaded() || data->LoadActorFile(fileName);
}

bool ActorTemplateDataManager::ReloadByFile(const String& fileName)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto found = mTemplates.find(fileName);
    if (found == mTemplates.end())
        return false;
    auto fresh = std::make_unique<ActorTemplateData>();
    if (!fresh->LoadActorFile(fileName))
        return false;
    std::unique_ptr<ActorTemplateData> old = std::move(found->second);
    found->second = std::move(fresh);
    if (mUsers)
        mUsers->RefreshActors(old.get(), found->second.get());
    // The dependants' merged maps point into the old template: they are read again from the new
    // one, or dropped (with their actors) when that fails, before the old template goes.
    for (const String& dependant : dependantsOf(fileName))
        if (!ReloadByFile(dependant)) {
            StringVector chain{dependant};
            for (size_t i = 0; i < chain.size(); ++i)
                for (const String& next : dependantsOf(chain[i]))
                    chain.push_back(next);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                DestroyActorsByFile(*it);
                mTemplates.erase(*it);
            }
        }
    return true;
}

bool ActorTemplateDataManager::UnloadByFile(const String& fileName)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto found = mTemplates.find(fileName);
    if (found == mTemplates.end()) {
        ZELK_LOG_WARNING("mActorTemplateData erase is invalid [%s]. ", fileName.c_str());
        return false;
    }
    const StringVector dependants = dependantsOf(fileName);
    if (!dependants.empty()) {
        ZELK_LOG_WARNING("ActorTemplateDataManager::UnloadByFile: [%s] is still used by [%s]",
                         fileName.c_str(), dependants.front().c_str());
        return false;
    }
    if (mUsers)
        mUsers->DestoryActorByTemplateData(found->second.get());
    mTemplates.erase(found);
    return true;
}

void ActorTemplateDataManager::DestroyActorsByFile(const String& fileName)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    ActorTemplateData* data = findCached(fileName);
    if (data && mUsers)
        mUsers->DestoryActorByTemplateData(data);
}

} // namespace ZELK
