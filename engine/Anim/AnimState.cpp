#include "Anim/AnimState.h"

#include <algorithm>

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
    const uint32_t count = uint32_t(mAnimation->getAnimKeyFrameList().size());
    if (count == 0)
        return 0;
    return std::min(mFrameIndex + 1, count - 1);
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
    mTimePosition += uint32_t(float(deltaMs) * mSpeed);
    if (isLoop()) {
        mTimePosition = uint32_t(uint64_t(mTimePosition) % (uint64_t(mLength) + 1));
    } else if (mTimePosition > mLength) {
        mTimePosition = mLength;
        mEnabled = false;
    }
    mFrameIndex = mAnimation->getFrameIndex(mTimePosition);
}

} // namespace ZELK
