#pragma once

// The engine's one owner of actor objects. Callers ask it for an actor built from an ".actor"
// template, keep the pointer, and hand it back to be destroyed; destruction is late (a
// delayed-destroy set emptied by a periodic pass) so that render data stays valid through a frame.

#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "Actor/ActorTemplateDataManager.h"
#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Ref.h"
#include "Util/Singleton.h"

namespace ZELK {

class ActorObject;
class FaceCompositor;
class LoadActorFileEvent;
class Material;
class MergeActorPool;
class MergeMeshManager;
class SceneNode;
class SkillAttackTemplates;
class Texture;
class EffectSystem;

class ActorManager : public Singleton<ActorManager>, public ActorTemplateUsers
{
public:
    static constexpr int kSharedMaterialCount = 76;
    // The skin-family materials, released by Release; the rest by the destructor.
    static constexpr int kSkinMaterialCount = 27;

    ActorManager();
    ~ActorManager() override;

    ActorObject* CreateActor(const String& templateFile, const String& skillName, int32_t tag, bool isUIActor,
                             bool cameraEffects, bool loadSynchronously, bool extraConstructorFlag,
                             bool noBlobShadow, bool shadowFlagA, bool shadowFlagB, bool extraFlag,
                             bool constructorFlag);
    ActorObject* CreateActor(const String& templateFile, const String& skillName, bool isUIActor,
                             bool cameraEffects, bool noBlobShadow, bool shadowFlagA, bool shadowFlagB,
                             bool extraFlag);
    ActorObject* CreateActor(const String& templateFile, const String& skillName, int32_t tag, bool isUIActor,
                             bool cameraEffects, bool loadSynchronously, bool constructorFlag);

    void InitActorData(const String& templateFile, ActorTemplateData* templateData, ActorObject* actor,
                       const String& skillName, bool cameraEffects, bool noBlobShadow, bool shadowFlagA,
                       bool shadowFlagB, bool extraFlag, bool forceSynchronous);
    void AddActiveActor(ActorObject* actor);
    bool ValidActor(ActorObject* actor);
    void DestroyActor(ActorObject* actor, bool markOnly);
    void DestroyDelayActors(bool force);
    void DestoryActorByTemplateData(ActorTemplateData* templateData) override;
    bool RefreshActors(ActorTemplateData* oldTemplate, ActorTemplateData* newTemplate) override;
    void Release();

    SceneNode* GetActorRootSceneNode();
    Map<String, String> getActorDefaultBodyPart(const String& templateFile);
    int64_t getMergeActorMembers(int32_t id);

    ActorTemplateDataManager* getTemplateManager() const { return m_templateManager; }
    MergeActorPool* getMergeActorPool() const { return m_mergeActorPool; }
    FaceCompositor* getFaceCompositor() const { return m_faceCompositor; }
    const Set<ActorObject*>& getActors() const { return m_actors; }
    const Set<ActorObject*>& getUIActors() const { return m_uiActors; }
    const Set<ActorObject*>& getDelayActors() const { return m_delayActors; }

    // Called by a load event's destructor: forgets the event in its actor's pending list.
    void forgetLoadEvent(ActorObject* actor, LoadActorFileEvent* event);
    bool hasPendingLoads(ActorObject* actor) const
    {
        auto found = m_actorLoadEvents.find(actor);
        return found != m_actorLoadEvents.end() && !found->second.empty();
    }

private:
    void insertLive(ActorObject* actor, bool uiActor);
    void cancelLoadEvents(ActorObject* actor);
    void releaseTemplateWalk(Set<ActorObject*>& actors, ActorTemplateData* templateData);

    // Fields in the order the actor code expects them.
public:
    // Read as a yes/no by actors before they start a camera shake.
    int32_t m_shakesEnabled = 1;
    // UI actors divide their elapsed time by the first; skill attacks scale by the second.
    float m_timeScale = 1.0f;
    float m_globalScale = 1.0f;

private:
    ActorTemplateDataManager* m_templateManager = nullptr;
    SkillAttackTemplates* m_skillAttackTemplates = nullptr;
    MergeMeshManager* m_mergeMeshManager = nullptr;
    Ref<Material> m_sharedMaterials[kSharedMaterialCount];
    std::unordered_set<String, std::hash<String>, std::equal_to<String>, SA<String>> m_variantNames;
    SceneNode* m_effectNode = nullptr;

public:
    // Called by the actor, skill and skill-animation code when set.
    using HostCallback = void (*)(ActorObject*, const char*, int32_t);
    HostCallback m_hostCallbacks[3] = {nullptr, nullptr, nullptr};

private:
    Set<ActorObject*> m_actors;
    Set<ActorObject*> m_uiActors;
    Set<ActorObject*> m_delayActors;
    Set<EffectSystem*> m_effectSystems;
    Map<ActorObject*, Vector<LoadActorFileEvent*>> m_actorLoadEvents;
    Texture* m_noiseTexture = nullptr;
    Texture* m_faceNullTexture = nullptr;

public:
    // Set by the client's update pass; cleared by the scene once the actors' last queue is drawn.
    uint8_t m_inFrame = 0;
    // Read by body-part unloading; the first update pass sets it and nothing clears it.
    bool m_deferUnload = false;
    // Off: the render pass only empties the actors' render lists.
    uint8_t m_renderActors = 1;

private:
    FaceCompositor* m_faceCompositor = nullptr;
    std::recursive_mutex m_lock;
    MergeActorPool* m_mergeActorPool = nullptr;
};

} // namespace ZELK
