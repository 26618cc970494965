#include "Image/ImageCodec.h"

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Resource/DataStream.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ZELK {

namespace {

void FreeImageErrorHandler(FREE_IMAGE_FORMAT, const char* message)
{
    ZELK_LOG_ERROR("%s", message);
}

FREE_IMAGE_FORMAT toFreeImage(uint32_t format)
{
    switch (format) {
    case IF_BMP:
        return FIF_BMP;
    case IF_DDS:
        return FIF_DDS;
    case IF_JPG:
        return FIF_JPEG;
    case IF_PNG:
        return FIF_PNG;
    case IF_TGA:
        return FIF_TARGA;
    default:
        return FIF_UNKNOWN;
    }
}

const char* longName(uint32_t format)
{
    static const char* const names[] = {"IF_UNKNOWN", "IF_BMP", "IF_DDS", "IF_JPG",
                                        "IF_PNG",     "IF_PVR", "IF_TGA"};
    return format < 7 ? names[format] : names[0];
}

// Copies a FreeImage bitmap (bottom-up rows) into a tightly packed top-down block.
uint8_t* extract(FIBITMAP* bitmap, ImageDescription& desc)
{
    FIBITMAP* converted = nullptr;
    const unsigned bpp = FreeImage_GetBPP(bitmap);
    const FREE_IMAGE_COLOR_TYPE colour = FreeImage_GetColorType(bitmap);
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) {
        converted = FreeImage_ConvertTo32Bits(bitmap);
    } else if (bpp == 8 && colour == FIC_MINISBLACK) {
        desc.format = PF_R8_UNORM;
    } else if (bpp == 24) {
        desc.format = PF_BGR8_UNORM;
    } else if (bpp == 32) {
        desc.format = PF_BGRA8_UNORM;
    } else {
        converted = FreeImage_IsTransparent(bitmap) ? FreeImage_ConvertTo32Bits(bitmap)
                                                    : FreeImage_ConvertTo24Bits(bitmap);
    }
    FIBITMAP* source = converted ? converted : bitmap;
    if (converted)
        desc.format = FreeImage_GetBPP(converted) == 32 ? PF_BGRA8_UNORM : PF_BGR8_UNORM;
    desc.width = FreeImage_GetWidth(source);
    desc.height = FreeImage_GetHeight(source);
    desc.depth = 1;
    desc.mipmaps = 0;
    desc.flags = 0;
    const uint32_t rowBytes = desc.width * PixelUtil::getNumElemBytes(desc.format);
    desc.size = rowBytes * desc.height;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(desc.size ? desc.size : 1));
    for (uint32_t y = 0; y < desc.height; ++y)
        std::memcpy(pixels + size_t(y) * rowBytes, FreeImage_GetScanLine(source, desc.height - 1 - y),
                    rowBytes);
    if (converted)
        FreeImage_Unload(converted);
    return pixels;
}

} // namespace

uint32_t ImageCodec::formatForFileName(const std::string& name)
{
    switch (FreeImage_GetFIFFromFilename(name.c_str())) {
    case FIF_BMP:
        return IF_BMP;
    case FIF_JPEG:
        return IF_JPG;
    case FIF_PNG:
        return IF_PNG;
    case FIF_TARGA:
        return IF_TGA;
    default:
        return IF_UNKNOWN;
    }
}

uint8_t* ImageCodec::decode(const uint8_t* data, uint32_t size, const std::string& fileName,
                            ImageDescription& desc) const
{
    FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(data), size);
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromMemory(memory, 0);
    if (fif == FIF_UNKNOWN)
        fif = toFreeImage(mFormat);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(fif)) {
        FreeImage_CloseMemory(memory);
        ZELK_LOG_ERROR("Unknown or unsupported image format [%s].", longName(mFormat));
        return nullptr;
    }
    FIBITMAP* bitmap = FreeImage_LoadFromMemory(fif, memory, 0);
    FreeImage_CloseMemory(memory);
    if (!bitmap) {
        ZELK_LOG_ERROR("Error decoding image format. format:%s, file:%s", longName(mFormat),
                       fileName.c_str());
        return nullptr;
    }
    uint8_t* pixels = extract(bitmap, desc);
    FreeImage_Unload(bitmap);
    return pixels;
}

uint8_t* ImageCodec::decode(DataStream& stream, const std::string& fileName, ImageDescription& desc) const
{
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.size()));
    const uint64_t read = stream.read(bytes.data(), bytes.size());
    return decode(bytes.data(), static_cast<uint32_t>(read), fileName, desc);
}

bool ImageCodec::encode(const std::string& path, const uint8_t* pixels, const ImageDescription& desc,
                        int flip) const
{
    const FREE_IMAGE_FORMAT fif = toFreeImage(mFormat);
    if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif))
        return false;
    uint16_t format = desc.format;
    unsigned bpp;
    switch (format) {
    case PF_R8_UNORM:
        bpp = 8;
        break;
    case PF_RGB8_UNORM:
    case PF_BGR8_UNORM:
        bpp = 24;
        break;
    case PF_RGBA8_UNORM:
    case PF_BGRA8_UNORM:
        bpp = 32;
        break;
    default:
        ZELK_LOG_ERROR("Unknown or unsupported image format [%s].", PixelUtil::getFormatName(format));
        return false;
    }
    FIBITMAP* bitmap = bpp == 8 ? FreeImage_AllocateT(FIT_BITMAP, desc.width, desc.height, 8)
                                : FreeImage_Allocate(desc.width, desc.height, bpp);
    if (!bitmap)
        return false;
    const uint32_t bytesPerPixel = bpp / 8;
    const uint32_t rowBytes = desc.width * bytesPerPixel;
    const bool swapRB = format == PF_RGB8_UNORM || format == PF_RGBA8_UNORM;
    for (uint32_t y = 0; y < desc.height; ++y) {
        const uint32_t srcRow = flip == 1 ? desc.height - 1 - y : y;
        BYTE* line = FreeImage_GetScanLine(bitmap, desc.height - 1 - y);
        const uint8_t* src = pixels + size_t(srcRow) * rowBytes;
        for (uint32_t x = 0; x < desc.width; ++x) {
            const uint32_t srcX = flip == 2 ? desc.width - 1 - x : x;
            std::memcpy(line + x * bytesPerPixel, src + srcX * bytesPerPixel, bytesPerPixel);
            if (swapRB)
                std::swap(line[x * bytesPerPixel], line[x * bytesPerPixel + 2]);
        }
    }
    const bool ok = FreeImage_Save(fif, bitmap, path.c_str(), 0) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

ImageCodecRegistry::ImageCodecRegistry()
{
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(FreeImageErrorHandler);
    for (uint32_t format : {IF_DDS, IF_JPG, IF_PNG, IF_PVR, IF_TGA, IF_BMP}) {
        ImageCodec* codec = new ImageCodec(format);
        ImageCodec*& slot = mCodecs[codec->getFormat()];
        delete slot;
        slot = codec;
    }
}

ImageCodecRegistry::~ImageCodecRegistry()
{
    for (auto& c : mCodecs)
        delete c.second;
    mCodecs.clear();
    FreeImage_DeInitialise();
}

ImageCodec* ImageCodecRegistry::getCodec(uint32_t format) const
{
    auto it = mCodecs.find(format);
    return it == mCodecs.end() ? nullptr : it->second;
}

} // namespace ZELK
