#include "Actor/ActorManager.h"

#include <algorithm>

#include "Actor/ActorManagerEvents.h"
#include "Actor/ActorObject.h"
#include "Actor/ActorThreadEvents.h"
#include "Log/Log.h"
#include "Render/Material.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadManager.h"
#include "Scene/SceneNode.h"
#include "Util/GlobalProperty.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

bool resourceExists(const String& name)
{
    FileResourceManager* files = FileResourceManager::Instance();
    return files && files->isResourceExist(name, true);
}

StreamThread* runningStreamThread()
{
    StreamThread* thread = StreamThread::Instance();
    return thread && thread->isRunning() ? thread : nullptr;
}

bool isChina()
{
    GlobalProperty* properties = GlobalProperty::getSingletonPtr();
    return properties && properties->getProperty<bool>("IsChina");
}

} // namespace

ActorManager::ActorManager()
{
    m_variantNames.max_load_factor(1.0f);
    m_templateManager = ActorTemplateDataManager::Instance();
    if (!m_templateManager)
        m_templateManager = ActorTemplateDataManager::create();
    m_templateManager->setTemplateUsers(this);
}

ActorManager::~ActorManager()
{
    if (m_templateManager && ActorTemplateDataManager::Instance() == m_templateManager)
        m_templateManager->setTemplateUsers(nullptr);
    delete m_effectNode;
    m_actorLoadEvents.clear();
    m_effectSystems.clear();
    m_delayActors.clear();
    m_uiActors.clear();
    m_actors.clear();
    m_variantNames.clear();
    for (int i = kSharedMaterialCount - 1; i >= 0; --i)
        m_sharedMaterials[i].reset();
}

ActorObject* ActorManager::CreateActor(const String& templateFile, const String& skillName, bool isUIActor,
                                       bool cameraEffects, bool noBlobShadow, bool shadowFlagA,
                                       bool shadowFlagB, bool extraFlag)
{
    return CreateActor(templateFile, skillName, 0, isUIActor, cameraEffects, false, false, noBlobShadow,
                       shadowFlagA, shadowFlagB, extraFlag, false);
}

ActorObject* ActorManager::CreateActor(const String& templateFile, const String& skillName, int32_t tag,
                                       bool isUIActor, bool cameraEffects, bool loadSynchronously,
                                       bool constructorFlag)
{
    return CreateActor(templateFile, skillName, tag, isUIActor, cameraEffects, loadSynchronously, false,
                       false, true, true, true, constructorFlag);
}

ActorObject* ActorManager::CreateActor(const String& templateFile, const String& skillName, int32_t tag,
                                       bool isUIActor, bool cameraEffects, bool loadSynchronously,
                                       bool extraConstructorFlag, bool noBlobShadow, bool shadowFlagA,
                                       bool shadowFlagB, bool extraFlag, bool constructorFlag)
{
    String name = templateFile;
    bool exists = resourceExists(name);
    if (!exists && name.find('/') != String::npos) {
        name = PathUtil::GetPureFilename(name, true);
        exists = resourceExists(name);
    }
    if (isChina()) {
        String regional = name;
        if (StringUtil::ReplaceFirst(regional, ".actor", "_china.actor") && resourceExists(regional)) {
            name = regional;
            exists = true;
        }
    }
    bool placeholder = false;
    if (!exists) {
        placeholder = !name.empty();
        name = "empty.actor";
    }

    ActorTemplateData* templateData = m_templateManager->GetActorTemplateData(name, loadSynchronously);
    if (!templateData) {
        const String text = "ActorTemplate " + templateFile + " is not loaded when creating actor";
        ZELK_LOG_ERROR("ActorManager::CreateActor: %s", text.c_str());
        return nullptr;
    }
    auto* actor = new ActorObject(isUIActor, loadSynchronously, tag, extraConstructorFlag, constructorFlag);
    const ActorInitFlags flags{cameraEffects, noBlobShadow, shadowFlagA, shadowFlagB, extraFlag};
    InitActorData(templateFile, templateData, actor, skillName, cameraEffects, noBlobShadow, shadowFlagA,
                  shadowFlagB, extraFlag, placeholder);

    ResourceDownloadManager* downloads = ResourceDownloadManager::Instance();
    StreamThread* stream = runningStreamThread();
    // The download's event re-initialises the actor from the caller's file once it has arrived;
    // without a running stream thread nothing would ever register the actor, so it is registered now.
    if (placeholder && stream && downloads && downloads->tryDownloadResource(templateFile, nullptr)) {
        stream->addRequest(new CreateActorEvent(this, actor, templateFile, skillName, flags,
                                                templateData ? templateData->ThreadPriority : 1),
                           false);
    } else {
        insertLive(actor, isUIActor);
    }

    if (!templateData->IsLoaded() && StreamThread::Instance() && !placeholder) {
        auto* event = new LoadActorFileEvent(this, actor, name, skillName, flags);
        m_actorLoadEvents[actor].push_back(event);
        StreamThread::Instance()->addRequest(event, false);
    }
    return actor;
}

