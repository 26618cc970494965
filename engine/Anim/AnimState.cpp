#include "Anim/AnimState.h"

#include "Anim/Animation.h"

namespace ZELK {

AnimState::AnimState(Animation* animation)
    : mAnimation(animation), mLength(animation ? uint32_t(animation->getLength()) : 0)
{
}

void AnimState::setTimePosition(uint32_t time)
{
    mTimePosition = time;
    mFrameIndex = mAnimation ? mAnimation->getFrameIndex(time) : 0;
}

uint32_t AnimState::getNextFrameIndex() const
{
    const size_t count = mAnimation ? mAnimation->getAnimKeyFrameList().size() : 0;
    if (count == 0)
        return 0;
    return mFrameIndex + 1 < count ? mFrameIndex + 1 : uint32_t(count - 1);
}

AnimKeyFrame* AnimState::getCurrentKeyFrame() const
{
    return getKeyFrame(mFrameIndex);
}

AnimKeyFrame* AnimState::getKeyFrame(uint32_t index) const
{
    return mAnimation ? mAnimation->getAnimKeyFrameByIdx(index) : nullptr;
}

void AnimState::update(uint32_t deltaMs)
{
    if (!mEnabled)
        return;
    mTimePosition += uint32_t(int64_t(float(deltaMs) * mSpeed));
    if (isLoop()) {
        mTimePosition = uint32_t(uint64_t(mTimePosition) % (uint64_t(mLength) + 1));
    } else if (mTimePosition > mLength) {
        mTimePosition = mLength;
        mEnabled = false;
    }
    mFrameIndex = mAnimation ? mAnimation->getFrameIndex(mTimePosition) : 0;
}

} // namespace ZELK
