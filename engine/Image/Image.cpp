#include "Image/Image.h"

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZELK {

namespace {

uint32_t levelDim(uint32_t v, uint32_t level)
{
    return std::max<uint32_t>(v >> level, 1);
}

bool isByteFormat(uint16_t f)
{
    return (f >= PF_R8_UNORM && f <= PF_R8_SINT) || (f >= PF_RGB8_UNORM && f <= PF_BGRA8_UNORM);
}

uint8_t* texel(const PixelBox& box, uint32_t x, uint32_t y, uint32_t z, uint32_t bytes)
{
    return static_cast<uint8_t*>(box.data) +
           (size_t(box.front + z) * box.slicePitch + size_t(box.top + y) * box.rowPitch + box.left + x) *
               bytes;
}

struct Axis
{
    uint64_t step;
    uint64_t start;
    Axis(uint32_t srcExtent, uint32_t dstExtent)
        : step((uint64_t(srcExtent) << 48) / std::max<uint32_t>(dstExtent, 1)), start(step / 2 - 1)
    {
    }
};

bool scaleNearest(const PixelBox& src, const PixelBox& dst)
{
    const uint32_t bytes = PixelUtil::getNumElemBytes(src.format);
    switch (bytes) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 12:
    case 16:
        break;
    default:
        return false;
    }
    const Axis ax(src.getWidth(), dst.getWidth()), ay(src.getHeight(), dst.getHeight()),
        az(src.getDepth(), dst.getDepth());
    uint64_t pz = az.start;
    for (uint32_t z = 0; z < dst.getDepth(); ++z, pz += az.step) {
        uint64_t py = ay.start;
        for (uint32_t y = 0; y < dst.getHeight(); ++y, py += ay.step) {
            uint64_t px = ax.start;
            for (uint32_t x = 0; x < dst.getWidth(); ++x, px += ax.step)
                std::memcpy(texel(dst, x, y, z, bytes),
                            texel(src, uint32_t(px >> 48), uint32_t(py >> 48), uint32_t(pz >> 48), bytes),
                            bytes);
        }
    }
    return true;
}

bool scaleByteBilinear(const PixelBox& src, const PixelBox& dst)
{
    const uint32_t bytes = PixelUtil::getNumElemBytes(src.format);
    if (bytes < 1 || bytes > 4)
        return false;
    const Axis ax(src.getWidth(), dst.getWidth()), ay(src.getHeight(), dst.getHeight());
    auto coord = [](uint64_t pos, uint32_t extent, uint32_t& i0, uint32_t& i1, uint32_t& f) {
        const uint64_t p16 = pos >> 32;
        const uint64_t u = p16 < 32784 ? 0 : p16 / 16 - 2048;
        i0 = uint32_t(std::min<uint64_t>(u >> 12, extent - 1));
        i1 = std::min(i0 + 1, extent - 1);
        f = uint32_t(u & 0xFFF);
    };
    uint64_t py = ay.start;
    for (uint32_t y = 0; y < dst.getHeight(); ++y, py += ay.step) {
        uint32_t y0, y1, fy;
        coord(py, src.getHeight(), y0, y1, fy);
        uint64_t px = ax.start;
        for (uint32_t x = 0; x < dst.getWidth(); ++x, px += ax.step) {
            uint32_t x0, x1, fx;
            coord(px, src.getWidth(), x0, x1, fx);
            const uint8_t* p00 = texel(src, x0, y0, 0, bytes);
            const uint8_t* p10 = texel(src, x1, y0, 0, bytes);
            const uint8_t* p01 = texel(src, x0, y1, 0, bytes);
            const uint8_t* p11 = texel(src, x1, y1, 0, bytes);
            uint8_t* out = texel(dst, x, y, 0, bytes);
            const uint64_t w00 = uint64_t(4096 - fx) * (4096 - fy), w10 = uint64_t(fx) * (4096 - fy),
                           w01 = uint64_t(4096 - fx) * fy, w11 = uint64_t(fx) * fy;
            for (uint32_t c = 0; c < bytes; ++c)
                out[c] =
                    uint8_t((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11 + 0x800000) >> 24);
        }
    }
    return true;
}

// Trilinear over unpacked floating-point colours; packs into the destination's format.
bool scaleGeneric(const PixelBox& src, const PixelBox& dst)
{
    const uint32_t sb = PixelUtil::getNumElemBytes(src.format), db = PixelUtil::getNumElemBytes(dst.format);
    if (sb == 0 || db == 0)
        return false;
    const Axis ax(src.getWidth(), dst.getWidth()), ay(src.getHeight(), dst.getHeight()),
        az(src.getDepth(), dst.getDepth());
    auto coord = [](uint64_t pos, uint32_t extent, uint32_t& i0, uint32_t& i1, float& f) {
        const uint64_t p16 = pos >> 32;
        const uint64_t u = p16 < 32769 ? 0 : p16 - 32768;
        i0 = uint32_t(std::min<uint64_t>(u >> 16, extent - 1));
        i1 = std::min(i0 + 1, extent - 1);
        f = float(u & 0xFFFF) / 65536.0f;
    };
    uint64_t pz = az.start;
    for (uint32_t z = 0; z < dst.getDepth(); ++z, pz += az.step) {
        uint32_t z0, z1;
        float fz;
        coord(pz, src.getDepth(), z0, z1, fz);
        uint64_t py = ay.start;
        for (uint32_t y = 0; y < dst.getHeight(); ++y, py += ay.step) {
            uint32_t y0, y1;
            float fy;
            coord(py, src.getHeight(), y0, y1, fy);
            uint64_t px = ax.start;
            for (uint32_t x = 0; x < dst.getWidth(); ++x, px += ax.step) {
                uint32_t x0, x1;
                float fx;
                coord(px, src.getWidth(), x0, x1, fx);
                float acc[4] = {0, 0, 0, 0};
                for (int corner = 0; corner < 8; ++corner) {
                    const float w = ((corner & 1) ? fx : 1 - fx) * ((corner & 2) ? fy : 1 - fy) *
                                    ((corner & 4) ? fz : 1 - fz);
                    float c[4] = {0, 0, 0, 1};
                    PixelUtil::UnpackColor(c, src.format,
                                           texel(src, (corner & 1) ? x1 : x0, (corner & 2) ? y1 : y0,
                                                 (corner & 4) ? z1 : z0, sb));
                    for (int i = 0; i < 4; ++i)
                        acc[i] += c[i] * w;
                }
                PixelUtil::PackColor(acc, dst.format, texel(dst, x, y, z, db));
            }
        }
    }
    return true;
}

} // namespace

