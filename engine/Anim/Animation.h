#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Resource/Resource.h"

namespace ZELK {

class Animation;

// One sampled frame of an animation: a rotation, a translation and a scale per bone.
class AnimKeyFrame
{
public:
    AnimKeyFrame(Animation* animation, uint32_t time) : mAnimation(animation), mTime(time) {}
    virtual ~AnimKeyFrame() = default;
    AnimKeyFrame(const AnimKeyFrame&) = delete;
    AnimKeyFrame& operator=(const AnimKeyFrame&) = delete;

    // Sizes the three per-bone arrays.
    virtual void allocateBones(uint32_t boneCount);

    Animation* getAnimation() const { return mAnimation; }
    uint32_t getTime() const { return mTime; }
    uint32_t getBoneCount() const { return mBoneCount; }
    Quaternion* getRotations() { return mRotations.data(); }
    const Quaternion* getRotations() const { return mRotations.data(); }
    Vector3* getTranslations() { return mTranslations.data(); }
    const Vector3* getTranslations() const { return mTranslations.data(); }
    Vector3* getScales() { return mScales.data(); }

private:
    Animation* mAnimation;
    uint32_t mTime;
    std::vector<Quaternion> mRotations;
    std::vector<Vector3> mTranslations;
    std::vector<Vector3> mScales;
    uint32_t mBoneCount = 0;
};

// An animation resource: its key frames ordered by time stamp. Reading animation files comes with
// the animation system; this holds the key frames and answers the queries of play states.
class Animation : public Resource
{
public:
    Animation(const std::string& name, uint32_t option) : Resource(name, option) {}
    ~Animation() override;

    // Inserted after every key frame whose stamp is not greater.
    virtual AnimKeyFrame* createAnimKeyFrame(uint32_t time);
    virtual void removeAllAnimKeyFrames();
    virtual uint32_t getFrameCount() const { return mFrameCount; }
    virtual int32_t getLength() const { return mLength; }
    virtual uint32_t getFrameRate() const { return mFrameRate; }
    // Null for an index past the list.
    virtual AnimKeyFrame* getAnimKeyFrameByIdx(uint32_t index);
    virtual const std::vector<AnimKeyFrame*>& getAnimKeyFrameList() const { return mKeyFrames; }
    // floor(time x 0.001 x frame rate), clamped to the frame count.
    virtual uint32_t getFrameIndex(uint32_t time) const;

protected:
    bool prepareImpl() override { return true; }
    void unprepareImpl() override {}
    bool loadImpl() override { return true; }
    void unloadImpl() override { removeAllAnimKeyFrames(); }
    uint64_t calculateSize() const override { return 0; }

private:
    uint32_t mFrameCount = 0;
    int32_t mLength = 0;
    uint32_t mFrameRate = 20;
    std::vector<AnimKeyFrame*> mKeyFrames;
};

} // namespace ZELK
