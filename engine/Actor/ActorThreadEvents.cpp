#include "Actor/ActorThreadEvents.h"

#include <algorithm>

#include "Actor/ActorObject.h"
#include "Actor/ActorTemplateData.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Object/Exception.h"

namespace ZELK {

namespace {

int32_t levelOf(const ActorObject* actor)
{
    const ActorTemplateData* data = actor ? actor->GetTemplate() : nullptr;
    // A priority outside the three levels would have the stream thread drop the event there.
    return data ? std::clamp<int32_t>(data->ThreadPriority, 0, ThreadBase::kLevelCount - 1) : 1;
}

} // namespace

ActorThreadEvent::ActorThreadEvent(ActorObject* actor) : mActor(actor), mLevel(levelOf(actor)) {}

bool ActorThreadEvent::StreamThreadRunning()
{
    StreamThread* stream = StreamThread::Instance();
    return stream && stream->isRunning();
}

bool ActorThreadEvent::Queue(ActorThreadEvent* event, bool urgent)
{
    if (!StreamThreadRunning())
        return false;
    StreamThread::Instance()->addRequest(event, urgent);
    return true;
}

ActorPrepareEvent::ActorPrepareEvent(ActorObject* actor, Skeleton* skeleton,
                                     const std::vector<Animation*>& animations)
    : ActorThreadEvent(actor), mSkeleton(skeleton), mAnimations(animations)
{
    mSkeleton->addRef();
    for (Animation* animation : mAnimations)
        animation->addRef();
}

ActorPrepareEvent::~ActorPrepareEvent()
{
    // Requests are deleted on the main thread, where the managers live.
    if (SkeletonManager* skeletons = SkeletonManager::Instance())
        skeletons->releaseResource(mSkeleton, false);
    if (AnimManager* animations = AnimManager::Instance())
        for (Animation* animation : mAnimations)
            animations->releaseResource(animation, false);
}

void ActorPrepareEvent::OnAutoDestroy()
{
    if (mActor)
        mActor->ForgetThreadEvent(this);
}

bool ActorPrepareEvent::ProcessEvent()
{
    if (!mSkeleton->prepare())
        return false;
    for (Animation* animation : mAnimations)
        if (!animation->getName().empty())
            animation->prepare();
    return true;
}

bool ActorPrepareEvent::RespondEvent()
{
    if (!mActor)
        ZELK_EXCEPT("ActorPrepareEvent::RespondEvent: the request Actor Point is NULL!");
    return mActor->InitAfterIOprepared(mStep);
}

bool ActorPreDestoryEvent::RespondEvent()
{
    if (!mActor)
        ZELK_EXCEPT("ActorPreDestoryEvent::RespondEvent: the request Actor point is NULL!");
    mActor->CancelThreadEvents();
    auto* destroy = new ActorDestoryEvent(mActor);
    mActor = nullptr;
    // Without a running stream thread the second stage runs now rather than leave the actor alive.
    if (!Queue(destroy, false)) {
        destroy->RespondEvent();
        delete destroy;
    }
    return true;
}

ActorDestoryEvent::~ActorDestoryEvent()
{
    delete mActor;
}

bool ActorDestoryEvent::RespondEvent()
{
    if (!mActor)
        ZELK_EXCEPT("ActorDestoryEvent::RespondEvent: the request Actor point is NULL!");
    mActor->DoDeAttachAll();
    delete mActor;
    mActor = nullptr;
    return true;
}

} // namespace ZELK
