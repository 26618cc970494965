#pragma once

#include "Render/RenderState.h"

#include <cstdint>

namespace ZELK {

class Material;

// The material of a pass drawn over the whole screen: the named program (null when there is no
// program manager or no such program), its sort key, no depth test or writes, and unit 0 sampled
// through the filter, clamped, without mips. The caller holds the one reference.
Material* createScreenPassMaterial(const char* name, const char* program, SamplerState::FilterOption filter);

// Bright pass, blur and composition of the scene colour's bloom. Its parameters are kept here; the
// passes themselves are not drawn yet.
class BloomHelper
{
public:
    enum BlurMode : int32_t
    {
        BLUR_GAUSSIAN = 0,
        BLUR_DUAL_KAWASE = 1
    };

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
        mGaussian[0] = deviation;
        mGaussian[1] = multiplier;
        mGaussianSamples = samples;
    }

    int32_t getBlurMode() const { return mBlurMode; }
    const float* getBloomParam() const { return mBloom; }

private:
    float mBloom[3] = {0, 0, 0};
    int32_t mBlurMode = BLUR_GAUSSIAN;
    int32_t mDualKawase[2] = {0, 0};
    float mGaussian[2] = {0, 0};
    int32_t mGaussianSamples = 0;
};

} // namespace ZELK