void ActorManager::InitActorData(const String& templateFile, ActorTemplateData* templateData,
                                 ActorObject* actor, const String& skillName, bool cameraEffects,
                                 bool noBlobShadow, bool shadowFlagA, bool shadowFlagB, bool extraFlag,
                                 bool forceSynchronous)
{
    (void)templateFile;
    (void)skillName;
    if (!templateData || !actor)
        return;
    if (forceSynchronous)
        actor->SetSyncLoad(true);
    actor->Init(templateData, cameraEffects, noBlobShadow, shadowFlagA, shadowFlagB, extraFlag);
    // Synchronous loading holds only while the actor initialises.
    actor->SetSyncLoad(false);
}

void ActorManager::insertLive(ActorObject* actor, bool uiActor)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    (uiActor ? m_uiActors : m_actors).insert(actor);
}

void ActorManager::AddActiveActor(ActorObject* actor)
{
    insertLive(actor, actor->IsUIActor());
}

bool ActorManager::ValidActor(ActorObject* actor)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return actor && (m_actors.count(actor) || m_uiActors.count(actor));
}

void ActorManager::cancelLoadEvents(ActorObject* actor)
{
    auto found = m_actorLoadEvents.find(actor);
    if (found == m_actorLoadEvents.end())
        return;
    // Move the list out first: a cancelled event may be deleted and forget itself meanwhile.
    Vector<LoadActorFileEvent*> events = std::move(found->second);
    m_actorLoadEvents.erase(found);
    for (LoadActorFileEvent* event : events) {
        if (Request* request = event->getRequest())
            request->cancel();
        event->mActor = nullptr;
    }
}

void ActorManager::forgetLoadEvent(ActorObject* actor, LoadActorFileEvent* event)
{
    auto found = m_actorLoadEvents.find(actor);
    if (found == m_actorLoadEvents.end())
        return;
    Vector<LoadActorFileEvent*>& events = found->second;
    auto it = std::find(events.begin(), events.end(), event);
    if (it != events.end()) {
        *it = events.back();
        events.pop_back();
    }
}

void ActorManager::DestroyActor(ActorObject* actor, bool markOnly)
{
    if (!actor)
        return;
    if (!markOnly) {
        Set<ActorObject*>& live = actor->IsUIActor() ? m_uiActors : m_actors;
        if (live.count(actor)) {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            live.erase(actor);
            m_delayActors.insert(actor);
        }
    }
    cancelLoadEvents(actor);
}

void ActorManager::DestroyDelayActors(bool force)
{
    StreamThread* stream = runningStreamThread();
    for (ActorObject* actor : m_delayActors) {
        if (actor->IsSyncLoad() || force || !stream) {
            // Dropped actors are deleted: with no stream thread to finish them nothing else would.
            actor->DoDeAttachAll();
            delete actor;
        } else {
            stream->addRequest(new ActorPreDestoryEvent(actor), false);
        }
    }
    m_delayActors.clear();
}

void ActorManager::releaseTemplateWalk(Set<ActorObject*>& actors, ActorTemplateData* templateData)
{
    for (auto it = actors.begin(); it != actors.end();) {
        if ((*it)->GetTemplate() != templateData) {
            ++it;
            continue;
        }
        (*it)->Release();
        m_delayActors.insert(*it);
        it = actors.erase(it);
    }
}

void ActorManager::DestoryActorByTemplateData(ActorTemplateData* templateData)
{
    if (!templateData)
        return;
    releaseTemplateWalk(m_actors, templateData);
    releaseTemplateWalk(m_uiActors, templateData);
}

bool ActorManager::RefreshActors(ActorTemplateData* oldTemplate, ActorTemplateData* newTemplate)
{
    if (!oldTemplate || !newTemplate)
        return false;
    bool refreshed = false;
    for (Set<ActorObject*>* set : {&m_actors, &m_uiActors})
        for (ActorObject* actor : *set)
            if (actor->GetTemplate() == oldTemplate) {
                actor->Release();
                actor->Init(newTemplate, false, false, true, true, true);
                refreshed = true;
            }
    for (auto it = m_delayActors.begin(); it != m_delayActors.end();) {
        if ((*it)->GetTemplate() == oldTemplate) {
            delete *it;
            it = m_delayActors.erase(it);
        } else {
            ++it;
        }
    }
    return refreshed;
}

