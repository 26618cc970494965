#include "Effect/EffectLayer.h"

#include <cmath>

#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystemManager.h"
#include "Render/Texture.h"

namespace ZELK {

using namespace Property;

EffectLayer::EffectLayer(uint32_t type) : mType(type) {}

EffectLayer::~EffectLayer()
{
    destroyKeyFrames();
    if (mMaterial) {
        mMaterial->releaseTextures();
        EffectSystemManager::destroyElement(mMaterial);
    }
}

void EffectLayer::destroyKeyFrames()
{
    for (EffectKeyFrame* keyFrame : mKeyFrames)
        EffectSystemManager::destroyElement(keyFrame);
    mKeyFrames.clear();
}

void EffectLayer::appendPropertyTables(std::vector<const PropertyTable*>& tables) const
{
    static const PropertyTable table = {
        makeInt("layer_rendergroup", PT_RENDER_GROUP, ZELK_FIELD(EffectLayer, mRenderGroup)),
        makeInt("layer_repeatcount", PT_INT, ZELK_FIELD(EffectLayer, mRepeatCount)),
        makeInt("layer_repeattime", PT_INT, ZELK_FIELD(EffectLayer, mRepeatTime)),
        makeBool("layer_restate", PT_BOOL, ZELK_FIELD(EffectLayer, mRestate)),
    };
    tables.push_back(&table);
}

void EffectLayer::addKeyFrame(EffectKeyFrame* keyFrame)
{
    keyFrame->mLayer = this;
    mKeyFrames.push_back(keyFrame);
}

void EffectLayer::setMaterial(EffectMaterial* material)
{
    if (mMaterial && mMaterial != material)
        EffectSystemManager::destroyElement(mMaterial);
    mMaterial = material;
}

void EffectLayer::createResource()
{
    if (mMaterial)
        mMaterial->createTextures();
}

bool EffectLayer::prepareResource()
{
    return mMaterial && mMaterial->prepareTextures();
}

bool EffectLayer::isResourcePrepared()
{
    return mMaterial && mMaterial->isTexturePrepared();
}

bool EffectLayer::prepare()
{
    mResourceLoaded = mMaterial && mMaterial->loadTextures();
    return mResourceLoaded;
}

void EffectLayer::unloadResource()
{
    if (mMaterial)
        mMaterial->releaseTextures();
    mResourceLoaded = false;
}

int32_t EffectLayer::update(int32_t deltaMs)
{
    // A layer without key frames has nothing to play: it is finished at once.
    if (mFinished || mKeyFrames.empty())
        return 0;
    mRunTime += deltaMs;
    if (mWaitingRepeat) {
        mRepeatWaitTime += deltaMs;
        if (mRepeatWaitTime < mRepeatTime)
            return 1;
        mWaitingRepeat = false;
        if (--mRepeatsLeft == 0) {
            mFinished = true;
            return 0;
        }
        restart();
        return 1;
    }
    if (!mStarted) {
        const int32_t d = mRunTime - mKeyFrames[mCurrentKeyFrame]->mBeginTime;
        if (d <= 0)
            return 1;
        mStarted = true;
        onStart();
        updateKeyFrame(d);
    } else {
        updateKeyFrame(deltaMs);
    }
    return mFinished ? 0 : 1;
}

void EffectLayer::updateKeyFrame(int32_t deltaMs)
{
    if (mMaterial)
        mMaterial->updateUV(deltaMs);
    if (mCurrentKeyFrame >= mKeyFrames.size())
        return;
    const int32_t leftover = mKeyFrames[mCurrentKeyFrame]->update(deltaMs);
    if (leftover <= 0)
        return;
    ++mCurrentKeyFrame;
    if (mCurrentKeyFrame < mKeyFrames.size()) {
        mKeyFrames[mCurrentKeyFrame]->activate(getKeyFrame(mCurrentKeyFrame + 1));
        updateKeyFrame(leftover);
        return;
    }
    mStarted = false;
    onKeyFramesEnd();
    if (mRepeatTime > 0) {
        mRepeatWaitTime = leftover;
        mWaitingRepeat = true;
        return;
    }
    mWaitingRepeat = false;
    if (--mRepeatsLeft == 0) {
        mFinished = true;
        return;
    }
    restart();
    update(leftover);
}

void EffectLayer::beginRun()
{
    mRunTime = 0;
    mRepeatWaitTime = 0;
    mWaitingRepeat = false;
    mFinished = false;
    mStarted = false;
    mCurrentKeyFrame = 0;
}

void EffectLayer::reset()
{
    mRepeatsLeft = mRepeatCount;
    beginRun();
    if (!mKeyFrames.empty())
        mKeyFrames[0]->activateFirst(getKeyFrame(1));
}

void EffectLayer::restart()
{
    beginRun();
    if (mRestate)
        restoreOriginals();
    if (!mKeyFrames.empty())
        mKeyFrames[0]->activateFirst(getKeyFrame(1));
}

float EffectLayer::getLayerTimeLength() const
{
    if (mRepeatCount < 0)
        return -1.0f;
    if (mKeyFrames.empty())
        return 0.0f;
    int32_t total = mKeyFrames[0]->mBeginTime;
    for (const EffectKeyFrame* keyFrame : mKeyFrames) {
        if (keyFrame->mAffectTime < 0)
            return -1.0f;
        total += keyFrame->mAffectTime;
    }
    const uint32_t ms = static_cast<uint32_t>(mRepeatCount) * static_cast<uint32_t>(mRepeatTime + total);
    return static_cast<float>(ms) * 0.001f;
}

Matrix4& EffectLayer::getTransform(Matrix4& out)
{
    Matrix4 translation;
    translation[3][0] = mPosition.x;
    translation[3][1] = mPosition.y;
    translation[3][2] = mPosition.z;
    Matrix4 rotation;
    rotation.fromQuaternion(mOrientation);
    Matrix4 scale;
    for (int i = 0; i < 3; ++i)
        scale[i][i] = mScale;
    const float half = mSelfRotation * 0.5f;
    const float s = std::sin(half);
    Matrix4 self;
    self.fromQuaternion(Quaternion(std::cos(half), s * mOriginalDirection.x, s * mOriginalDirection.y,
                                   s * mOriginalDirection.z));
    out = translation * rotation * scale * self;
    return out;
}

void EffectLayer::followParentLayer()
{
    if (!mParentLayer)
        return;
    mPosition = mParentLayer->mPosition;
    mOrientation = mParentLayer->mOrientation;
    mDirection = mParentLayer->mDirection;
    mSelfRotation = mParentLayer->mSelfRotation;
}

void EffectLayer::setColorFactor(float factor, const float* colour)
{
    if (!mMaterial)
        return;
    mMaterial->mColorFactor = factor;
    for (int i = 0; i < 4; ++i)
        mMaterial->mTintColor[i] = colour[i];
}

bool EffectLayer::collectResourceNames(Set<String>& names)
{
    if (!mMaterial)
        return false;
    if (mMaterial->mTexture && mMaterial->mTexture->load())
        names.insert(mMaterial->mTextureName);
    if (mMaterial->mDistortionTexture && mMaterial->mDistortionTexture->load())
        names.insert(mMaterial->mDistortionTextureName);
    return true;
}

void EffectLayer::copyAttributesTo(EffectLayer* target) const
{
    target->destroyKeyFrames();
    target->setMaterial(nullptr);
    copyStateTo(*target);
    target->mName = mName;
    target->mVisible = mVisible;
    target->mRenderGroup = mRenderGroup;
    target->mRepeatCount = mRepeatCount;
    target->mRepeatTime = mRepeatTime;
    target->mCurrentKeyFrame = mCurrentKeyFrame;
    target->mRepeatWaitTime = mRepeatWaitTime;
    target->mWaitingRepeat = mWaitingRepeat;
    target->mRunTime = mRunTime;
    target->mFinished = mFinished;
    target->mRepeatsLeft = mRepeatsLeft;
    for (const EffectKeyFrame* keyFrame : mKeyFrames)
        target->addKeyFrame(EffectSystemManager::cloneKeyFrame(keyFrame));
    target->setMaterial(EffectSystemManager::cloneMaterial(mMaterial));
}

void EffectLayer::importData(EffectReader& in, uint32_t version)
{
    mRenderGroup = in.i32("layer render group");
    mRepeatCount = in.i32("layer repeat count");
    mRepeatTime = in.i32("layer repeat time");
    mRestate = in.boolean("layer restate");
    mName = in.name("layer name");
    setMaterial(EffectSystemManager::createMaterial());
    const int32_t type = static_cast<int32_t>(mType);
    mMaterial->importData(in, version, type);
    const uint32_t count = in.u32("layer key frame count");
    for (uint32_t i = 0; i < count; ++i) {
        EffectKeyFrame* keyFrame = EffectSystemManager::createKeyFrame();
        addKeyFrame(keyFrame);
        keyFrame->importData(in, version);
    }
}

void EffectLayer::exportData(EffectWriter& out, uint32_t version)
{
    out.i32(mRenderGroup);
    out.i32(mRepeatCount);
    out.i32(mRepeatTime);
    out.boolean(mRestate);
    out.name(mName);
    if (mMaterial) {
        mMaterial->exportData(out, version);
    } else {
        EffectMaterial defaults;
        defaults.exportData(out, version);
    }
    out.u32(static_cast<uint32_t>(mKeyFrames.size()));
    for (EffectKeyFrame* keyFrame : mKeyFrames)
        keyFrame->exportData(out, version);
}

} // namespace ZELK
