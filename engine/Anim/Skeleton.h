#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Anim/Bone.h"
#include "Resource/Resource.h"
#include "Resource/ResourceManager.h"
#include "Util/Singleton.h"

namespace ZELK {

// A skeleton resource: its bones by index and by name. Reading skeleton files comes with the
// animation system; this holds the bones it creates and links them.
class Skeleton : public Resource
{
public:
    Skeleton(const std::string& name, uint32_t option);
    ~Skeleton() override;

    // A bone whose index is the current bone count; an exception from the bone leaves the skeleton
    // unchanged.
    Bone* createBone(int32_t parentId, const std::string& name, const Quaternion& orientation,
                     const Vector3& position, const Vector3& scale, bool userFlag, bool extraBone);
    // Links every bone to its parent when the parent id is within range.
    void linkBones();

    uint32_t getNumBones() const { return uint32_t(mBones.size()); }
    Bone* getBone(uint32_t index) const { return index < mBones.size() ? mBones[index].get() : nullptr; }
    Bone* getBone(const std::string& name) const;

    // Marks the named bone and its descendants as the upper body (every other bone is cleared) and
    // keeps its index; an unknown name only clears the marks.
    void setUpperRootBone(const std::string& name);
    int32_t getUpperRootBoneIndex() const { return mUpperRootBoneIndex; }

protected:
    bool prepareImpl() override { return true; }
    void unprepareImpl() override {}
    bool loadImpl() override { return true; }
    void unloadImpl() override {}
    uint64_t calculateSize() const override { return mBones.size() * sizeof(Bone); }

private:
    std::vector<std::unique_ptr<Bone>> mBones;
    std::map<std::string, Bone*> mBonesByName;
    int32_t mUpperRootBoneIndex = 0;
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
