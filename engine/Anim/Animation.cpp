#include "Anim/Animation.h"

#include <algorithm>
#include <cmath>

namespace ZELK {

void AnimKeyFrame::allocateBones(uint32_t boneCount)
{
    mBoneCount = boneCount;
    mRotations.assign(boneCount, Quaternion::IDENTITY);
    mTranslations.assign(boneCount, Vector3());
    mScales.assign(boneCount, Vector3(1, 1, 1));
}

Animation::~Animation()
{
    removeAllAnimKeyFrames();
}

AnimKeyFrame* Animation::createAnimKeyFrame(uint32_t time)
{
    auto at = std::upper_bound(mKeyFrames.begin(), mKeyFrames.end(), time,
                               [](uint32_t t, const AnimKeyFrame* k) { return t < k->getTime(); });
    return *mKeyFrames.insert(at, new AnimKeyFrame(this, time));
}

void Animation::removeAllAnimKeyFrames()
{
    for (AnimKeyFrame* k : mKeyFrames)
        delete k;
    mKeyFrames.clear();
}

AnimKeyFrame* Animation::getAnimKeyFrameByIdx(uint32_t index)
{
    return index < mKeyFrames.size() ? mKeyFrames[index] : nullptr;
}

uint32_t Animation::getFrameIndex(uint32_t time) const
{
    const float x = std::floor(float(time) * 0.001f * float(mFrameRate));
    if (x < 0.0f || mFrameCount == 0)
        return 0;
    return x >= float(mFrameCount) ? mFrameCount - 1 : uint32_t(x);
}

} // namespace ZELK
