#pragma once

#include <cstdint>

namespace ZELK {

class Material;
class ScreenQuad;

// A separable Gaussian in two passes. Each pass reads a centre texel and up to six bilinear taps
// on each side; a tap merges texels 2i - 1 and 2i at their weighted position.
struct GaussianFilterParams
{
    float deviation = 7.0f;
    float mean = 0.0f;
    float multiplier = 1.0f;
    uint32_t taps = 7;
};

struct GaussianFilter
{
    static constexpr uint32_t kMaxTaps = 7;
    // x offset, y offset, weight, 0 per entry: table A steps along x, table B along y.
    float a[kMaxTaps][4] = {};
    float b[kMaxTaps][4] = {};
    uint32_t taps = 1;
};

// The normal probability density at x.
float gaussian(float x, float mean, float deviation);

// Fills the filter for a target of width x height. Tap counts outside 1..7 are clamped. False,
// with a log line and the filter untouched, when the parameters give no finite weights (a
// deviation of 0, a multiplier that is not finite).
bool calculateBlurringFilter(uint32_t width, uint32_t height, const GaussianFilterParams& params,
                             GaussianFilter& filter);

// The Gaussian blur passes over the full-screen quad; the filter is recomputed (and the program
// rebuilt for its tap count) only when its inputs change.
class GaussianBlurringHelper
{
public:
    GaussianBlurringHelper();
    ~GaussianBlurringHelper();
    GaussianBlurringHelper(const GaussianBlurringHelper&) = delete;
    GaussianBlurringHelper& operator=(const GaussianBlurringHelper&) = delete;

    // Blurs `source` into `middle` (along x) and `destination` (along y).
    void render(uint32_t source, uint32_t middle, uint32_t destination, const GaussianFilterParams& params);
    // The next use computes the filter again.
    void resetFilterCache() { mCacheValid = false; }
    const GaussianFilter& getFilter() const { return mFilter; }

private:
    void updateFilter(uint32_t width, uint32_t height, const GaussianFilterParams& params);
    void pass(uint32_t source, uint32_t destination, const float (&table)[GaussianFilter::kMaxTaps][4]);

    Material* mMaterial = nullptr;
    ScreenQuad* mQuad = nullptr;
    GaussianFilter mFilter;
    float mUniform[GaussianFilter::kMaxTaps][4] = {};
    bool mCacheValid = false;
    uint32_t mWidth = 0, mHeight = 0;
    GaussianFilterParams mParams;
    uint32_t mDefinedTaps = 0;
};

// Dual-Kawase blur: alternating down-sample and up-sample passes.
class DualKawaseBlurringHelper
{
public:
    DualKawaseBlurringHelper();
    ~DualKawaseBlurringHelper();
    DualKawaseBlurringHelper(const DualKawaseBlurringHelper&) = delete;
    DualKawaseBlurringHelper& operator=(const DualKawaseBlurringHelper&) = delete;

    // One down and one up pass, then `iterations` - 1 more pairs; the result is in `up`.
    void render(uint32_t source, uint32_t down, uint32_t up, int32_t iterations, int32_t offset);
    // How many passes the last render drew.
    uint32_t getLastPassCount() const { return mLastPasses; }

private:
    void renderPass(uint32_t source, uint32_t destination, Material* material, int32_t offset);

    Material* mDown = nullptr;
    Material* mUp = nullptr;
    ScreenQuad* mQuad = nullptr;
    float mResolution[2] = {1, 1};
    float mOffset[2] = {0, 0};
    float mHalfPixel[2] = {0, 0};
    uint32_t mLastPasses = 0;
};

} // namespace ZELK
