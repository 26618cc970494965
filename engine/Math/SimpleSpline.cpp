#include "Math/SimpleSpline.h"

#include <algorithm>

namespace ZELK {

SimpleSpline::SimpleSpline() : mCoeffs{{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}} {}

void SimpleSpline::addPoint(const Vector3& p)
{
    mPoints.push_back(p);
    if (mAutoCalc)
        recalcTangents();
}

void SimpleSpline::clear()
{
    mPoints.clear();
    mTangents.clear();
}

void SimpleSpline::recalcTangents()
{
    const size_t n = mPoints.size();
    if (n < 2)
        return;
    const bool closed = mPoints.front() == mPoints.back();
    mTangents.resize(n);
    mTangents[0] = (mPoints[1] - (closed ? mPoints[n - 2] : mPoints[0])) * 0.5f;
    for (size_t i = 1; i + 1 < n; ++i)
        mTangents[i] = (mPoints[i + 1] - mPoints[i - 1]) * 0.5f;
    mTangents[n - 1] = closed ? mTangents[0] : (mPoints[n - 1] - mPoints[n - 2]) * 0.5f;
}

Vector3 SimpleSpline::interpolate(uint32_t segment, float t) const
{
    if (mPoints.empty())
        return Vector3::ZERO;
    if (segment + 1 >= mPoints.size())
        return mPoints[std::min<size_t>(segment, mPoints.size() - 1)];
    if (t == 0.0f)
        return mPoints[segment];
    if (t == 1.0f)
        return mPoints[segment + 1];
    const float powers[4] = {t * t * t, t * t, t, 1.0f};
    float h[4];
    for (int c = 0; c < 4; ++c)
        h[c] = powers[0] * mCoeffs[0][c] + powers[1] * mCoeffs[1][c] + powers[2] * mCoeffs[2][c] +
               powers[3] * mCoeffs[3][c];
    return mPoints[segment] * h[0] + mPoints[segment + 1] * h[1] + mTangents[segment] * h[2] +
           mTangents[segment + 1] * h[3];
}

Vector3 SimpleSpline::interpolate(float t) const
{
    if (mPoints.empty())
        return Vector3::ZERO;
    const float s = float(mPoints.size() - 1) * std::clamp(t, 0.0f, 1.0f);
    const uint32_t segment = static_cast<uint32_t>(s);
    return interpolate(segment, s - float(segment));
}

} // namespace ZELK
