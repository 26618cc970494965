#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Util/Singleton.h"

namespace ZELK {

class DataStream;

enum ImageFormat : uint32_t
{
    IF_UNKNOWN = 0,
    IF_BMP = 1,
    IF_DDS = 2,
    IF_JPG = 3,
    IF_PNG = 4,
    IF_PVR = 5,
    IF_TGA = 6
};

// What a decode yields besides the bytes.
struct ImageDescription
{
    uint32_t width = 0, height = 0, depth = 1;
    uint32_t size = 0;
    uint32_t mipmaps = 0;
    uint32_t flags = 0;
    uint16_t format = 0;
};

// Decodes and encodes one image format through FreeImage. Decoded 3- and 4-channel texels come in
// blue-green-red order.
class ImageCodec
{
public:
    explicit ImageCodec(uint32_t format) : mFormat(format) {}
    virtual ~ImageCodec() = default;
    virtual uint32_t getFormat() const { return mFormat; }

    // The codec's guess for a file name: IF_BMP, IF_JPG, IF_PNG or IF_TGA, else IF_UNKNOWN.
    static uint32_t formatForFileName(const std::string& name);

    // Decodes into a new malloc'ed block that the caller owns; null on failure.
    uint8_t* decode(const uint8_t* data, uint32_t size, const std::string& fileName,
                    ImageDescription& desc) const;
    uint8_t* decode(DataStream& stream, const std::string& fileName, ImageDescription& desc) const;
    // flip 1 reverses the rows, 2 mirrors the columns.
    bool encode(const std::string& path, const uint8_t* pixels, const ImageDescription& desc, int flip) const;

private:
    uint32_t mFormat;
};

// The codec of each image format, created once at start-up.
class ImageCodecRegistry : public Singleton<ImageCodecRegistry>
{
public:
    ImageCodecRegistry();
    ~ImageCodecRegistry() override;

    ImageCodec* getCodec(uint32_t format) const;

private:
    std::map<uint32_t, ImageCodec*> mCodecs;
};

} // namespace ZELK
