#include "Anim/AnimKeyFrame.h"

namespace ZELK {

void AnimKeyFrame::allocateBones(uint32_t boneCount)
{
    mBoneCount = boneCount;
    mRotations.reset(new Quaternion[boneCount]);
    mTranslations.reset(new Vector3[boneCount]);
    mScales.reset(new Vector3[boneCount]);
}

} // namespace ZELK
