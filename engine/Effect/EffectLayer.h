#pragma once

// The common base of the layer kinds of an effect. A layer is its own particle record, animated
// by a sequence of key frames; the base owns the key frames and the timing that walks them, the
// repeats, the material and its resource steps, the parent-layer link and the base record.

#include <cstdint>

#include "Effect/EffectParticle.h"
#include "Effect/IElement.h"
#include "Math/Box.h"
#include "Math/Matrix4.h"

namespace ZELK {

class EffectKeyFrame;
class EffectMaterial;
class EffectReader;
class EffectSystem;
class EffectWriter;

// Layer type codes of ".effect" files.
enum EffectLayerType : uint32_t
{
    ELT_2D_BILLBOARD = 1,
    ELT_3D_BILLBOARD = 2,
    ELT_TRAIL = 3,
    ELT_COLUMN = 4,
    ELT_PARABOLOIDAL = 5,
    ELT_PARTICLES_POINT = 6,
    ELT_PARTICLES_CUBE = 7,
    ELT_PARTICLES_SPHERE = 8,
    ELT_PARTICLES_CYLINDER = 9,
    ELT_PARTICLES_CURVE = 10,
    ELT_MODEL = 11,
    ELT_LIGHTNING = 12,
    ELT_ROPE = 13,
    ELT_2D_GRID = 14,
    ELT_3D_GRID = 15,
    ELT_SKIN = 16,
    ELT_SPRITE_ANIMATION = 17,
    ELT_CHILD = 18,
    ELT_BASE = 99,
};

class EffectLayer : public IElement, public EffectParticle
{
public:
    explicit EffectLayer(uint32_t type);
    ~EffectLayer() override;
    EffectLayer(const EffectLayer&) = delete;
    EffectLayer& operator=(const EffectLayer&) = delete;

    virtual void setVisible(bool visible) { mVisible = visible; }
    virtual void createResource();
    virtual bool prepareResource();
    virtual bool isResourcePrepared();
    virtual bool prepare();
    virtual bool isResourceLoaded() { return mResourceLoaded; }
    virtual void unloadResource();
    virtual void _updateRenderQueue() {}
    // 1 while the layer lives, 0 once finished.
    virtual int32_t update(int32_t deltaMs);
    virtual void updateKeyFrame(int32_t deltaMs);
    virtual void mergeAABB(Box& box) { (void)box; }
    virtual void importData(EffectReader& in, uint32_t version);
    virtual void exportData(EffectWriter& out, uint32_t version);
    virtual void reset();
    virtual void restart();
    virtual void stop() {}
    virtual void pause() {}
    virtual void resume() {}
    // The first key frame of each run gets one extra millisecond (the base timing only).
    virtual void onStart() { EffectLayer::update(1); }
    virtual void onKeyFramesEnd() {}
    virtual void setExternalPoints(const Vector3& begin, const Vector3& end) { (void)begin, (void)end; }
    virtual void setRenderGroupOverride(uint8_t group) { mRenderGroupOverride = group; }
    virtual void onKeyFrameChanged(EffectKeyFrame* next) { (void)next; }
    virtual Matrix4& getTransform(Matrix4& out);
    virtual void reserveLayerEntity() {}
    virtual void setColorFactor(float factor, const float* colour);
    virtual bool collectResourceNames(Set<String>& names);

    // Cloning: target is a layer of the same kind.
    virtual void copyAttributesTo(EffectLayer* target) const;

    float getLayerTimeLength() const;
    void setParentLayer(EffectLayer* parent) { mParentLayer = parent; }
    EffectLayer* getParentLayer() const { return mParentLayer; }
    void followParentLayer();
    bool isVisible() const { return mVisible; }
    void setName(const String& name) { mName = name; }
    void setRepeatCount(int32_t count) { mRepeatCount = count; }
    void setRestate(bool restate) { mRestate = restate; }
    void setRepeatWaitTime(int32_t ms) { mRepeatWaitTime = ms; }
    EffectKeyFrame* getKeyFrame(size_t i) const { return i < mKeyFrames.size() ? mKeyFrames[i] : nullptr; }
    // Takes ownership.
    void addKeyFrame(EffectKeyFrame* keyFrame);
    void setMaterial(EffectMaterial* material);
    EffectMaterial* getMaterial() const { return mMaterial; }

    int32_t mRenderGroup = 0;
    int32_t mRepeatCount = 1;
    int32_t mRepeatTime = 0;
    bool mRestate = false;
    String mName;
    uint32_t mType;
    EffectSystem* mEffectSystem = nullptr;
    bool mVisible = true;
    int32_t mRunTime = 0;
    int32_t mRepeatWaitTime = 0;
    bool mWaitingRepeat = false;
    size_t mCurrentKeyFrame = 0;
    bool mFinished = false;
    bool mStarted = false;
    int32_t mRepeatsLeft = 0;
    EffectLayer* mParentLayer = nullptr;
    Vector<EffectKeyFrame*> mKeyFrames;
    EffectMaterial* mMaterial = nullptr;
    bool mParticleKind = false;
    uint8_t mRenderGroupOverride = 0;
    uint32_t mIndex = 0;
    bool mResourceLoaded = false;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;

private:
    void destroyKeyFrames();
    void beginRun();
};

} // namespace ZELK
