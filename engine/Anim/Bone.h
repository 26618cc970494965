#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"

namespace ZELK {

class Skeleton;

// One joint of a skeleton: its index and its parent's, its name and its bind pose with the bind
// matrix built from it (scale, then rotation, then the position in row 3). Only a skeleton creates
// bones; it links parents and children once all of them exist.
class Bone
{
public:
    // Raises the engine exception for a null skeleton or an index the skeleton already holds.
    Bone(Skeleton* skeleton, int32_t index, int32_t parentId, const std::string& name,
         const Quaternion& orientation, const Vector3& position, const Vector3& scale, bool isDummy,
         bool appended);
    virtual ~Bone() = default;
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    void addChild(Bone* bone) { mChildren.push_back(bone); }
    void setParent(Bone* parent) { mParent = parent; }

    Skeleton* getSkeleton() const { return mSkeleton; }
    Bone* getParent() const { return mParent; }
    int32_t getIndex() const { return mIndex; }
    int32_t getParentId() const { return mParentId; }
    const std::string& getName() const { return mName; }
    bool isDummy() const { return mIsDummy; }
    // Bones the importer added after the model's own (the last appendBoneCount main bones).
    bool isAppended() const { return mAppended; }
    // The bone lies in the upper body that split animations play separately.
    bool isUpperBody() const { return mUpperBody; }
    void setUpperBody(bool upperBody) { mUpperBody = upperBody; }
    const std::vector<Bone*>& getChildren() const { return mChildren; }
    const Quaternion& getInitialOrientation() const { return mInitialOrientation; }
    const Vector3& getInitialPosition() const { return mInitialPosition; }
    const Vector3& getInitialScale() const { return mInitialScale; }
    const Matrix4& getBindMatrix() const { return mBindMatrix; }

private:
    Skeleton* mSkeleton;
    Bone* mParent = nullptr;
    int32_t mIndex;
    int32_t mParentId;
    std::string mName;
    bool mIsDummy;
    bool mUpperBody = false;
    std::vector<Bone*> mChildren;
    bool mAppended;
    Quaternion mInitialOrientation;
    Vector3 mInitialPosition;
    Vector3 mInitialScale;
    Matrix4 mBindMatrix;
};

} // namespace ZELK
