#include "Anim/Bone.h"

#include <cstdio>

#include "Anim/Skeleton.h"
#include "Object/Exception.h"

namespace ZELK {

Bone::Bone(Skeleton* skeleton, int32_t index, int32_t parentId, const std::string& name,
           const Quaternion& orientation, const Vector3& position, const Vector3& scale, bool isDummy,
           bool appended)
    : mSkeleton(skeleton), mIndex(index), mParentId(parentId), mName(name), mIsDummy(isDummy),
      mAppended(appended), mInitialOrientation(orientation), mInitialPosition(position), mInitialScale(scale)
{
    if (!skeleton)
        ZELK_EXCEPT("Skeleton is NULL.");
    if (index >= 0 && uint32_t(index) < skeleton->getNumBones() && skeleton->getBone(uint32_t(index))) {
        char text[64];
        std::snprintf(text, sizeof text, "The Bone [%d] is already exist.", index);
        ZELK_EXCEPT(text);
    }
    Matrix4 rotation;
    rotation.fromQuaternion(orientation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            mBindMatrix.m[row][col] = s[row] * rotation.m[row][col];
    mBindMatrix.m[3][0] = position.x;
    mBindMatrix.m[3][1] = position.y;
    mBindMatrix.m[3][2] = position.z;
    mBindMatrix.m[3][3] = 1.0f;
}

} // namespace ZELK
