#pragma once

// One segment of a layer's animation. While current, a key frame drives the layer's own particle
// record for mAffectTime milliseconds: through its controllers, along a spline, or by
// interpolating toward the next key frame. The time left over when it ends goes to the next one.

#include <cstdint>
#include <memory>

#include "Effect/IElement.h"
#include "Math/Quaternion.h"
#include "Math/SimpleSpline.h"
#include "Math/Vector3.h"

namespace ZELK {

class EffectController;
class EffectLayer;
class EffectLayerParticles;
class EffectParticle;
class EffectReader;
class EffectRendererController;
class EffectSystem;
class EffectWriter;

class EffectKeyFrame : public IElement
{
public:
    enum Interpolation : int32_t
    {
        IM_CONTROLLER = 0,
        IM_SPLINE = 1,
        IM_SLERP = 2
    };

    EffectKeyFrame() = default;
    ~EffectKeyFrame() override;
    EffectKeyFrame(const EffectKeyFrame&) = delete;
    EffectKeyFrame& operator=(const EffectKeyFrame&) = delete;

    virtual void importData(EffectReader& in, uint32_t version);
    virtual void exportData(EffectWriter& out, uint32_t version);

    void activateFirst(EffectKeyFrame* next);
    void activate(EffectKeyFrame* next);
    // The time left over past the key frame's end (> 0 when it ended).
    int32_t update(int32_t deltaMs);
    // Kept in ascending priority; equal priorities keep their insertion order.
    void addController(EffectController* controller);
    void copyTo(EffectKeyFrame* target) const;
    void destroyControllers();
    EffectController* getController(size_t i) const
    {
        return i < mControllers.size() ? mControllers[i] : nullptr;
    }
    size_t getControllerCount() const { return mControllers.size(); }
    const char* getInterpolationName() const;
    SimpleSpline* getSpline() const { return mSpline.get(); }

    Vector3 mPosition;
    Quaternion mOrientation;
    float mSelfRotation = 0;
    float mColor[4] = {1, 1, 1, 1};
    float mScale = 1;
    int32_t mBeginTime = 0;
    int32_t mAffectTime = 2000;
    int32_t mInterpolationMode = IM_CONTROLLER;
    bool mAutoOrientation = false;
    std::unique_ptr<SimpleSpline> mSpline;
    Vector3 mLastSplinePosition;
    float mPitch = 0, mYaw = 0, mRoll = 0;
    EffectLayer* mLayer = nullptr;
    EffectKeyFrame* mNextKeyFrame = nullptr;
    Vector<EffectController*> mControllers;
    int32_t mElapsed = 0;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    void copySplineTo(EffectKeyFrame* target) const;

private:
    // Fraction of the affect time, or -1 when the key frame has no usable duration.
    float fraction() const;
    void runControllers(bool transformToo);
};

// The controller list of a particle layer: a key frame used only as an ordered container.
class EffectParticleControllerSet : public EffectKeyFrame
{
public:
    void getPropertyList(StringVector&) override {}
    bool getPropertyType(const String&, uint32_t&) override { return false; }
    bool getPropertyValue(const String&, String&) override { return false; }
    bool setPropertyValue(const String&, const String&) override { return false; }

    void resetControllers();
    void controlParticle(EffectParticle* particle, EffectLayerParticles* layer, EffectSystem* system);
    EffectRendererController* getRendererController() const;
    void copyAttributesTo(EffectParticleControllerSet* destination) const;
};

// The shortest-arc rotation turning a toward b.
Quaternion getRotationTo(const Vector3& a, const Vector3& b, const Vector3& fallbackAxis = Vector3::ZERO);

} // namespace ZELK
