#pragma once

#include <cstdint>

namespace ZELK {

// The vertex of effect quads: position, packed colour (bytes r, g, b, a in memory), texture
// coordinates.
struct EffectVertexFmt
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Colour to byte: 255 at 1 or more, the integer part of c * 255 + 0.5 between, 0 below.
inline uint8_t effectColorByte(float c)
{
    if (c >= 1.0f)
        return 255;
    if (!(c > 0.0f))
        return 0;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

inline uint32_t packEffectColor(const float* rgba)
{
    return uint32_t(effectColorByte(rgba[0])) | uint32_t(effectColorByte(rgba[1])) << 8 |
           uint32_t(effectColorByte(rgba[2])) << 16 | uint32_t(effectColorByte(rgba[3])) << 24;
}

} // namespace ZELK