void ActorManager::Release()
{
    for (auto& [actor, events] : m_actorLoadEvents)
        for (LoadActorFileEvent* event : events) {
            if (Request* request = event->getRequest())
                request->cancel();
            event->mActor = nullptr;
        }
    m_actorLoadEvents.clear();
    for (ActorObject* actor : m_actors)
        delete actor;
    m_actors.clear();
    DestroyDelayActors(true);
    for (int i = 0; i < kSkinMaterialCount; ++i)
        m_sharedMaterials[i].reset();
    if (m_templateManager) {
        m_templateManager->setTemplateUsers(nullptr);
        if (ActorTemplateDataManager::Instance() == m_templateManager)
            ActorTemplateDataManager::destroy();
        m_templateManager = nullptr;
    }
}

SceneNode* ActorManager::GetActorRootSceneNode()
{
    if (!m_effectNode)
        m_effectNode = new SceneNode();
    return m_effectNode;
}

Map<String, String> ActorManager::getActorDefaultBodyPart(const String& templateFile)
{
    Map<String, String> parts;
    ActorTemplateData* data =
        m_templateManager ? m_templateManager->GetActorTemplateData(templateFile, false) : nullptr;
    if (!data || !ActorTemplateDataManager::LoadIfNeeded(templateFile, data))
        return parts;
    for (const auto& [key, part] : data->BodyParts)
        if (part && part->DefaultUse)
            parts[part->MasterName] = part->SlaveName;
    return parts;
}

int64_t ActorManager::getMergeActorMembers(int32_t)
{
    return 0;
}

// ---------------------------------------------------------------------------------------------

CreateActorEvent::CreateActorEvent(ActorManager* manager, ActorObject* actor, const String& name,
                                   const String& skillName, const ActorInitFlags& flags, int32_t level)
    : mManager(manager), mActor(actor), mName(name), mSkillName(skillName), mFlags(flags), mLevel(level)
{
}

bool CreateActorEvent::ProcessEvent()
{
    FileResourceManager* files = FileResourceManager::Instance();
    return files && files->isFileExist(mName);
}

bool CreateActorEvent::RespondEvent()
{
    if (!mManager || !mActor)
        return true;
    ActorTemplateData* data = mManager->getTemplateManager()->GetActorTemplateData(mName, false);
    if (!data)
        return false;
    mActor->Release();
    mManager->InitActorData(mName, data, mActor, mSkillName, mFlags.cameraEffects, mFlags.noBlobShadow,
                            mFlags.shadowFlagA, mFlags.shadowFlagB, mFlags.extraFlag, false);
    mManager->AddActiveActor(mActor);
    return true;
}

LoadActorFileEvent::LoadActorFileEvent(ActorManager* manager, ActorObject* actor, const String& name,
                                       const String& skillName, const ActorInitFlags& flags)
    : mManager(manager), mActor(actor), mName(name), mSkillName(skillName), mFlags(flags)
{
}

LoadActorFileEvent::~LoadActorFileEvent()
{
    if (mManager && mActor)
        mManager->forgetLoadEvent(mActor, this);
    mActor = nullptr;
}

bool LoadActorFileEvent::ProcessEvent()
{
    if (mManager)
        mTemplate = mManager->getTemplateManager()->GetActorTemplateData(mName, false);
    return mTemplate != nullptr;
}

bool LoadActorFileEvent::RespondEvent()
{
    ActorTemplateDataManager* templates = mManager ? mManager->getTemplateManager() : nullptr;
    if (!mTemplate && templates) {
        templates->UnloadByFile(mName);
        return true;
    }
    if (!mManager || !mActor || !mTemplate)
        return true;
    if (!ActorTemplateDataManager::LoadIfNeeded(mName, mTemplate))
        return false;
    mManager->InitActorData(mName, mTemplate, mActor, mSkillName, mFlags.cameraEffects, mFlags.noBlobShadow,
                            mFlags.shadowFlagA, mFlags.shadowFlagB, mFlags.extraFlag, false);
    if (!mActor->GetSkeleton()) {
        mTemplate = templates->GetActorTemplateData("Error_actor_Bone_error.actor", true);
        mManager->InitActorData(mName, mTemplate, mActor, mSkillName, mFlags.cameraEffects,
                                mFlags.noBlobShadow, mFlags.shadowFlagA, mFlags.shadowFlagB, mFlags.extraFlag,
                                false);
    }
    return true;
}

} // namespace ZELK