Image::Image(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t depth, uint16_t format,
             uint32_t faces, uint32_t mipmaps)
    : mFormat(format), mWidth(width), mHeight(height), mDepth(depth), mMipmaps(mipmaps)
{
    if (faces != 1 && faces != 6)
        ZELK_EXCEPT("Number of faces currently must be 6 or 1.");
    if (PixelUtil::isCompressed(format))
        mFlags |= IF_COMPRESSED;
    if (depth != 1)
        mFlags |= IF_3D;
    if (faces == 6)
        mFlags |= IF_CUBEMAP;
    mBytesPerPixel = PixelUtil::getNumElemBytes(format);
    const uint32_t levels = std::max<uint32_t>(mipmaps, 1);
    for (uint32_t level = 0; level < levels; ++level)
        mSize += faces * PixelUtil::getMemorySize(levelDim(width, level), levelDim(height, level),
                                                  levelDim(depth, level), format);
    mPixels = static_cast<uint8_t*>(std::malloc(mSize ? mSize : 1));
    if (pixels)
        std::memcpy(mPixels, pixels, mSize);
    else
        std::memset(mPixels, 0, mSize);
}

Image::~Image()
{
    std::free(mPixels);
}

uint32_t Image::release()
{
    std::free(mPixels);
    mPixels = nullptr;
    mFormat = PF_UNKNOWN;
    mWidth = mHeight = mDepth = mMipmaps = mFlags = mBytesPerPixel = mSize = 0;
    return 0;
}

const char* Image::getLongFormatName(uint32_t f)
{
    static const char* const names[] = {"IF_UNKNOWN", "IF_BMP", "IF_DDS", "IF_JPG",
                                        "IF_PNG",     "IF_PVR", "IF_TGA"};
    return f < 7 ? names[f] : names[0];
}

