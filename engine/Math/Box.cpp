#include "Math/Box.h"

#include <algorithm>

#include <cfloat>

namespace ZELK {

Box::Box()
{
    reset();
}

Box::Box(const Vector3& min, const Vector3& max) : extent_(EXTENT_FINITE), minimum_(min), maximum_(max) {}

Box& Box::operator=(const Box& other)
{
    if (other.extent_ == EXTENT_NULL) {
        reset();
        return *this;
    }
    minimum_ = other.minimum_;
    maximum_ = other.maximum_;
    extent_ = other.extent_;
    return *this;
}

void Box::merge(const Box& other)
{
    if (other.isNull())
        return;
    if (isNull()) {
        *this = other;
        return;
    }
    minimum_ = Vector3(std::min(minimum_.x, other.minimum_.x), std::min(minimum_.y, other.minimum_.y),
                       std::min(minimum_.z, other.minimum_.z));
    maximum_ = Vector3(std::max(maximum_.x, other.maximum_.x), std::max(maximum_.y, other.maximum_.y),
                       std::max(maximum_.z, other.maximum_.z));
}

void Box::merge(const Vector3& point)
{
    merge(Box(point, point));
}

void Box::reset()
{
    minimum_ = Vector3(FLT_MAX, FLT_MAX, FLT_MAX);
    maximum_ = Vector3(FLT_MIN, FLT_MIN, FLT_MIN);
    extent_ = EXTENT_NULL;
}

Vector3 Box::getCorner(int index) const
{
    const Vector3& lo = minimum_;
    const Vector3& hi = maximum_;
    switch (index) {
    case 0:
        return {hi.x, hi.y, lo.z};
    case 1:
        return {hi.x, lo.y, hi.z};
    case 2:
        return {hi.x, lo.y, lo.z};
    case 3:
        return hi;
    case 4:
        return {lo.x, hi.y, lo.z};
    case 5:
        return {lo.x, lo.y, hi.z};
    case 6:
        return lo;
    case 7:
        return {lo.x, hi.y, hi.z};
    default:
        return Vector3::ZERO;
    }
}

bool Box::isInside(const CullVolume& volume) const
{
    for (const Plane& plane : volume.planes)
        for (int i = 0; i < 8; ++i)
            if (plane.getDistance(getCorner(i)) < 0.0f)
                return false;
    return true;
}

bool Box::isVisible(const CullVolume& volume) const
{
    for (const Plane& plane : volume.planes) {
        bool allOutside = true;
        for (int i = 0; i < 8 && allOutside; ++i)
            allOutside = plane.getDistance(getCorner(i)) < 0.0f;
        if (allOutside)
            return false;
    }
    return true;
}

} // namespace ZELK
