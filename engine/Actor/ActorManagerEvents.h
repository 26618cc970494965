#pragma once

// The actor manager's two stream-thread steps: waiting for a downloaded actor file before the
// actor is re-initialised and registered, and finishing a template that was not loaded yet.

#include <cstdint>

#include "Memory/MemoryAllocatorConfig.h"
#include "Resource/ZelkThread.h"

namespace ZELK {

class ActorManager;
class ActorObject;
class ActorTemplateData;

// The five flags of actor initialisation, in their order.
struct ActorInitFlags
{
    bool cameraEffects = false;
    bool noBlobShadow = false;
    bool shadowFlagA = true;
    bool shadowFlagB = true;
    bool extraFlag = true;
};

class CreateActorEvent : public ThreadEvent
{
public:
    CreateActorEvent(ActorManager* manager, ActorObject* actor, const String& name, const String& skillName,
                     const ActorInitFlags& flags, int32_t level);
    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return mLevel; }
    bool IsRequeueToBack() override { return true; }
    bool IsRetryOnProcessFail() override { return true; }
    // Stream thread: whether the file has arrived.
    bool ProcessEvent() override;
    // Main thread: re-initialises the actor from the file's template and registers it.
    bool RespondEvent() override;

    ActorManager* mManager;
    ActorObject* mActor;
    String mName;
    String mSkillName;
    ActorInitFlags mFlags;
    int32_t mLevel;
};

class LoadActorFileEvent : public ThreadEvent
{
public:
    LoadActorFileEvent(ActorManager* manager, ActorObject* actor, const String& name, const String& skillName,
                       const ActorInitFlags& flags);
    // Forgets itself in the manager's pending list.
    ~LoadActorFileEvent() override;
    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return 2; }
    bool ProcessEvent() override;
    bool RespondEvent() override;

    ActorTemplateData* mTemplate = nullptr;
    ActorManager* mManager;
    ActorObject* mActor;
    String mName;
    String mSkillName;
    ActorInitFlags mFlags;
};

} // namespace ZELK
