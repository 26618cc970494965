#pragma once
// A call made on an actor that is not ready yet, recorded with its arguments and run once, in call
// order, when the actor becomes ready.

#include <cstdint>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class ActorObject;

class ActorDelayedProcess : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    virtual ~ActorDelayedProcess() = default;
    virtual void Execute(ActorObject* actor) = 0;
};

// Puts on one body part (the template's default parts are queued this way while loading).
class SlaveAttachProcess : public ActorDelayedProcess
{
public:
    SlaveAttachProcess(const String& masterName, const String& slaveName, int32_t lod)
        : mMasterName(masterName), mSlaveName(slaveName), mLod(lod)
    {
    }
    void Execute(ActorObject* actor) override;

private:
    String mMasterName;
    String mSlaveName;
    int32_t mLod;
};

} // namespace ZELK
