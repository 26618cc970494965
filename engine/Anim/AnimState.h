#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class Animation;
class AnimKeyFrame;

// The play head of one animation: whether it plays and loops, its speed, its time in milliseconds
// and the key frame of that time. The animation is not owned.
class AnimState : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit AnimState(Animation* animation);
    virtual ~AnimState() = default;
    AnimState(const AnimState&) = delete;
    AnimState& operator=(const AnimState&) = delete;

    virtual void setEnable(bool enabled) { mEnabled = enabled; }
    virtual void setLoop(bool loop) { mLoop = loop; }
    virtual void setLength(uint32_t length) { mLength = length; }
    // Also moves the frame index to the key frame of `time`.
    virtual void setTimePosition(uint32_t time);
    virtual void setSpeed(float speed) { mSpeed = speed; }
    virtual Animation* getAnimation() const { return mAnimation; }
    virtual bool isEnable() const { return mEnabled; }
    virtual bool isLoop() const { return mLoop; }
    virtual uint32_t getLength() const { return mLength; }
    virtual uint32_t getTimePosition() const { return mTimePosition; }
    virtual uint32_t getFrameIndex() const { return mFrameIndex; }
    // The key frame after the current one, the last one staying last (0 without key frames).
    virtual uint32_t getNextFrameIndex() const;
    virtual AnimKeyFrame* getCurrentKeyFrame() const;
    virtual AnimKeyFrame* getKeyFrame(uint32_t index) const;
    // Advances a playing state by deltaMs x speed (truncated), wrapping over length + 1 while it
    // loops and otherwise stopping on its length.
    virtual void update(uint32_t deltaMs);
    // The older name of `update`.
    void addTime(uint32_t deltaMs) { update(deltaMs); }

    float getSpeed() const { return mSpeed; }

protected:
    Animation* mAnimation;
    bool mEnabled = false;
    bool mLoop = false;
    uint32_t mLength;
    uint32_t mTimePosition = 0;
    uint32_t mFrameIndex = 0;
    float mSpeed = 1.0f;
};

} // namespace ZELK
