#include "Anim/AnimState.h"

#include "Anim/Animation.h"

namespace ZELK {

AnimState::AnimState(Animation* animation) : mAnimation(animation), mLength(uint32_t(animation->getLength()))
{
}

void AnimState::setTimePosition(uint32_t time)
{
    mTimePosition = time;
    mFrameIndex = mAnimation->getFrameIndex(time);
}

uint32_t AnimState::getNextFrameIndex() const
{
    const uint32_t count = mAnimation->getFrameCount();
    if (count == 0)
        return 0;
    return mFrameIndex + 1 < count ? mFrameIndex + 1 : count - 1;
}

AnimKeyFrame* AnimState::getCurrentKeyFrame() const
{
    return mAnimation->getAnimKeyFrameByIdx(mFrameIndex);
}

AnimKeyFrame* AnimState::getKeyFrame(uint32_t index) const
{
    return mAnimation->getAnimKeyFrameByIdx(index);
}

void AnimState::update(uint32_t deltaMs)
{
    if (!mEnabled)
        return;
    // Through a signed 64-bit value, so a negative speed wraps instead of being undefined.
    mTimePosition += uint32_t(int64_t(float(deltaMs) * mSpeed));
    if (isLoop()) {
        if (mLength != UINT32_MAX)
            mTimePosition %= mLength + 1;
    } else if (mTimePosition > mLength) {
        mTimePosition = mLength;
        mEnabled = false;
    }
    mFrameIndex = mAnimation->getFrameIndex(mTimePosition);
}

} // namespace ZELK
