#include "GLES2Render/GLES2PixelFormat.h"

#include "GLES2Render/GLES2Api.h"
#include "Image/PixelFormat.h"

namespace ZELK {

namespace {
struct Triple
{
    GLenum internalFormat, format;
};

Triple tripleOf(uint16_t f)
{
    switch (f) {
    case PF_R8_UNORM:
    case PF_R8_SNORM:
    case PF_R8_UINT:
    case PF_R8_SINT:
        return {GL_LUMINANCE, GL_LUMINANCE};
    case PF_A8_UNORM:
        return {GL_ALPHA, GL_ALPHA};
    case PF_RG8_UNORM:
    case PF_RG8_SNORM:
    case PF_RG8_UINT:
    case PF_RG8_SINT:
    case PF_RG16_FLOAT:
    case PF_RG32_FLOAT:
        return {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA};
    case PF_RGB8_UNORM:
    case PF_RGB8_SNORM:
    case PF_RGB8_UINT:
    case PF_RGB8_SINT:
    case PF_BGR8_UNORM:
        return {GL_RGB, GL_RGB};
    case PF_RGBA8_UNORM:
    case PF_RGBA8_SNORM:
    case PF_RGBA8_UINT:
    case PF_RGBA8_SINT:
    case PF_RGBA4_UNORM:
    case PF_RGBA5_5_5_1_UNORM:
        return {GL_RGBA, GL_RGBA};
    case PF_BGRA8_UNORM:
        // Desktop OpenGL takes blue-green-red data as a format only, never as an internal format.
        return {GL_RGBA, GL_BGRA};
    case PF_R16_FLOAT:
        return {GL_R16F, GL_RED};
    case PF_RGB16_UNORM:
    case PF_RGB16_FLOAT:
        return {GL_RGB16F, GL_RGB};
    case PF_RGBA16_FLOAT:
        return {GL_RGBA16F, GL_RGBA};
    case PF_R32_FLOAT:
        return {GL_R32F, GL_RED};
    case PF_RGB32_FLOAT:
        return {GL_RGB32F, GL_RGB};
    case PF_RGBA32_FLOAT:
        return {GL_RGBA32F, GL_RGBA};
    case PF_D16_UNORM:
        return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT};
    case PF_D24_UNORM:
        return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT};
    case PF_D24_UNORM_S8_UINT:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL};
    case PF_D32_FLOAT:
        return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT};
    case PF_D16_UNORM_OES:
        return {GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT};
    default:
        return {GL_BYTE, GL_BYTE};
    }
}
} // namespace

uint32_t GLES2PixelUtil::getGLInternalFormat(uint16_t format)
{
    return tripleOf(format).internalFormat;
}

uint32_t GLES2PixelUtil::getGLOriginFormat(uint16_t format)
{
    return tripleOf(format).format;
}

uint32_t GLES2PixelUtil::getGLOriginDataType(uint16_t f)
{
    switch (f) {
    case PF_RGBA4_UNORM:
        return GL_UNSIGNED_SHORT_4_4_4_4;
    case PF_RGBA5_5_5_1_UNORM:
        return GL_UNSIGNED_SHORT_5_5_5_1;
    case PF_D16_UNORM:
    case PF_D16_UNORM_OES:
        return GL_UNSIGNED_SHORT;
    case PF_D24_UNORM:
        return GL_UNSIGNED_INT;
    case PF_D24_UNORM_S8_UINT:
        return GL_UNSIGNED_INT_24_8;
    case PF_D32_FLOAT:
        return GL_FLOAT;
    case PF_RGB16_UNORM:
        return GL_UNSIGNED_SHORT;
    case PF_A8_UNORM:
    case PF_BGR8_UNORM:
    case PF_BGRA8_UNORM:
        return GL_UNSIGNED_BYTE;
    default:
        break;
    }
    const PixelFormatDescription& d = PixelUtil::getDescription(f);
    if (d.flags & PFF_COMPRESSED || d.componentCount == 0)
        return GL_BYTE;
    const uint32_t type = d.componentTypes[0];
    switch (d.bits[0]) {
    case 8:
        return (type == PCT_SNORM || type == PCT_SINT) ? GL_BYTE : GL_UNSIGNED_BYTE;
    case 16:
        return type == PCT_FLOAT                         ? GL_HALF_FLOAT
               : (type == PCT_SNORM || type == PCT_SINT) ? GL_SHORT
                                                         : GL_UNSIGNED_SHORT;
    case 32:
        return type == PCT_FLOAT                         ? GL_FLOAT
               : (type == PCT_SNORM || type == PCT_SINT) ? GL_INT
                                                         : GL_UNSIGNED_INT;
    default:
        return GL_BYTE;
    }
}

uint32_t GLES2PixelUtil::getGLAttributeType(uint16_t f)
{
    switch (f) {
    case PF_D16_UNORM:
    case PF_D16_UNORM_OES:
        return GL_UNSIGNED_SHORT;
    case PF_D24_UNORM:
        return GL_UNSIGNED_INT;
    case PF_D32_FLOAT:
        return GL_FLOAT;
    case PF_RGBA4_UNORM:
        return GL_UNSIGNED_SHORT_4_4_4_4;
    case PF_RGBA5_5_5_1_UNORM:
        return GL_UNSIGNED_SHORT_5_5_5_1;
    case PF_D24_UNORM_S8_UINT:
        return GL_UNSIGNED_INT_24_8;
    case PF_RGB16_UNORM:
        return GL_UNSIGNED_SHORT;
    default:
        return getGLOriginDataType(f);
    }
}

} // namespace ZELK
