#pragma once

#include <cstdint>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class Animation;
class AnimKeyFrame;

// The play head of one animation (not owned): whether it plays and loops, its speed, its time in
// milliseconds and the key frame that time falls on.
class AnimState : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit AnimState(Animation* animation);
    virtual ~AnimState() = default;

    virtual void setEnable(bool enable) { mEnabled = enable; }
    virtual void setLoop(bool loop) { mLoop = loop; }
    virtual void setLength(uint32_t length) { mLength = length; }
    virtual void setTimePosition(uint32_t time);
    virtual void setSpeed(float speed) { mSpeed = speed; }
    virtual Animation* getAnimation() const { return mAnimation; }
    virtual bool isEnable() const { return mEnabled; }
    virtual bool isLoop() const { return mLoop; }
    virtual uint32_t getLength() const { return mLength; }
    virtual uint32_t getTimePosition() const { return mTimePosition; }
    virtual uint32_t getFrameIndex() const { return mFrameIndex; }
    virtual uint32_t getNextFrameIndex() const;
    virtual AnimKeyFrame* getCurrentKeyFrame() const;
    virtual AnimKeyFrame* getKeyFrame(uint32_t index) const;
    // Advances by deltaMs x speed: wraps modulo length + 1 while looping, else stops at the length.
    virtual void update(uint32_t deltaMs);

private:
    Animation* mAnimation;
    bool mEnabled = false;
    bool mLoop = false;
    uint32_t mLength;
    uint32_t mTimePosition = 0;
    uint32_t mFrameIndex = 0;
    float mSpeed = 1.0f;
};

} // namespace ZELK
