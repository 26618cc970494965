#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class Animation;
class AnimKeyFrame;

// The play head of one animation (not owned): whether it plays and loops, its speed, its time in
// milliseconds and the key frame that time falls in.
class AnimState : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // The length is read from the animation once, here.
    explicit AnimState(Animation* animation);
    virtual ~AnimState() = default;

    virtual void setEnable(bool enabled) { mEnabled = enabled; }
    virtual void setLoop(bool loop) { mLoop = loop; }
    virtual void setLength(uint32_t length) { mLength = length; }
    // Also moves the frame index to the key frame of that time.
    virtual void setTimePosition(uint32_t time);
    virtual void setSpeed(float speed) { mSpeed = speed; }
    virtual Animation* getAnimation() const { return mAnimation; }
    virtual bool isEnable() const { return mEnabled; }
    virtual bool isLoop() const { return mLoop; }
    virtual uint32_t getLength() const { return mLength; }
    virtual uint32_t getTimePosition() const { return mTimePosition; }
    virtual uint32_t getFrameIndex() const { return mFrameIndex; }
    // The following key frame, the last one again at the end, 0 without key frames.
    virtual uint32_t getNextFrameIndex() const;
    virtual AnimKeyFrame* getCurrentKeyFrame() const;
    virtual AnimKeyFrame* getKeyFrame(uint32_t index) const;
    // Advances a playing state by deltaMs x speed (truncated); a looping state wraps modulo
    // length + 1, any other stops (and stops playing) at its length.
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
