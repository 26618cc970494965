#pragma once

#include "Render/RenderStage/BlurringHelpers.h"
#include "Render/RenderState.h"

#include <cstdint>
#include <memory>

namespace ZELK {

class Material;
class ScreenQuad;

// The material of a pass drawn over the whole screen: the named program (null when there is no
// program manager or no such program), its sort key, no depth test or writes, and unit 0 sampled
// through the filter, clamped, without mips. The caller holds the one reference.
Material* createScreenPassMaterial(const char* name, const char* program, SamplerState::FilterOption filter);

// Bright pass, blur and composition of the scene colour's bloom, over a full-screen quad of its
// own. Without full-screen bloom only what the "Bloom" render queue holds goes through the bright
// pass.
class BloomHelper
{
public:
    enum BlurMode : int32_t
    {
        BLUR_GAUSSIAN = 0,
        BLUR_DUAL_KAWASE = 1
    };

    BloomHelper();
    ~BloomHelper();
    BloomHelper(const BloomHelper&) = delete;
    BloomHelper& operator=(const BloomHelper&) = delete;

    void setBloomParam(float threshold, float saturation, float intensity)
    {
        mBloom[0] = threshold;
        mBloom[1] = saturation;
        mBloom[2] = intensity;
    }
    void setDualKawaseBlurParam(int32_t iterations, int32_t offset)
    {
        mBlurMode = BLUR_DUAL_KAWASE;
        mDualKawase[0] = iterations;
        mDualKawase[1] = offset;
    }
    void setGaussianBlurParam(float deviation, float multiplier, int32_t samples)
    {
        mBlurMode = BLUR_GAUSSIAN;
        mGaussian.deviation = deviation;
        mGaussian.multiplier = multiplier;
        mGaussian.taps = samples < 0 ? 0u : uint32_t(samples);
    }
    // Any other mode composes the bright pass unblurred.
    void setBlurMode(int32_t mode) { mBlurMode = mode; }
    // Fades the bloom over pixels that are already bright.
    void setAttenuation(bool on) { mAttenuation = on ? 1.0f : 0.0f; }

    int32_t getBlurMode() const { return mBlurMode; }
    const float* getBloomParam() const { return mBloom; }
    GaussianBlurringHelper& getGaussian() { return *mGaussianBlur; }
    DualKawaseBlurringHelper& getDualKawase() { return *mDualKawaseBlur; }

    // Blooms the scene colour in place.
    void render(bool force);
    // The target that holds the blurred bright pass of `source`.
    uint32_t blurBrightPass(uint32_t source);
    // The bright pass and blur of `source`, composed with `scene` into `destination` (left begun).
    void renderToTarget(uint32_t source, uint32_t scene, uint32_t destination);

private:
    bool ensureTargets();
    void compose(uint32_t scene, uint32_t blurred);

    bool mTargets = false;
    Material* mBrightPass = nullptr;
    Material* mComposition = nullptr;
    std::unique_ptr<ScreenQuad> mBrightQuad;
    std::unique_ptr<ScreenQuad> mCompositionQuad;
    std::unique_ptr<GaussianBlurringHelper> mGaussianBlur;
    std::unique_ptr<DualKawaseBlurringHelper> mDualKawaseBlur;
    bool mDeferredBrightPass = false;
    float mBloom[3] = {0.5f, 0.6f, 1.0f};
    float mAttenuation = 0.0f;
    GaussianFilterParams mGaussian;
    int32_t mDualKawase[2] = {2, 3};
    int32_t mBlurMode = BLUR_GAUSSIAN;
};

} // namespace ZELK
