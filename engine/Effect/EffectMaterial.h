#pragma once

// How a layer's geometry is textured and blended: the texture and the part of it a quad maps to
// (flipped, swapped, scrolled), the blend kind, bloom and sky flags and an optional screen
// distortion with its noise texture. Owns the texture resources and walks them through the
// resource steps when its layer asks.

#include <cstdint>

#include "Effect/IElement.h"

namespace ZELK {

class EffectReader;
class EffectWriter;
class Texture;

class EffectMaterial : public IElement
{
public:
    // Rectangle order of the fields: left, right, top, bottom.
    enum
    {
        UV_LEFT = 0,
        UV_RIGHT = 1,
        UV_TOP = 2,
        UV_BOTTOM = 3
    };

    EffectMaterial() = default;
    ~EffectMaterial() override;
    EffectMaterial(const EffectMaterial&) = delete;
    EffectMaterial& operator=(const EffectMaterial&) = delete;

    virtual void copyAttributesTo(EffectMaterial* target) const;

    bool importData(EffectReader& in, uint32_t version, const int32_t& layerType);
    void exportData(EffectWriter& out, uint32_t version) const;

    void createTextures();
    bool prepareTextures();
    bool isTexturePrepared() const;
    bool loadTextures();
    void releaseTextures();
    void updateUV(int32_t elapsedMs);

    uint32_t mAlphaMode = 0;
    String mTextureName = "blank.png";
    Texture* mTexture = nullptr;
    float mUVValue[4] = {0, 1, 0, 1};
    float mCurrentUV[4] = {0, 1, 0, 1};
    bool mFlipU = false, mFlipV = false, mSwapUV = false;
    bool mUseBloom = false, mIsSky = false;
    float mUSpeed = 0, mVSpeed = 0;
    int32_t mScrollTime = 0;
    bool mDistortionEnable = false;
    String mDistortionTextureName = "noise.jpg";
    Texture* mDistortionTexture = nullptr;
    float mDistortionUVValue[4] = {0, 1, 0, 1};
    float mDistortionAlphaThreshold = 0;
    float mDistortionOffsetU = 0, mDistortionOffsetV = 0;
    float mDistortionScaleU = 0, mDistortionScaleV = 0;
    float mDistortionTimeFactor = 0;
    bool mDistortionOnly = false;
    float mColorFactor = 1;
    float mTintColor[4] = {1, 1, 1, 1};

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;

private:
    void applyScroll();
};

} // namespace ZELK
