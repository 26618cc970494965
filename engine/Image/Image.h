#pragma once

#include <cstdint>
#include <string>

#include "Image/ImageCodec.h"
#include "Image/PixelFormat.h"

namespace ZELK {

class DataStream;

// A decoded picture in system memory: faces one after the other, each with level 0 first, then
// each smaller level.
class Image
{
public:
    enum Flags : uint32_t
    {
        IF_COMPRESSED = 0x1,
        IF_CUBEMAP = 0x2,
        IF_3D = 0x4
    };
    enum Filter : uint32_t
    {
        FILTER_NEAREST = 0,
        FILTER_LINEAR = 1,
        FILTER_BILINEAR = 2
    };

    // Copies `pixels` when given, else zero-fills. Raises when faces is neither 1 nor 6.
    Image(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t depth, uint16_t format,
          uint32_t faces, uint32_t mipmaps);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    static Image* CreateFromMemory(const uint8_t* data, uint32_t size, uint32_t imageFormat);
    // Takes ownership of the stream and destroys it.
    static Image* loadFromDataStream(DataStream* stream, const std::string& name);
    static Image* loadImageFile(const std::string& name);

    static uint32_t getImageFormatByExt(const std::string& name);
    static uint32_t getImageFormat(const std::string& name, const std::string& resolvedName);
    static const char* getLongFormatName(uint32_t imageFormat);
    static const char* getShortFormatName(uint32_t imageFormat);

    virtual bool saveToFile(const std::string& path, uint32_t imageFormat, int flip) const;
    virtual uint32_t release();
    virtual bool hasFlag(uint32_t flag) const { return (mFlags & flag) != 0; }
    virtual uint16_t getFormat() const { return mFormat; }
    virtual uint32_t getWidth() const { return mWidth; }
    virtual uint32_t getHeight() const { return mHeight; }
    virtual uint32_t getDepth() const { return mDepth; }
    virtual uint32_t getBytesPerPixel() const { return mBytesPerPixel; }
    virtual uint32_t getNumMipmaps() const { return mMipmaps; }
    virtual uint32_t getNumFaces() const { return hasFlag(IF_CUBEMAP) ? 6 : 1; }
    virtual bool hasAlpha() const { return PixelUtil::hasAlpha(mFormat); }
    virtual uint32_t getBitsPerPixel() const { return PixelUtil::getNumElemBits(mFormat); }
    virtual PixelBox getPixelBox(uint32_t face, uint32_t mipmap) const;
    virtual uint8_t* getData() const { return mPixels; }
    virtual void getColourAt(float colour[4], uint32_t x, uint32_t y, uint32_t z) const;
    virtual bool resize(uint32_t width, uint32_t height, uint32_t filter);

    uint32_t getSize() const { return mSize; }
    // The largest centred crop with the target's aspect ratio, scaled to the target; null when the
    // image is smaller than the target.
    Image* createCropScaledCopy(uint32_t width, uint32_t height) const;

    static bool scale(const PixelBox& src, const PixelBox& dst, uint32_t filter);

private:
    Image() = default;
    static Image* fromDecoded(uint8_t* pixels, const ImageDescription& desc);

    uint16_t mFormat = PF_UNKNOWN;
    uint32_t mWidth = 0, mHeight = 0, mDepth = 1;
    uint32_t mMipmaps = 0;
    uint32_t mFlags = 0;
    uint32_t mBytesPerPixel = 0;
    uint32_t mSize = 0;
    uint8_t* mPixels = nullptr;
};

} // namespace ZELK
