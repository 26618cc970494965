#include "Math/Color.h"

namespace ZELK {

namespace {

uint32_t toByte(float v)
{
    if (v >= 1.0f)
        return 255;
    if (!(v > 0.0f)) // not a number included
        return 0;
    return static_cast<uint32_t>(double(v) * 255.0 + 0.5);
}

} // namespace

uint32_t Color::getABGR() const
{
    return toByte(a) << 24 | toByte(b) << 16 | toByte(g) << 8 | toByte(r);
}

} // namespace ZELK
