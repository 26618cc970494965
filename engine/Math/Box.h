#pragma once

// Axis-aligned box and the culling interface it implements.

#include "Math/Plane.h"
#include "Math/Vector3.h"

#include <cstdint>

namespace ZELK {

// The six bounding planes of a culling volume (a view frustum, for example); inside is the
// non-negative side of every plane.
struct CullVolume
{
    Plane planes[6];

    const Plane& getPlane(int index) const { return planes[index]; }
};

class Cullable
{
public:
    virtual ~Cullable() = default;
    // False only when the object lies wholly outside one of the volume's planes.
    virtual bool isVisible(const CullVolume& volume) const = 0;
    // True when the object lies wholly inside every plane of the volume.
    virtual bool isInside(const CullVolume& volume) const = 0;
};

class Box : public Cullable
{
public:
    enum Extent : int32_t
    {
        EXTENT_NULL = 0,
        EXTENT_FINITE = 1,
    };

    // A null box.
    Box();
    Box(const Vector3& min, const Vector3& max);
    Box(const Box& other) = default;
    // Copying a null box resets this one.
    Box& operator=(const Box& other);

    // Grows to hold the other box; a null box takes a copy of it, a null other changes nothing.
    void merge(const Box& other);
    // Grows to hold the point; a null box becomes that point.
    void merge(const Vector3& point);

    // Back to null. The corners then hold placeholder values: go by the extent, not by them.
    void reset();

    int32_t getExtent() const { return extent_; }
    bool isNull() const { return extent_ == EXTENT_NULL; }
    const Vector3& getMinimum() const { return minimum_; }
    const Vector3& getMaximum() const { return maximum_; }

    // Corner 3 is the maximum and corner 6 the minimum; any index beyond 0..7 gives the zero vector.
    Vector3 getCorner(int index) const;

    bool isVisible(const CullVolume& volume) const override;
    bool isInside(const CullVolume& volume) const override;

private:
    int32_t extent_ = EXTENT_NULL;
    Vector3 minimum_;
    Vector3 maximum_;
};

} // namespace ZELK
