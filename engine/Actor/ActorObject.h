#pragma once
// One live, animated character built from an actor template: its skeleton and animations, the body
// parts it wears, and the work queued while it loads. An actor loads either at once on the calling
// thread (synchronous) or through a prepare event on the stream thread; calls that need its
// resources and arrive before it is ready are recorded as delayed processes and replayed in order.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Actor/ActorTemplateData.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class ActorDelayedProcess;
class AnimBlender;
class ActorThreadEvent;
class Animation;
class Skeleton;

class ActorObject : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    struct DefaultBodyPartInfo
    {
        String masterName;
        String slaveName;
        int32_t lod = 0;
    };

    // One worn body part: the template's entry and the placement the actor gives it.
    struct Body_Part_Info
    {
        float alpha = 1.0f;
        Vector3 scale{1, 1, 1};
        Vector3 offset;
        const ActorTemplateData::BodyPart* entry = nullptr;
    };

    ActorObject(bool isUIActor, bool syncLoad, int32_t callerValue, bool noRender, bool noUIEffects);
    virtual ~ActorObject();
    ActorObject(const ActorObject&) = delete;
    ActorObject& operator=(const ActorObject&) = delete;

    // Binds the template and starts preparing: at once when loading synchronously, else through a
    // prepare event on the stream thread. A template without a skeleton, or not loaded, leaves the
    // actor not ready.
    virtual void Init(ActorTemplateData* data, bool initFlag, bool noShadow, bool castShadow,
                      bool shadowFlagB, bool initFlagC);
    virtual void Release();
    // Cuts every link between the actor and its events in flight.
    virtual void CancelThreadEvents();

    // The stream-thread half of preparing: the skeleton, then the named animations.
    bool PrepareResources();
    // The main-thread completion, one stage per call of the prepare event (step 0: all at once);
    // true when the caller may stop calling.
    bool InitAfterIOprepared(int32_t& step);

    // Puts the template's body part on, replacing the other slave of its slot (the slot
    // "custom_suits" keeps them all), which hands over its scale and offset. Queued while loading.
    void AttachSlave(const String& masterName, const String& slaveName, int32_t lod);
    // Removes every body part now.
    void DoDeAttachAll();

    // Ready with nothing queued (always for a synchronous actor).
    bool IsLoadFinished() const;
    bool IsReady() const { return m_ready; }
    bool IsSyncLoad() const { return m_syncLoad; }
    void SetSyncLoad(bool syncLoad) { m_syncLoad = syncLoad; }
    ActorTemplateData* GetTemplate() const { return m_template; }
    Skeleton* GetSkeleton() const { return m_skeleton; }
    // The pose of the skeleton, made once the skeleton is loaded.
    AnimBlender* GetAnimBlender() const { return m_animBlender.get(); }
    const std::set<Animation*>& GetAnimations() const { return m_animations; }
    const std::multimap<String, std::unique_ptr<Body_Part_Info>>& GetBodyParts() const { return m_bodyParts; }
    const std::vector<DefaultBodyPartInfo>& GetDefaultBodyParts() const { return m_defaultBodyParts; }
    const String& GetUniqueName() const { return m_uniqueName; }
    const Vector3& GetPosition() const { return m_position; }
    const Quaternion& GetOrientation() const { return m_orientation; }
    const Vector3& GetScale() const { return m_scale; }
    bool IsUIActor() const { return m_isUIActor; }
    bool GetCastShadow() const { return m_castShadow; }
    size_t GetDelayedProcessCount() const { return m_delayedProcesses.size(); }

    // Called by an event that goes while still linked to the actor.
    void ForgetThreadEvent(ActorThreadEvent* event) { m_pendingEvents.erase(event); }

private:
    // Not ready and loading in the background: the call is to be recorded.
    bool ShouldDelay() const;
    void AttachNow(const String& masterName, const String& slaveName, int32_t lod);
    void LoadDefaultBodyParts();
    void QueueDefaultBodyParts();
    void ReleaseResources();
    void RunDelayedProcesses();
    void DropDelayedProcesses();

    String m_name;
    bool m_ready = false;
    bool m_syncLoad;
    bool m_isUIActor;
    bool m_noUIEffects;
    bool m_noRender;
    bool m_initFlag = false;
    int32_t m_callerValue;
    ActorTemplateData* m_template = nullptr;
    bool m_castShadow = false;
    bool m_shadowFlagB = false;
    bool m_initFlagC = true;
    Skeleton* m_skeleton = nullptr;
    std::unique_ptr<AnimBlender> m_animBlender;
    Vector3 m_scale{1, 1, 1};
    // A fresh actor sits far above the origin until it is placed.
    Vector3 m_position{0, 10000, 0};
    Quaternion m_orientation;
    String m_upperRootBone;
    String m_upperRootParentBone;
    String m_uniqueName;
    std::multimap<String, std::unique_ptr<Body_Part_Info>> m_bodyParts;
    std::set<Animation*> m_animations;
    std::vector<std::unique_ptr<ActorDelayedProcess>> m_delayedProcesses;
    std::set<ActorThreadEvent*> m_pendingEvents;
    std::vector<DefaultBodyPartInfo> m_defaultBodyParts;
};

} // namespace ZELK
