#pragma once

#include <cstdint>

namespace ZELK {

// The OpenGL (internal format, format, type) of each pixel format. Formats without a mapping get
// GL_BYTE for internal format and format, which GL rejects.
struct GLES2PixelUtil
{
    static uint32_t getGLInternalFormat(uint16_t format);
    static uint32_t getGLOriginFormat(uint16_t format);
    static uint32_t getGLOriginDataType(uint16_t format);
    // The component type of a vertex or instance attribute of that format.
    static uint32_t getGLAttributeType(uint16_t format);
};

} // namespace ZELK
