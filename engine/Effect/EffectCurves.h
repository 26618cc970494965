#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace ZELK {

// Samples the Bezier curve of the control points at t = 0, step, 2 step, ... up to 1, where
// step = 1 / (int)((points - 1) x density). False (out untouched) with fewer than two points. A
// density that gives no step samples the first point alone.
bool sampleBezier(const std::vector<Vector3>& points, std::vector<Vector3>& out, float density);
bool sampleBezier(const std::vector<Vector4>& points, std::vector<Vector4>& out, float density);

// Seeded one-dimensional fractal noise of up to three channels: a circular table of smoothed
// random values read by up to 16 octaves, each half the period of the one before.
class FractalNoise
{
public:
    static constexpr int32_t kMaxOctaves = 16;

    FractalNoise() = default;
    ~FractalNoise() { release(); }
    FractalNoise(const FractalNoise&) = delete;
    FractalNoise& operator=(const FractalNoise&) = delete;

    void reset();
    // False without a table (size 0 or less), and false for 17 octaves or more, which still
    // leaves the table built.
    bool setup(int32_t tableSize, float amplitude, int32_t period, float persistence, int32_t octaves,
               int32_t seed);
    // `channels` values (at most 3) of noise at x.
    void evaluate(float x, float* out, int32_t channels) const;
    void release();

    void setAbsolute(bool on) { mAbsolute = on; }
    int32_t getOctaveCount() const { return mOctaves; }
    int32_t getOctavePeriod(int32_t i) const { return mPeriods[i]; }
    int32_t getOctaveOffset(int32_t i) const { return mOffsets[i]; }
    float getOctaveWeight(int32_t i) const { return mWeights[i]; }
    int32_t getTableSize() const { return mTableSize; }
    const float* getTableEntry(int32_t i) const { return mTable[size_t(i)].data(); }

private:
    // The minimal-standard generator: a value in -1 .. 1 in steps of 0.001.
    float nextRandom();

    bool mAbsolute = true;
    int32_t mSeed = 0;
    int32_t mPeriod = 0;
    float mAmplitude = 0.0f;
    float mPersistence = 0.0f;
    int32_t mReserved = -1;
    int32_t mOctaves = 0;
    int32_t mOffsets[kMaxOctaves] = {};
    int32_t mPeriods[kMaxOctaves] = {};
    float mWeights[kMaxOctaves] = {};
    int32_t mTableSize = 0;
    std::vector<std::array<float, 3>> mTable;
};

} // namespace ZELK
