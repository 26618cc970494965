#include "Anim/AnimBlender.h"

#include <algorithm>
#include <cmath>

#include "Anim/AnimState.h"
#include "Anim/Animation.h"
#include "Anim/Skeleton.h"
#include "Log/Log.h"
#include "Math/Transform.h"
#include "Object/Root.h"

namespace ZELK {

namespace {

// Blends two bone poses about the bone's pivot: the pivot point moves linearly between the poses
// while the bone turns about it.
void blendBone(const Quaternion& ra, const Vector3& ta, const Quaternion& rb, const Vector3& tb, float w,
               const Vector3& pivot, Quaternion& r, Vector3& t)
{
    if (std::fabs(w) < 1e-5f) {
        r = ra;
        t = ta;
        return;
    }
    r = Quaternion::slerp(ra, rb, w, true);
    t = (ra * pivot + ta) * (1.0f - w) + (rb * pivot + tb) * w - r * pivot;
}

// The rotation part of a row-vector matrix.
Quaternion rotationOf(const Matrix4& m)
{
    Matrix3 basis;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            basis.m[i][j] = m.m[j][i];
    return basis.toQuaternion();
}

Matrix4 translation(const Vector3& t)
{
    Matrix4 m;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

uint32_t keyFrameCount(const AnimState* state)
{
    return uint32_t(state->getAnimation()->getAnimKeyFrameList().size());
}

} // namespace

bool BlenderEvent::ProcessEvent()
{
    if (!mBlender)
        return false;
    mRotations = mBlender->mBoneRotations.data();
    mPositions = mBlender->mBonePositions.data();
    mBlender->computeAsyncPose();
    return true;
}

AnimBlender::AnimBlender(Skeleton* skeleton)
    : mSkeleton(skeleton), mBoneCount(skeleton->getNumBones()), mBoneMatrices(mBoneCount),
      mBoneRotations(mBoneCount), mBonePositions(mBoneCount), mBoneScales(mBoneCount, Vector3(1, 1, 1))
{
}

AnimBlender::~AnimBlender()
{
    if (mEvent)
        mEvent->detach();
}

bool AnimBlender::KeyPair::covers(uint32_t bone) const
{
    return first && second && bone < first->getBoneCount() && bone < second->getBoneCount();
}

bool AnimBlender::setAnimState(AnimState* state, uint32_t blendTime)
{
    if (!state) {
        mCurrent = nullptr;
        return false;
    }
    if (!mCurrent) {
        AnimKeyFrame* frame = state->getCurrentKeyFrame();
        if (!frame)
            return false;
        for (uint32_t i = 0; i < mBoneCount; ++i) {
            uint32_t source = i;
            if (i >= frame->getBoneCount()) {
                const Bone* bone = mSkeleton->getBone(i);
                if (!bone->isAppended() || !bone->getParent() ||
                    uint32_t(bone->getParent()->getIndex()) >= frame->getBoneCount())
                    continue;
                source = uint32_t(bone->getParent()->getIndex());
            }
            mBoneRotations[i] = frame->getRotations()[source];
            mBonePositions[i] = frame->getTranslations()[source];
            composeMatrix(i);
        }
        mCurrent = state;
    }
    if (mBlendMode == 1) {
        mRemainBlendTime = int32_t(blendTime);
    } else if (mBlendMode == 0) {
        mCurrent = state;
        mRemainBlendTime = 0;
    } else {
        return true;
    }
    mTotalBlendTime = blendTime;
    mTarget = state;
    return true;
}

bool AnimBlender::setPartialAnimState(AnimState* state, bool loop, float speed, std::vector<int32_t> bones)
{
    mPartial = state;
    mPartialAnchor = -1;
    mPartialBones.clear();
    if (!bones.empty()) {
        mPartialAnchor = bones.front();
        mPartialBones.assign(bones.begin() + 1, bones.end());
    }
    if (state) {
        state->setEnable(true);
        state->setLoop(loop);
        state->setSpeed(speed);
        state->setTimePosition(0);
    }
    return true;
}

void AnimBlender::setBoneOverride(int32_t boneIndex, const Quaternion& rotation)
{
    mOverrideBone = boneIndex;
    mOverrideRotation = rotation;
    mBoneOverride = boneIndex >= 0;
}

AnimBlender::KeyPair AnimBlender::keyPair(AnimState* state, bool wrap) const
{
    KeyPair pair;
    pair.first = state->getCurrentKeyFrame();
    pair.second = state->getKeyFrame(state->getNextFrameIndex());
    if (wrap && pair.first == pair.second)
        pair.second = state->getKeyFrame(0);
    if (pair.first == pair.second)
        return pair;
    const uint32_t count = keyFrameCount(state);
    const uint32_t length = uint32_t(state->getAnimation()->getLength());
    if (length == 0 || count == 0)
        return pair;
    const float frameLength = float(length) / float(count);
    pair.weight =
        (float(state->getTimePosition()) - frameLength * float(state->getFrameIndex())) / frameLength;
    return pair;
}

AnimBlender::Pose AnimBlender::pairPose(const KeyPair& pair, uint32_t bone, bool plainSlerp) const
{
    Pose pose;
    if (!pair.covers(bone))
        return pose;
    const Quaternion& ra = pair.first->getRotations()[bone];
    const Quaternion& rb = pair.second->getRotations()[bone];
    const Vector3& ta = pair.first->getTranslations()[bone];
    const Vector3& tb = pair.second->getTranslations()[bone];
    if (plainSlerp) {
        pose.rotation = Quaternion::slerp(ra, rb, pair.weight, true);
        pose.translation = ta + (tb - ta) * pair.weight;
    } else {
        blendBone(ra, ta, rb, tb, pair.weight, mSkeleton->getBone(bone)->getInitialPosition(), pose.rotation,
                  pose.translation);
    }
    return pose;
}

void AnimBlender::followParent(uint32_t bone)
{
    const Bone* b = mSkeleton->getBone(bone);
    if (!b->isAppended() || !b->getParent())
        return;
    const uint32_t parent = uint32_t(b->getParent()->getIndex());
    mBoneRotations[bone] = mBoneRotations[parent];
    mBonePositions[bone] = mBonePositions[parent];
}

void AnimBlender::composeMatrix(uint32_t bone)
{
    Matrix4& m = mBoneMatrices[bone];
    m.fromQuaternion(mBoneRotations[bone]);
    m.m[3][0] += mBonePositions[bone].x;
    m.m[3][1] += mBonePositions[bone].y;
    m.m[3][2] += mBonePositions[bone].z;
}

bool AnimBlender::isPartialBone(uint32_t bone) const
{
    if (std::find(mPartialBones.begin(), mPartialBones.end(), int32_t(bone)) != mPartialBones.end())
        return true;
    return mPartialAnchor == -1 && mSkeleton->getBone(bone)->isUpperBody();
}

void AnimBlender::frameMove(uint32_t deltaMs)
{
    if (!mCurrent || keyFrameCount(mCurrent) == 0)
        return;
    mCurrent->update(deltaMs);

    bool partial = false;
    if (mPartial && mPartial->getAnimation()->load()) {
        const uint32_t length = uint32_t(mPartial->getAnimation()->getLength());
        if (mPartial->getLength() != length)
            mPartial->setLength(length);
        mPartial->update(deltaMs);
        partial = mPartial->isEnable();
    }

    bool blend = false;
    if (mTarget && mTarget != mCurrent) {
        mTarget->update(deltaMs);
        if (mRemainBlendTime < 1) {
            mCurrent = mTarget;
            mRemainBlendTime = 0;
        } else {
            mRemainBlendTime -= int32_t(deltaMs);
            if (mRemainBlendTime > 0) {
                blend = true;
            } else {
                mCurrent = mTarget;
                mRemainBlendTime = 0;
            }
        }
    }
    if (mTarget && !mTarget->getAnimation()->load())
        return;

    const KeyPair main = keyPair(mCurrent, mWrapToFirstKeyFrame && mTarget == mCurrent);
    const KeyPair target = blend ? keyPair(mTarget, false) : KeyPair();
    const KeyPair part = partial ? keyPair(mPartial, false) : KeyPair();
    if (!main.first || !main.second)
        return;
    const float fade = blend ? 1.0f - float(mRemainBlendTime) / float(mTotalBlendTime) : 0.0f;

    // A whole-bone pose from the main and target pairs, blended when this frame fades.
    auto mainPose = [&](uint32_t bone) {
        Pose a = pairPose(main, bone, false);
        if (!blend)
            return a;
        const Pose b = pairPose(target, bone, false);
        Pose out;
        blendBone(a.rotation, a.translation, b.rotation, b.translation, fade,
                  mSkeleton->getBone(bone)->getInitialPosition(), out.rotation, out.translation);
        return out;
    };

    // Carries the anchor's partial pose onto its main pose, so the partial bones stay attached.
    Matrix4 correction;
    if (partial) {
        const int32_t anchor = mPartialAnchor != -1 ? mPartialAnchor : mSkeleton->getUpperRootBoneIndex();
        if (anchor >= 0 && uint32_t(anchor) < mBoneCount) {
            const Pose onMain = mainPose(uint32_t(anchor));
            const Pose onPartial = pairPose(part, uint32_t(anchor), false);
            Matrix4 turn;
            turn.fromQuaternion(onMain.rotation * onPartial.rotation.inverse());
            correction = translation(-onPartial.translation) * turn * translation(onMain.translation);
        }
    }

    for (uint32_t i = 0; i < mBoneCount; ++i) {
        const bool partialBone = partial && isPartialBone(i);
        if (partialBone) {
            if (part.covers(i)) {
                const Pose p = pairPose(part, i, false);
                mBoneRotations[i] = p.rotation;
                mBonePositions[i] = p.translation;
            } else {
                followParent(i);
            }
        } else if (blend) {
            const Pose p = mainPose(i);
            mBoneRotations[i] = p.rotation;
            mBonePositions[i] = p.translation;
        } else if (main.covers(i)) {
            const Pose p = pairPose(main, i, false);
            mBoneRotations[i] = p.rotation;
            mBonePositions[i] = p.translation;
        } else {
            followParent(i);
        }
        composeMatrix(i);
        if (partialBone) {
            Matrix4& m = mBoneMatrices[i];
            m = m * correction;
            mBonePositions[i] = Vector3(m.m[3][0], m.m[3][1], m.m[3][2]);
            mBoneRotations[i] = rotationOf(m);
        }
        if (mBoneOverride && int32_t(i) == mOverrideBone) {
            const Vector3& pivot = mSkeleton->getBone(i)->getInitialPosition();
            mBonePositions[i] = (mBoneRotations[i] * pivot + mBonePositions[i]) - mOverrideRotation * pivot;
            mBoneRotations[i] = mOverrideRotation;
            composeMatrix(i);
        }
    }
}

void AnimBlender::frameMoveAsync(uint32_t deltaMs)
{
    if (!mCurrent)
        return;
    mCurrent->update(deltaMs);
    if (mBlendMode == 1 && mTarget && mTarget != mCurrent) {
        mBlending = true;
        mTarget->update(deltaMs);
        if (mRemainBlendTime > 0)
            mRemainBlendTime -= int32_t(deltaMs);
        if (mRemainBlendTime <= 0) {
            mCurrent = mTarget;
            mRemainBlendTime = 0;
            mBlending = false;
        }
    }
    Root* root = Root::getSingletonPtr();
    CalcThread* thread = root ? root->getCalcThread() : nullptr;
    if (!thread) {
        ZELK_LOG_ERROR("No calculation thread: the pose is not computed.");
        return;
    }
    if (!mEvent)
        mEvent = new BlenderEvent(this);
    if (mEvent->isPending())
        return;
    thread->addCalcEvent(mEvent);
    mEvent->setPending(true);
}

void AnimBlender::detachEvent()
{
    if (!mEvent || !mEvent->isPending())
        return;
    mEvent->detach();
    mEvent->setPending(false);
    mEvent = nullptr;
}

bool AnimBlender::computeAsyncPose()
{
    if (!mCurrent)
        return true;
    const KeyPair main = keyPair(mCurrent, mWrapToFirstKeyFrame && mTarget == mCurrent);
    const bool blend = mBlending && mTarget && mTarget != mCurrent && mTotalBlendTime > 0;
    const KeyPair target = blend ? keyPair(mTarget, false) : KeyPair();
    if (!main.first || !main.second)
        return true;
    const float keep = blend ? float(mRemainBlendTime) / float(mTotalBlendTime) : 1.0f;

    for (uint32_t i = 0; i < mBoneCount; ++i) {
        const bool overridden = mBoneOverride && int32_t(i) == mOverrideBone;
        if (!blend && !main.covers(i)) {
            followParent(i);
        } else {
            Pose p = pairPose(main, i, true);
            if (main.first == main.second && main.covers(i)) {
                p.rotation = main.first->getRotations()[i];
                p.translation = main.first->getTranslations()[i];
            }
            if (blend) {
                const Pose b = pairPose(target, i, true);
                p.rotation = Quaternion::slerp(p.rotation, b.rotation, 1.0f - keep, true);
                p.translation = p.translation * keep + b.translation * (1.0f - keep);
            }
            mBoneRotations[i] = overridden ? p.rotation * mOverrideRotation : p.rotation;
            mBonePositions[i] = p.translation;
        }
        composeMatrix(i);
    }
    return true;
}

} // namespace ZELK
