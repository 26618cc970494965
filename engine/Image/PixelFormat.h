#pragma once

#include <cstddef>
#include <cstdint>

namespace ZELK {

// Texel layouts. The value is the row of the description table, so the order is fixed.
enum PixelFormat : uint16_t
{
    PF_UNKNOWN = 0,
    PF_R8_UNORM,
    PF_R8_SNORM,
    PF_R8_UINT,
    PF_R8_SINT,
    PF_A8_UNORM,
    PF_RG8_UNORM,
    PF_RG8_SNORM,
    PF_RG8_UINT,
    PF_RG8_SINT,
    PF_RGB8_UNORM,
    PF_RGB8_SNORM,
    PF_RGB8_UINT,
    PF_RGB8_SINT,
    PF_BGR8_UNORM,
    PF_RGBA8_UNORM,
    PF_RGBA8_SNORM,
    PF_RGBA8_UINT,
    PF_RGBA8_SINT,
    PF_BGRA8_UNORM,
    PF_R16_UNORM,
    PF_R16_SNORM,
    PF_R16_UINT,
    PF_R16_SINT,
    PF_R16_FLOAT,
    PF_RG16_UNORM,
    PF_RG16_SNORM,
    PF_RG16_UINT,
    PF_RG16_SINT,
    PF_RG16_FLOAT,
    PF_RGB16_UNORM,
    PF_RGB16_SNORM,
    PF_RGB16_UINT,
    PF_RGB16_SINT,
    PF_RGB16_FLOAT,
    PF_RGBA16_UNORM,
    PF_RGBA16_SNORM,
    PF_RGBA16_UINT,
    PF_RGBA16_SINT,
    PF_RGBA16_FLOAT,
    PF_R32_UNORM,
    PF_R32_SNORM,
    PF_R32_UINT,
    PF_R32_SINT,
    PF_R32_FLOAT,
    PF_RG32_UNORM,
    PF_RG32_SNORM,
    PF_RG32_UINT,
    PF_RG32_SINT,
    PF_RG32_FLOAT,
    PF_RGB32_UNORM,
    PF_RGB32_SNORM,
    PF_RGB32_UINT,
    PF_RGB32_SINT,
    PF_RGB32_FLOAT,
    PF_RGBA32_UNORM,
    PF_RGBA32_SNORM,
    PF_RGBA32_UINT,
    PF_RGBA32_SINT,
    PF_RGBA32_FLOAT,
    PF_RGBA4_UNORM,
    PF_RGBA5_5_5_1_UNORM,
    PF_D16_UNORM,
    PF_D24_UNORM,
    PF_D24_UNORM_S8_UINT,
    PF_D32_FLOAT,
    PF_D16_UNORM_OES,
    PF_BC1_UNORM,
    PF_BC1_UNORM_SRGB,
    PF_BC2_UNORM,
    PF_BC2_UNORM_SRGB,
    PF_BC3_UNORM,
    PF_BC3_UNORM_SRGB,
    PF_BC4_UNORM,
    PF_BC4_UNORM_SRGB,
    PF_BC5_UNORM,
    PF_BC5_UNORM_SRGB,
    PF_COUNT
};

enum PixelFormatFlags : uint32_t
{
    PFF_NORMALIZED = 0x01,
    PFF_HASALPHA = 0x02,
    PFF_COMPRESSED = 0x04,
    PFF_FLOAT = 0x08,
    PFF_DEPTH = 0x10,
    PFF_PACKED = 0x20,
    PFF_LUMINANCE = 0x40,
    PFF_STENCIL = 0x80,
};

// Channel codes of a description slot.
enum PixelComponent : uint32_t
{
    PCOMP_NONE,
    PCOMP_RED,
    PCOMP_GREEN,
    PCOMP_BLUE,
    PCOMP_ALPHA,
    PCOMP_DEPTH,
    PCOMP_STENCIL,
    PCOMP_BLOCK
};

// Data type codes of a description slot (6 is unused).
enum PixelComponentType : uint32_t
{
    PCT_NONE = 0,
    PCT_UNORM = 1,
    PCT_SNORM = 2,
    PCT_SINT = 3,
    PCT_UINT = 4,
    PCT_FLOAT = 5,
    PCT_UNORM_SRGB = 7
};

struct PixelFormatDescription
{
    const char* name;
    uint32_t flags;
    uint8_t componentCount;
    uint32_t components[4];
    uint32_t componentTypes[4];
    uint8_t bits[4];
    uint32_t masks[4];
    uint8_t shifts[4];
};

// The 77 formats plus one empty slot.
extern const PixelFormatDescription PixelFormatDescriptions[PF_COUNT + 1];

// A block of texels: right, bottom and back are exclusive; pitches are in texels.
struct PixelBox
{
    uint32_t left = 0, top = 0, right = 1, bottom = 1, front = 0, back = 1;
    void* data = nullptr;
    uint16_t format = PF_UNKNOWN;
    uint32_t rowPitch = 1;
    uint32_t slicePitch = 1;

