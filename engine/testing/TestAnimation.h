#pragma once

// An animation for tests, built in memory: its length, frame rate and key frames are given, with
// every bone of every key frame at the identity.

#include <cmath>

#include "Anim/Animation.h"

namespace ZELK {

class TestAnimation : public Animation
{
public:
    TestAnimation(int32_t length, uint32_t frameRate, uint32_t keyFrames, uint32_t bones = 0)
        : Animation("test.anim", 0), mLength(length), mFrameRate(frameRate)
    {
        for (uint32_t i = 0; i < keyFrames; ++i)
            createAnimKeyFrame(i)->allocateBones(bones);
    }

    int32_t getLength() const override { return mLength; }
    uint32_t getFrameIndex(uint32_t time) const override
    {
        const uint32_t count = uint32_t(getAnimKeyFrameList().size());
        const float x = std::floor(float(time) * 0.001f * float(mFrameRate));
        return count == 0 ? 0 : x >= float(count) ? count - 1 : uint32_t(x);
    }
    AnimKeyFrame* key(uint32_t index) { return getAnimKeyFrameByIdx(index); }

private:
    int32_t mLength;
    uint32_t mFrameRate;
};

} // namespace ZELK
