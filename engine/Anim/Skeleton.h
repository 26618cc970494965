#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Anim/Bone.h"
#include "Resource/Resource.h"
#include "Resource/ResourceManager.h"
#include "Util/Singleton.h"

namespace ZELK {

class DataStream;

// A skeleton resource read from a ".skel" file: its bones in file order (main bones, then
// dummies), each linked to its parent once all are read, and the upper-body marking that split
// animations use.
//
// File layout (little-endian, no magic): version (1, 2 or 3), main bone count N, then for
// versions 2 and 3 the appended bone count, N bone records, the dummy count D and D records. A
// record is a 32-bit name length and the name bytes, the parent index into the combined list,
// position (3 floats), rotation (w, x, y, z) and, in version 3 only, scale (3 floats).
class Skeleton : public Resource
{
public:
    Skeleton(const std::string& name, uint32_t option);
    ~Skeleton() override;

    // A bone whose index is the current bone count; an exception from the bone is logged and leaves
    // the skeleton unchanged (the result is then null).
    Bone* createBone(int32_t parentId, const std::string& name, const Quaternion& orientation,
                     const Vector3& position, const Vector3& scale, bool isDummy, bool appended);
    // Links every bone to its parent when the parent index is within range.
    void linkBones();
    // Reads the kept stream into bones; throws ByteCursorError on a damaged file.
    bool parseSkeletonStream();

    uint32_t getNumBones() const { return uint32_t(mBones.size()); }
    int32_t getBoneCount() const { return mBoneCount; }
    int32_t getDummyCount() const { return mDummyCount; }
    uint32_t getAppendBoneCount() const { return mAppendBoneCount; }
    Bone* getRootBone() const { return mRootBone; }
    Bone* getBone(uint32_t index) const { return index < mBones.size() ? mBones[index].get() : nullptr; }
    Bone* getBone(const std::string& name) const;

    // Marks the named bone and its descendants as the upper body (and nothing when the name is
    // unknown, though every earlier mark is cleared).
    void setUpperRootBone(const std::string& name);
    void setUpperRootParentBone(const std::string& name);
    int32_t getUpperRootBoneIndex() const { return mUpperRootBoneIndex; }
    int32_t getUpperRootParentBoneIndex() const { return mUpperRootParentBoneIndex; }

protected:
    bool prepareImpl() override;
    void unprepareImpl() override;
    bool loadImpl() override { return true; }
    void unloadImpl() override;
    uint64_t calculateSize() const override { return 0; }

private:
    void readBones(class ByteCursor& cursor, uint32_t version, int32_t count, bool dummies);
    // True when following parents from some bone comes back to it.
    bool hasParentLoop() const;

    std::vector<std::unique_ptr<Bone>> mBones;
    std::map<std::string, Bone*> mBonesByName;
    int32_t mBoneCount = 0;
    int32_t mUpperRootBoneIndex = 0;
    int32_t mUpperRootParentBoneIndex = 0;
    int32_t mDummyCount = 0;
    Bone* mRootBone = nullptr;
    uint32_t mAppendBoneCount = 0;
    std::unique_ptr<DataStream> mStream;
    std::mutex mPrepareLock;
};

// Creates skeleton resources by name.
class SkeletonManager : public ResourceManager, public Singleton<SkeletonManager>
{
public:
    ~SkeletonManager() override;

protected:
    Resource* createImpl(const std::string& name, uint32_t option) override;
};

} // namespace ZELK
