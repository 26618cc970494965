#pragma once

#include <cstdint>
#include <memory>

#include "Math/Box.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class Animation;

// One sampled frame of an animation: the local rotation, translation and scale of every bone, by
// bone index.
class AnimKeyFrame : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    AnimKeyFrame(Animation* animation, uint32_t time) : mAnimation(animation), mTime(time) {}
    virtual ~AnimKeyFrame() = default;
    AnimKeyFrame(const AnimKeyFrame&) = delete;
    AnimKeyFrame& operator=(const AnimKeyFrame&) = delete;

    // 16 bytes per rotation and 12 per translation, whatever the bone count.
    virtual uint64_t calcDataSize() const { return (mRotations ? 16 : 0) + (mTranslations ? 12 : 0); }
    virtual uint64_t calcObjectSize() const { return 0; }
    // Room for boneCount bones (not cleared).
    virtual void allocateBones(uint32_t boneCount);

    Animation* getAnimation() const { return mAnimation; }
    uint32_t getTime() const { return mTime; }
    uint32_t getBoneCount() const { return mBoneCount; }
    Quaternion* getRotations() const { return mRotations.get(); }
    Vector3* getTranslations() const { return mTranslations.get(); }
    Vector3* getScales() const { return mScales.get(); }

private:
    Animation* mAnimation;
    uint32_t mTime;
    std::unique_ptr<Quaternion[]> mRotations;
    std::unique_ptr<Vector3[]> mTranslations;
    std::unique_ptr<Vector3[]> mScales;
    uint32_t mBoneCount = 0;
};

// A key frame with a bounding box (empty until set).
class AABBKeyFrame : public AnimKeyFrame
{
public:
    using AnimKeyFrame::AnimKeyFrame;

    uint64_t calcObjectSize() const override { return sizeof(AABBKeyFrame) + calcDataSize(); }
    // A null box empties the key frame's box.
    void setAABB(const Box& box) { mBox = box; }
    const Box& getAABB() const { return mBox; }

private:
    Box mBox;
};

} // namespace ZELK
