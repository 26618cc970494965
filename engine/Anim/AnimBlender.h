#pragma once

#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"
#include "Resource/ZelkThread.h"

namespace ZELK {

class AnimBlender;
class AnimKeyFrame;
class AnimState;
class Skeleton;

// Computes a blender's pose on the calculation thread, once per frame while registered there.
class BlenderEvent : public ThreadEvent
{
public:
    explicit BlenderEvent(AnimBlender* blender) : mBlender(blender) {}

    bool IsDropOnRespondFail() override { return true; }
    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return 1; }
    // False once the blender is gone: the thread then removes and destroys the event.
    bool ProcessEvent() override;
    bool RespondEvent() override { return true; }

    virtual void setPending(bool pending) { mPending = pending ? 1 : 0; }
    virtual bool isPending() const { return mPending != 0; }
    virtual void detach() { mBlender = nullptr; }

private:
    AnimBlender* mBlender;
    Quaternion* mRotations = nullptr;
    Vector3* mPositions = nullptr;
    int32_t mPending = 0;
};

// The pose of one skeleton: a rotation, a translation and a matrix per bone, from the current
// play state, the state being faded to and a partial state that drives a subset of bones (the
// upper body) re-anchored onto the main pose. The states belong to the caller.
class AnimBlender : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // The bone count is taken here and sizes the pose arrays.
    explicit AnimBlender(Skeleton* skeleton);
    virtual ~AnimBlender();
    AnimBlender(const AnimBlender&) = delete;
    AnimBlender& operator=(const AnimBlender&) = delete;

    // The first state shows its current key frame at once; later ones fade in over blendTime
    // (mode 1) or replace the current one (mode 0). False for no state (the current one is dropped)
    // or a first state without key frames.
    virtual bool setAnimState(AnimState* state, uint32_t blendTime);
    // Plays state on a subset of bones from time 0: the first of bones is the anchor, the rest the
    // driven bones; with no bones the skeleton's upper body is driven from its upper root.
    virtual bool setPartialAnimState(AnimState* state, bool loop, float speed, std::vector<int32_t> bones);
    virtual void setBlendMode(int32_t mode) { mBlendMode = mode; }
    virtual Skeleton* getSkeleton() const { return mSkeleton; }
    virtual bool isBlending() const { return mRemainBlendTime > 0; }
    virtual AnimState* getAnimState() const { return mCurrent; }
    // The caller keeps index below the bone count.
    virtual Matrix4& getBoneMatrix(uint32_t index) { return mBoneMatrices[index]; }
    virtual Quaternion& getBoneRotation(uint32_t index) { return mBoneRotations[index]; }
    virtual Vector3& getBonePosition(uint32_t index) { return mBonePositions[index]; }
    virtual Vector3& getBoneScale(uint32_t index) { return mBoneScales[index]; }
    // Advances the states and computes the pose on the calling thread.
    virtual void frameMove(uint32_t deltaMs);
    // Advances the states here and has the calculation thread compute the pose.
    virtual void frameMoveAsync(uint32_t deltaMs);
    virtual void detachEvent();
    // Interpolates a looping state's last key frame towards its first.
    virtual void setWrapToFirstKeyFrame(bool wrap) { mWrapToFirstKeyFrame = wrap; }

    // Forces a bone's rotation about its pivot; index -1 switches the override off.
    void setBoneOverride(int32_t boneIndex, const Quaternion& rotation);

private:
    friend class BlenderEvent;

    struct Pose
    {
        Quaternion rotation;
        Vector3 translation;
    };
    // A state's two key frames and the weight between them.
    struct KeyPair
    {
        AnimKeyFrame* first = nullptr;
        AnimKeyFrame* second = nullptr;
        float weight = 0.0f;
        bool covers(uint32_t bone) const;
    };

    KeyPair keyPair(AnimState* state, bool wrap) const;
    Pose pairPose(const KeyPair& pair, uint32_t bone, bool plainSlerp) const;
    void followParent(uint32_t bone);
    void composeMatrix(uint32_t bone);
    bool isPartialBone(uint32_t bone) const;
    // The pose computation of the calculation thread.
    bool computeAsyncPose();

    Skeleton* mSkeleton;
    uint32_t mBoneCount;
    int32_t mBlendMode = 1;
    AnimState* mCurrent = nullptr;
    AnimState* mTarget = nullptr;
    AnimState* mPartial = nullptr;
    uint32_t mTotalBlendTime = 0;
    int32_t mRemainBlendTime = 0;
    std::vector<Matrix4> mBoneMatrices;
    std::vector<Quaternion> mBoneRotations;
    std::vector<Vector3> mBonePositions;
    std::vector<Vector3> mBoneScales;
    BlenderEvent* mEvent = nullptr;
    bool mBlending = false;
    bool mWrapToFirstKeyFrame = false;
    bool mBoneOverride = false;
    int32_t mOverrideBone = -1;
    Quaternion mOverrideRotation;
    int32_t mPartialAnchor = -1;
    std::vector<int32_t> mPartialBones;
};

} // namespace ZELK