const char* Image::getShortFormatName(uint32_t f)
{
    static const char* const names[] = {"UNKNOWN", "BMP", "DDS", "JPG", "PNG", "UNKNOWN", "TGA"};
    return f < 7 ? names[f] : names[0];
}

uint32_t Image::getImageFormatByExt(const std::string& name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return IF_UNKNOWN;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (ext == "BMP")
        return IF_BMP;
    if (ext == "DDS")
        return IF_DDS;
    if (ext == "JPG" || ext == "JPEG" || ext == "JPE")
        return IF_JPG;
    if (ext == "PNG")
        return IF_PNG;
    if (ext == "TGA")
        return IF_TGA;
    return IF_UNKNOWN;
}

uint32_t Image::getImageFormat(const std::string& name, const std::string& resolvedName)
{
    uint32_t format = ImageCodec::formatForFileName(resolvedName.empty() ? name : resolvedName);
    if (format == IF_UNKNOWN)
        format = getImageFormatByExt(name);
    return format;
}

Image* Image::fromDecoded(uint8_t* pixels, const ImageDescription& desc)
{
    Image* image = new Image();
    image->mFormat = desc.format;
    image->mWidth = desc.width;
    image->mHeight = desc.height;
    image->mDepth = desc.depth;
    image->mMipmaps = desc.mipmaps;
    image->mFlags = desc.flags;
    image->mSize = desc.size;
    image->mBytesPerPixel = PixelUtil::getNumElemBytes(desc.format);
    image->mPixels = pixels;
    return image;
}

Image* Image::CreateFromMemory(const uint8_t* data, uint32_t size, uint32_t imageFormat)
{
    ImageCodecRegistry* registry = ImageCodecRegistry::Instance();
    ImageCodec* codec = registry ? registry->getCodec(imageFormat) : nullptr;
    if (!codec) {
        ZELK_LOG_ERROR("Unable to load image from memory: Image format [%s] is unknown...",
                       getLongFormatName(imageFormat));
        return nullptr;
    }
    ImageDescription desc;
    uint8_t* pixels = codec->decode(data, size, "", desc);
    return pixels ? fromDecoded(pixels, desc) : nullptr;
}

Image* Image::loadFromDataStream(DataStream* stream, const std::string& name)
{
    const std::string streamName = stream->getName().c_str();
    uint32_t format = ImageCodec::formatForFileName(streamName.empty() ? name : streamName);
    if (format == IF_UNKNOWN)
        format = getImageFormatByExt(name);
    ImageCodecRegistry* registry = ImageCodecRegistry::Instance();
    ImageCodec* codec = registry ? registry->getCodec(format) : nullptr;
    if (!codec) {
        ZELK_LOG_ERROR("Unable to load image from stream: Image format [%s] is unknown...",
                       getLongFormatName(format));
        delete stream;
        return nullptr;
    }
    ImageDescription desc;
    uint8_t* pixels = codec->decode(*stream, name, desc);
    delete stream;
    return pixels ? fromDecoded(pixels, desc) : nullptr;
}

Image* Image::loadImageFile(const std::string& name)
{
    FileResourceManager* frm = FileResourceManager::Instance();
    DataStream* stream = frm ? frm->openResource(name.c_str()) : nullptr;
    return stream ? loadFromDataStream(stream, name) : nullptr;
}

bool Image::saveToFile(const std::string& path, uint32_t imageFormat, int flip) const
{
    if (!mPixels) {
        ZELK_LOG_ERROR("No image data loaded.");
        return false;
    }
    if (imageFormat == IF_UNKNOWN)
        imageFormat = getImageFormatByExt(path);
    if (imageFormat == IF_UNKNOWN) {
        ZELK_LOG_ERROR("Unknown image format.");
        return false;
    }
    ImageCodecRegistry* registry = ImageCodecRegistry::Instance();
    ImageCodec* codec = registry ? registry->getCodec(imageFormat) : nullptr;
    if (!codec) {
        ZELK_LOG_ERROR("Not found the image format [%s] codec.", getShortFormatName(imageFormat));
        return false;
    }
    ImageDescription desc;
    desc.width = mWidth;
    desc.height = mHeight;
    desc.depth = mDepth;
    desc.size = mSize;
    desc.format = mFormat;
    return codec->encode(path, mPixels, desc, flip);
}

