#pragma once
// Actor work that must first touch files on the stream thread: ProcessEvent runs there,
// RespondEvent later on the main thread. An event is linked to its actor, never owns it (except the
// destroy event, which deletes it); the actor lists the events it must cancel when it goes.

#include <cstdint>
#include <vector>

#include "Resource/ZelkThread.h"

namespace ZELK {

class ActorObject;
class ActorTemplateData;
class Animation;
class Skeleton;

class ActorThreadEvent : public ThreadEvent
{
public:
    // The level is the template's thread priority, kept within the stream thread's three levels.
    explicit ActorThreadEvent(ActorObject* actor);

    int32_t GetLevel() override { return mLevel; }
    void SetActor(ActorObject* actor) { mActor = actor; }
    ActorObject* GetActor() const { return mActor; }

    // Queues on the running stream thread (urgent: at the front); false when there is none.
    static bool Queue(ActorThreadEvent* event, bool urgent);
    static bool StreamThreadRunning();

protected:
    ActorObject* mActor;
    int32_t mLevel;
};

// Prepares the actor's skeleton and animations on the stream thread and finishes the actor on the
// main thread in steps. The event holds its own references to the resources it prepares, so a
// cancellation or release of the actor while the stream thread works on them is harmless.
class ActorPrepareEvent : public ActorThreadEvent
{
public:
    ActorPrepareEvent(ActorObject* actor, Skeleton* skeleton, const std::vector<Animation*>& animations);
    ~ActorPrepareEvent() override;

    bool IsAutoDestroy() override { return true; }
    void OnAutoDestroy() override;
    bool IsRequeueToBack() override { return true; }
    bool IsRetryOnProcessFail() override { return true; }
    bool ProcessEvent() override;
    bool RespondEvent() override;

private:
    int32_t mStep = 1;
    Skeleton* mSkeleton;
    std::vector<Animation*> mAnimations;
};

// First stage of destruction: cuts the actor's links to its events, then queues the second stage
// behind whatever was queued for the actor before.
class ActorPreDestoryEvent : public ActorThreadEvent
{
public:
    using ActorThreadEvent::ActorThreadEvent;
    bool IsAutoDestroy() override { return true; }
    bool IsDropOnRespondFail() override { return true; }
    bool ProcessEvent() override { return true; }
    bool RespondEvent() override;
};

// Second stage: removes the body parts and deletes the actor (also when dropped unanswered).
class ActorDestoryEvent : public ActorThreadEvent
{
public:
    using ActorThreadEvent::ActorThreadEvent;
    ~ActorDestoryEvent() override;
    bool IsAutoDestroy() override { return true; }
    bool IsDropOnRespondFail() override { return true; }
    bool ProcessEvent() override { return true; }
    bool RespondEvent() override;
};

} // namespace ZELK
