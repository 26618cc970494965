#pragma once

// Geometry of the engine GUI: unified dimensions (a scale of the parent's length plus pixels),
// their pairs and rectangles, and pixel rectangles.

#include <cstdint>

#include "Math/Vector2.h"

namespace ZELK {

// Half away from zero, then truncated to a 32-bit integer.
inline int32_t guiRound(float v)
{
    return int32_t(v > 0.0f ? v + 0.5f : v - 0.5f);
}

struct UDim
{
    float scale = 0.0f;
    float offset = 0.0f;

    UDim() = default;
    UDim(float s, float o) : scale(s), offset(o) {}
    // Pixels against a reference length: the scale part rounded, then the offset added.
    float asAbsolute(float base) const { return float(guiRound(base * scale)) + offset; }
    UDim operator+(const UDim& o) const { return {scale + o.scale, offset + o.offset}; }
    UDim operator-(const UDim& o) const { return {scale - o.scale, offset - o.offset}; }
    bool operator==(const UDim& o) const { return scale == o.scale && offset == o.offset; }
    bool operator!=(const UDim& o) const { return !(*this == o); }
};

struct UVector2
{
    UDim x, y;

    UVector2() = default;
    UVector2(UDim x_, UDim y_) : x(x_), y(y_) {}
    UVector2 operator+(const UVector2& o) const { return {x + o.x, y + o.y}; }
    UVector2 operator-(const UVector2& o) const { return {x - o.x, y - o.y}; }
    bool operator==(const UVector2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const UVector2& o) const { return !(*this == o); }
};

struct GUIRect;

struct URect
{
    UVector2 min, max;

    UVector2 size() const { return max - min; }
    // Pixels within an extent of that size.
    GUIRect ToPixelRect(const Vector2& size) const;
};

// Pixel rectangle; a zero width or height makes it empty.
struct GUIRect
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    GUIRect() = default;
    GUIRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool empty() const { return width() == 0.0f || height() == 0.0f; }
    bool contains(float x, float y) const { return left <= x && x < right && top <= y && y < bottom; }
    bool operator==(const GUIRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const GUIRect& o) const { return !(*this == o); }
    // Zero when either is empty or they do not overlap.
    GUIRect intersect(const GUIRect& o) const
    {
        if (empty() || o.empty())
            return {};
        GUIRect r(left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
                  bottom < o.bottom ? bottom : o.bottom);
        if (r.left > r.right || r.top > r.bottom)
            return {};
        return r;
    }
};

inline GUIRect URect::ToPixelRect(const Vector2& size) const
{
    return {min.x.asAbsolute(size.x), min.y.asAbsolute(size.y), max.x.asAbsolute(size.x),
            max.y.asAbsolute(size.y)};
}

} // namespace ZELK
