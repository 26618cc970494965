#include "Effect/EffectCurves.h"

#include <cmath>
#include <cstdlib>

namespace ZELK {

namespace {

Vector3 lerp(const Vector3& a, const Vector3& b, float t)
{
    return {(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z};
}

Vector4 lerp(const Vector4& a, const Vector4& b, float t)
{
    return {(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y, (1.0f - t) * a.z + t * b.z,
            (1.0f - t) * a.w + t * b.w};
}

template <class V> bool sampleCurve(const std::vector<V>& points, std::vector<V>& out, float density)
{
    const size_t n = points.size();
    if (n < 2)
        return false;
    const int32_t s = int32_t(float(n - 1) * density);
    const float step = 1.0f / float(s);
    out.clear();
    if (s > 0)
        out.reserve(size_t(s));
    std::vector<V> work;
    for (float t = 0.0f; t <= 1.0f; t += step) {
        work = points;
        for (size_t level = 1; level < n; ++level)
            for (size_t k = 0; k + level < n; ++k)
                work[k] = lerp(work[k], work[k + 1], t);
        out.push_back(work[0]);
        if (s <= 0)
            break; // no step: the first point alone
    }
    return true;
}

} // namespace

bool sampleBezier(const std::vector<Vector3>& points, std::vector<Vector3>& out, float density)
{
    return sampleCurve(points, out, density);
}

bool sampleBezier(const std::vector<Vector4>& points, std::vector<Vector4>& out, float density)
{
    return sampleCurve(points, out, density);
}

void FractalNoise::reset()
{
    release();
    mAbsolute = true;
    mReserved = -1;
}

void FractalNoise::release()
{
    mTable.clear();
    mTable.shrink_to_fit();
    mTableSize = 0;
}

float FractalNoise::nextRandom()
{
    mSeed = int32_t((int64_t(mSeed) * 16807) % 2147483647);
    return float((mSeed % 2001) - 1000) * 0.001f;
}

bool FractalNoise::setup(int32_t tableSize, float amplitude, int32_t period, float persistence,
                         int32_t octaves, int32_t seed)
{
    release();
    mSeed = seed;
    if (tableSize <= 0)
        return false;
    mTableSize = tableSize;
    mTable.assign(size_t(tableSize), {0.0f, 0.0f, 0.0f});
    std::vector<float> r(static_cast<size_t>(tableSize));
    for (size_t c = 0; c < 3; ++c) {
        for (float& value : r)
            value = nextRandom();
        for (int32_t i = 0; i < tableSize; ++i) {
            const float before = r[size_t((i + tableSize - 1) % tableSize)];
            const float after = r[size_t((i + 1) % tableSize)];
            mTable[size_t(i)][c] = 0.25f * (before + after) + 0.5f * r[size_t(i)];
        }
    }
    if (octaves > kMaxOctaves)
        return false;
    mPeriod = std::abs(period);
    mOctaves = octaves > 0 ? octaves : 0;
    mAmplitude = std::fabs(amplitude);
    mPersistence = std::fabs(persistence);
    if (octaves <= 0)
        return true;
    float w = 1.0f, total = 0.0f;
    int32_t p = mPeriod;
    for (int32_t i = 0;; ++i) {
        mPeriods[i] = p;
        mWeights[i] = w;
        nextRandom();
        mOffsets[i] = mSeed % 1023;
        p /= 2;
        total += w;
        if (p < 1) {
            mOctaves = i + 1;
            break;
        }
        if (i + 1 >= octaves)
            break;
        w *= mPersistence;
    }
    for (int32_t i = 0; i < mOctaves; ++i)
        mWeights[i] = mWeights[i] / total * mAmplitude;
    return true;
}

void FractalNoise::evaluate(float x, float* out, int32_t channels) const
{
    const int32_t n = channels < 0 ? 0 : (channels > 3 ? 3 : channels);
    float sum[3] = {0, 0, 0};
    for (int32_t i = 0; i < mOctaves && mTableSize > 0; ++i) {
        // A period of 0 would divide by zero: such an octave reads the table at every unit.
        const float t = x / float(mPeriods[i] > 0 ? mPeriods[i] : 1) + float(mOffsets[i]);
        const float truncated = std::trunc(t);
        const float f = t - truncated;
        const int64_t k = int64_t(truncated);
        const auto wrap = [this](int64_t v) { return size_t(((v % mTableSize) + mTableSize) % mTableSize); };
        const std::array<float, 3>& a = mTable[wrap(k)];
        const std::array<float, 3>& b = mTable[wrap(k + 1)];
        for (int32_t j = 0; j < n; ++j) {
            const float v = (1.0f - f) * a[size_t(j)] + f * b[size_t(j)];
            sum[j] += (mAbsolute ? std::fabs(v) : v) * mWeights[i];
        }
    }
    for (int32_t j = 0; j < n; ++j)
        out[j] = sum[j];
}

} // namespace ZELK