    PixelBox() = default;
    PixelBox(uint32_t width, uint32_t height, uint32_t depth, uint16_t pixelFormat, void* pixels = nullptr)
        : right(width), bottom(height), back(depth), data(pixels), format(pixelFormat), rowPitch(width),
          slicePitch(width * height)
    {
    }

    uint32_t getWidth() const { return right - left; }
    uint32_t getHeight() const { return bottom - top; }
    uint32_t getDepth() const { return back - front; }
    bool isConsecutive() const { return rowPitch == getWidth() && slicePitch == getWidth() * getHeight(); }
    uint32_t getRowSkip() const { return rowPitch - getWidth(); }
    uint32_t getSliceSkip() const { return slicePitch - getHeight() * rowPitch; }
    uint32_t getConsecutiveSize() const;
};

// Stateless queries and conversions over the description table.
class PixelUtil
{
public:
    static const PixelFormatDescription& getDescription(uint16_t format);
    static uint32_t getNumElemBits(uint16_t format);
    static uint32_t getNumElemBytes(uint16_t format);
    static uint32_t getComponentCount(uint16_t format);
    static const char* getFormatName(uint16_t format);
    static bool hasAlpha(uint16_t format) { return (getDescription(format).flags & PFF_HASALPHA) != 0; }
    static bool isCompressed(uint16_t format) { return (getDescription(format).flags & PFF_COMPRESSED) != 0; }
    static bool isDepth(uint16_t format) { return (getDescription(format).flags & PFF_DEPTH) != 0; }
    static bool isNormalized(uint16_t format) { return (getDescription(format).flags & PFF_NORMALIZED) != 0; }
    static bool hasStencil(uint16_t format) { return (getDescription(format).flags & PFF_STENCIL) != 0; }

    // In 64 bits: a large image (or a 3D one) passes 4 GiB long before its dimensions do.
    static uint64_t getMemorySize(uint32_t width, uint32_t height, uint32_t depth, uint16_t format);
    // The size of mip level `level`, as the engine accounts it: the level-0 size shifted right.
    static uint32_t getLevelSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t level,
                                 uint16_t format);
    // The accounted size of a chain of `levels` mips: level k counts as level 0 shifted by k(k+1)/2.
    static uint32_t getTotalSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                 uint16_t format);

    static void PackColor(float r, float g, float b, float a, uint16_t format, void* dest);
    static void PackColor(const float colour[4], uint16_t format, void* dest)
    {
        PackColor(colour[0], colour[1], colour[2], colour[3], format, dest);
    }
    static void UnpackColor(float* r, float* g, float* b, float* a, uint16_t format, const void* src);
    static void UnpackColor(float colour[4], uint16_t format, const void* src)
    {
        UnpackColor(&colour[0], &colour[1], &colour[2], &colour[3], format, src);
    }

    static void BulkPixelConversion(const PixelBox& src, const PixelBox& dst);
    static void BulkPixelConversion(const void* src, uint16_t srcFormat, void* dst, uint16_t dstFormat,
                                    uint32_t count);

    static uint16_t floatToHalf(float value);
    static float halfToFloat(uint16_t half);

private:
    static bool convertDirect(const PixelBox& src, const PixelBox& dst);
};

} // namespace ZELK
