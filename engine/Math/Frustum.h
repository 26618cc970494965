#pragma once

#include <array>
#include <utility>

#include "Math/Box.h"

namespace ZELK {

// The culling tests of a view frustum against axis-aligned boxes. Corners 0 to 3 lie on the near
// plane and 4 to 7 on the far plane (corner i + 4 on the same edge as corner i); the planes come in
// the order near, far, left, right, top, bottom, inside on their non-negative side.
class Frustum : public CullVolume
{
public:
    enum Classification : int32_t
    {
        INSIDE = 1,
        OUTSIDE = 3,
        PARTIAL = 4
    };

    Frustum() = default;
    Frustum(const Vector3 (&corners)[8], const Plane (&planes)[6]);

    std::array<Vector3, 8> getCorners() const;
    // False as soon as one plane has the whole box outside it.
    bool isBoxVisible(const Box& box) const;
    Classification classifyBox(const Box& box) const;
    // The plane-side test; a box with its maximum below its minimum on an axis counts as visible.
    bool isVisible(const Box& box) const;
    // The exact separating-axis test.
    bool intersectsBox(const Box& box) const;

    std::array<Vector3, 5> getAxes() const;
    std::array<Vector3, 6> getEdgeDirections() const;
    // The least and greatest projection of the corners on the axis.
    std::pair<float, float> project(const Vector3& axis) const;

private:
    Vector3 corners_[8];
};

// An oriented box: a centre, half extents and three axes.
struct OBB
{
    Vector3 center, halfExtents, axisX, axisY, axisZ;

    // Bit 2 of the index picks the sign along x, bit 1 along y, bit 0 along z; any other index gives
    // (FLT_MAX, FLT_MAX, FLT_MAX).
    Vector3 getCorner(int index) const;
    std::array<Vector3, 8> getCorners() const;
    std::array<Vector3, 3> getAxes() const { return {axisX, axisY, axisZ}; }
};

} // namespace ZELK
