#pragma once

// A cubic Hermite curve through ordered control points, with tangents derived from the neighbours.
// A curve whose first and last points are equal is closed and smooth where it joins.

#include <cstdint>
#include <vector>

#include "Math/Vector3.h"
#include "Memory/STLAllocator.h"

namespace ZELK {

class SimpleSpline
{
public:
    SimpleSpline();

    // Appends the point; tangents follow while autoCalc is on.
    void addPoint(const Vector3& p);
    void clear();
    uint32_t getNumPoints() const { return static_cast<uint32_t>(mPoints.size()); }
    const Vector3& getPoint(uint16_t index) const { return mPoints[index]; }
    const Vector3& getTangent(uint16_t index) const { return mTangents[index]; }
    void setAutoCalculate(bool on) { mAutoCalc = on; }

    // On the segment from point `segment` to the next, at local t. Past the last point (or on an
    // empty curve) the nearest end point, or zero, is returned instead of reading outside.
    Vector3 interpolate(uint32_t segment, float t) const;
    // Over the whole curve: t in 0..1 spreads the segments evenly; t is clamped to that range.
    Vector3 interpolate(float t) const;
    void recalcTangents();

private:
    std::vector<Vector3, SA<Vector3>> mPoints;
    std::vector<Vector3, SA<Vector3>> mTangents;
    float mCoeffs[4][4];
    bool mAutoCalc = true;
};

} // namespace ZELK
