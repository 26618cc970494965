#pragma once

#include <cstdint>

namespace ZELK {

// A colour of four float channels, nominally 0..1 each.
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    Color() = default;
    Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // Clamped 8-bit channels (not a number gives 0) packed so that the bytes in memory are r, g, b, a.
    uint32_t getABGR() const;
};

} // namespace ZELK
