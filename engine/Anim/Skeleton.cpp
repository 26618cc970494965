#include "Anim/Skeleton.h"

#include <deque>

namespace ZELK {

Skeleton::Skeleton(const std::string& name, uint32_t option) : Resource(name, option) {}

Skeleton::~Skeleton() = default;

Bone* Skeleton::createBone(int32_t parentId, const std::string& name, const Quaternion& orientation,
                           const Vector3& position, const Vector3& scale, bool userFlag, bool extraBone)
{
    auto bone = std::make_unique<Bone>(this, int32_t(mBones.size()), parentId, name, orientation, position,
                                       scale, userFlag, extraBone);
    mBonesByName.emplace(name, bone.get());
    mBones.push_back(std::move(bone));
    return mBones.back().get();
}

void Skeleton::linkBones()
{
    for (const auto& bone : mBones) {
        const int32_t parentId = bone->getParentId();
        if (parentId < 0 || uint32_t(parentId) >= mBones.size())
            continue;
        Bone* parent = mBones[size_t(parentId)].get();
        bone->setParent(parent);
        parent->addChild(bone.get());
    }
}

Bone* Skeleton::getBone(const std::string& name) const
{
    auto found = mBonesByName.find(name);
    return found == mBonesByName.end() ? nullptr : found->second;
}

void Skeleton::setUpperRootBone(const std::string& name)
{
    for (const auto& bone : mBones)
        bone->setUpperBody(false);
    Bone* root = getBone(name);
    if (!root)
        return;
    mUpperRootBoneIndex = root->getIndex();
    std::deque<Bone*> queue{root};
    while (!queue.empty()) {
        Bone* bone = queue.front();
        queue.pop_front();
        bone->setUpperBody(true);
        for (const auto& child : mBones)
            if (child->getParent() == bone)
                queue.push_back(child.get());
    }
}

SkeletonManager::~SkeletonManager() = default;

Resource* SkeletonManager::createImpl(const std::string& name, uint32_t option)
{
    return new Skeleton(name, option);
}

} // namespace ZELK
