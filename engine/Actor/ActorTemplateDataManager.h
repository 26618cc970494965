#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "Actor/ActorTemplateData.h"
#include "Util/Singleton.h"

namespace ZELK {

// What the template cache needs of whoever keeps the live actors (the actor manager): moving them
// to a re-read template, and destroying those of a template that goes.
class ActorTemplateUsers
{
public:
    virtual ~ActorTemplateUsers() = default;
    // True when some live actor moved from the old template to the new one.
    virtual bool RefreshActors(ActorTemplateData* oldTemplate, ActorTemplateData* newTemplate) = 0;
    virtual void DestoryActorByTemplateData(ActorTemplateData* data) = 0;
};

// One template per actor file name for the whole process. Templates take over the records of their
// parent template and sub-actors, so a template another cached one depends on is re-read together
// with its dependants, and is not dropped while they are cached.
class ActorTemplateDataManager : public Singleton<ActorTemplateDataManager>
{
public:
    ActorTemplateDataManager() = default;
    ~ActorTemplateDataManager() override;

    // The cached template; else, while the stream thread runs and loadNow is false, a new unloaded
    // template (completed later by LoadIfNeeded); else the file read now (none on failure).
    ActorTemplateData* GetActorTemplateData(const String& fileName, bool loadNow = false);
    static bool LoadIfNeeded(const String& fileName, ActorTemplateData* data);
    // Reads the file again and installs the new template, moving the live actors to it and
    // re-reading the templates that depend on it. False (the old one kept) when it does not load.
    bool ReloadByFile(const String& fileName);
    // Destroys the template's live actors and the template; refused while another cached template
    // depends on it.
    bool UnloadByFile(const String& fileName);
    void DestroyActorsByFile(const String& fileName);

    void setTemplateUsers(ActorTemplateUsers* users) { mUsers = users; }

    // For templates loading their parent and sub-actors, with the lock held.
    std::recursive_mutex& getLock() { return mLock; }
    ActorTemplateData* findCached(const String& fileName) const;
    ActorTemplateData* insertLoaded(const String& fileName, std::unique_ptr<ActorTemplateData> data);

private:
    // The cached names whose templates took items over from the named one.
    StringVector dependantsOf(const String& fileName) const;

    std::recursive_mutex mLock;
    std::map<String, std::unique_ptr<ActorTemplateData>> mTemplates;
    ActorTemplateUsers* mUsers = nullptr;
};

} // namespace ZELK