PixelBox Image::getPixelBox(uint32_t face, uint32_t mipmap) const
{
    if (mipmap > mMipmaps)
        ZELK_LOG_ERROR("Mipmap index out of range");
    if (face >= getNumFaces())
        ZELK_LOG_ERROR("Face index out of range");
    const uint32_t levels = std::max<uint32_t>(mMipmaps, 1);
    uint32_t faceSize = 0, offset = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t s = PixelUtil::getMemorySize(levelDim(mWidth, level), levelDim(mHeight, level),
                                                    levelDim(mDepth, level), mFormat);
        if (level < mipmap)
            offset += s;
        faceSize += s;
    }
    return PixelBox(levelDim(mWidth, mipmap), levelDim(mHeight, mipmap), levelDim(mDepth, mipmap), mFormat,
                    mPixels + size_t(face) * faceSize + offset);
}

void Image::getColourAt(float colour[4], uint32_t x, uint32_t y, uint32_t z) const
{
    PixelUtil::UnpackColor(
        colour, mFormat, mPixels + (size_t(x) + (size_t(y) + size_t(z) * mHeight) * mWidth) * mBytesPerPixel);
}

bool Image::resize(uint32_t width, uint32_t height, uint32_t filter)
{
    const PixelBox src(mWidth, mHeight, mDepth, mFormat, mPixels);
    uint8_t* old = mPixels;
    mWidth = width;
    mHeight = height;
    mSize = PixelUtil::getMemorySize(width, height, mDepth, mFormat);
    mPixels = static_cast<uint8_t*>(std::malloc(mSize ? mSize : 1));
    mMipmaps = 0;
    const bool ok = scale(src, PixelBox(width, height, mDepth, mFormat, mPixels), filter);
    std::free(old);
    return ok;
}

bool Image::scale(const PixelBox& src, const PixelBox& dst, uint32_t filter)
{
    const bool byteFormat = isByteFormat(src.format);
    const bool nearest = filter == FILTER_NEAREST;
    if ((byteFormat || nearest) && dst.format != src.format) {
        // Resample in the source format, then convert.
        std::vector<uint8_t> temp(
            PixelUtil::getMemorySize(dst.getWidth(), dst.getHeight(), dst.getDepth(), src.format));
        const PixelBox tempBox(dst.getWidth(), dst.getHeight(), dst.getDepth(), src.format, temp.data());
        if (!scale(src, tempBox, filter))
            return false;
        PixelUtil::BulkPixelConversion(tempBox, dst);
        return true;
    }
    if (nearest)
        return scaleNearest(src, dst);
    if (byteFormat && src.getDepth() == 1 && dst.getDepth() == 1)
        return scaleByteBilinear(src, dst);
    return scaleGeneric(src, dst);
}

Image* Image::createCropScaledCopy(uint32_t width, uint32_t height) const
{
    if (mWidth < width || mHeight < height || width == 0 || height == 0)
        return nullptr;
    const uint32_t wPrime = uint32_t(uint64_t(mHeight) * width / height);
    uint32_t cropW, cropH;
    if (wPrime <= mWidth) {
        cropW = wPrime;
        cropH = mHeight;
    } else {
        cropW = mWidth;
        cropH = uint32_t(uint64_t(mHeight) * mWidth / wPrime);
    }
    const uint32_t left = (mWidth - cropW) / 2, top = (mHeight - cropH) / 2;
    Image* crop = new Image(nullptr, cropW, cropH, 1, mFormat, 1, 0);
    if (mPixels && mBytesPerPixel) {
        const size_t rowBytes = size_t(cropW) * mBytesPerPixel;
        for (uint32_t y = 0; y < cropH; ++y)
            std::memcpy(crop->mPixels + y * rowBytes,
                        mPixels + ((size_t(top) + y) * mWidth + left) * mBytesPerPixel, rowBytes);
    }
    crop->resize(width, height, FILTER_BILINEAR);
    return crop;
}

} // namespace ZELK
