#pragma once

#include <cstdint>

namespace ZELK {

// A rectangle of the render surface in pixels, top-left origin.
class Viewport
{
public:
    Viewport(uint32_t left, uint32_t top, uint32_t width, uint32_t height)
        : mLeft(left), mTop(top), mWidth(width), mHeight(height)
    {
    }

    void setDimensions(uint32_t left, uint32_t top, uint32_t width, uint32_t height)
    {
        mLeft = left;
        mTop = top;
        mWidth = width;
        mHeight = height;
    }

    uint32_t getLeft() const { return mLeft; }
    uint32_t getTop() const { return mTop; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }

private:
    uint32_t mLeft, mTop, mWidth, mHeight;
};

} // namespace ZELK
