#include "Image/PixelFormat.h"

#include "Log/Log.h"

#include <cmath>
#include <cstring>

namespace ZELK {

const PixelFormatDescription PixelFormatDescriptions[PF_COUNT + 1] = {
    {"PF_UNKNOWN",
     0x00,
     0,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R8_UNORM",
     0x61,
     1,
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     {8, 0, 0, 0},
     {0x000000FF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R8_SNORM",
     0x61,
     1,
     {1, 0, 0, 0},
     {2, 0, 0, 0},
     {8, 0, 0, 0},
     {0x000000FF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R8_UINT",
     0x60,
     1,
     {1, 0, 0, 0},
     {4, 0, 0, 0},
     {8, 0, 0, 0},
     {0x000000FF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R8_SINT",
     0x60,
     1,
     {1, 0, 0, 0},
     {3, 0, 0, 0},
     {8, 0, 0, 0},
     {0x000000FF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_A8_UNORM",
     0x23,
     1,
     {0, 0, 0, 4},
     {0, 0, 0, 1},
     {0, 0, 0, 8},
     {0x00000000, 0x00000000, 0x00000000, 0x000000FF},
     {0, 0, 0, 0}},
    {"PF_RG8_UNORM",
     0x21,
     2,
     {1, 2, 0, 0},
     {1, 1, 0, 0},
     {8, 8, 0, 0},
     {0x0000FF00, 0x000000FF, 0x00000000, 0x00000000},
     {8, 0, 0, 0}},
    {"PF_RG8_SNORM",
     0x21,
     2,
     {1, 2, 0, 0},
     {2, 2, 0, 0},
     {8, 8, 0, 0},
     {0x0000FF00, 0x000000FF, 0x00000000, 0x00000000},
     {8, 0, 0, 0}},
    {"PF_RG8_UINT",
     0x20,
     2,
     {1, 2, 0, 0},
     {4, 4, 0, 0},
     {8, 8, 0, 0},
     {0x0000FF00, 0x000000FF, 0x00000000, 0x00000000},
     {8, 0, 0, 0}},
    {"PF_RG8_SINT",
     0x20,
     2,
     {1, 2, 0, 0},
     {3, 3, 0, 0},
     {8, 8, 0, 0},
     {0x0000FF00, 0x000000FF, 0x00000000, 0x00000000},
     {8, 0, 0, 0}},
    {"PF_RGB8_UNORM",
     0x21,
     3,
     {1, 2, 3, 0},
     {1, 1, 1, 0},
     {8, 8, 8, 0},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000},
     {16, 8, 0, 0}},
    {"PF_RGB8_SNORM",
     0x21,
     3,
     {1, 2, 3, 0},
     {2, 2, 2, 0},
     {8, 8, 8, 0},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000},
     {16, 8, 0, 0}},
    {"PF_RGB8_UINT",
     0x20,
     3,
     {1, 2, 3, 0},
     {4, 4, 4, 0},
     {8, 8, 8, 0},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000},
     {16, 8, 0, 0}},
    {"PF_RGB8_SINT",
     0x20,
     3,
     {1, 2, 3, 0},
     {3, 3, 3, 0},
     {8, 8, 8, 0},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00000000},
     {16, 8, 0, 0}},
    {"PF_BGR8_UNORM",
     0x21,
     3,
     {1, 2, 3, 0},
     {1, 1, 1, 0},
     {8, 8, 8, 0},
     {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00000000},
     {0, 8, 16, 0}},
    {"PF_RGBA8_UNORM",
     0x23,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {8, 8, 8, 8},
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     {24, 16, 8, 0}},
    {"PF_RGBA8_SNORM",
     0x23,
     4,
     {1, 2, 3, 4},
     {2, 2, 2, 2},
     {8, 8, 8, 8},
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     {24, 16, 8, 0}},
    {"PF_RGBA8_UINT",
     0x22,
     4,
     {1, 2, 3, 4},
     {4, 4, 4, 4},
     {8, 8, 8, 8},
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     {24, 16, 8, 0}},
    {"PF_RGBA8_SINT",
     0x22,
     4,
     {1, 2, 3, 4},
     {3, 3, 3, 3},
     {8, 8, 8, 8},
     {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
     {24, 16, 8, 0}},
    {"PF_BGRA8_UNORM",
     0x23,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {8, 8, 8, 8},
     {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
     {16, 8, 0, 24}},
    {"PF_R16_UNORM",
     0x41,
     1,
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     {16, 0, 0, 0},
     {0x0000FFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R16_SNORM",
     0x41,
     1,
     {1, 0, 0, 0},
     {2, 0, 0, 0},
     {16, 0, 0, 0},
     {0x0000FFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R16_UINT",
     0x40,
     1,
     {1, 0, 0, 0},
     {4, 0, 0, 0},
     {16, 0, 0, 0},
     {0x0000FFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R16_SINT",
     0x40,
     1,
     {1, 0, 0, 0},
     {3, 0, 0, 0},
     {16, 0, 0, 0},
     {0x0000FFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R16_FLOAT",
     0x48,
     1,
     {1, 0, 0, 0},
     {5, 0, 0, 0},
     {16, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG16_UNORM",
     0x01,
     2,
     {1, 2, 0, 0},
     {1, 1, 0, 0},
     {16, 16, 0, 0},
     {0xFFFF0000, 0x0000FFFF, 0x00000000, 0x00000000},
     {16, 0, 0, 0}},
    {"PF_RG16_SNORM",
     0x01,
     2,
     {1, 2, 0, 0},
     {2, 2, 0, 0},
     {16, 16, 0, 0},
     {0xFFFF0000, 0x0000FFFF, 0x00000000, 0x00000000},
     {16, 0, 0, 0}},
    {"PF_RG16_UINT",
     0x00,
     2,
     {1, 2, 0, 0},
     {4, 4, 0, 0},
     {16, 16, 0, 0},
     {0xFFFF0000, 0x0000FFFF, 0x00000000, 0x00000000},
     {16, 0, 0, 0}},
    {"PF_RG16_SINT",
     0x20,
     2,
     {1, 2, 0, 0},
     {3, 3, 0, 0},
     {16, 16, 0, 0},
     {0xFFFF0000, 0x0000FFFF, 0x00000000, 0x00000000},
     {16, 0, 0, 0}},
    {"PF_RG16_FLOAT",
     0x08,
     2,
     {1, 2, 0, 0},
     {5, 5, 0, 0},
     {16, 16, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB16_UNORM",
     0x01,
     3,
     {1, 2, 3, 0},
     {1, 1, 1, 0},
     {16, 16, 16, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB16_SNORM",
     0x01,
     3,
     {1, 2, 3, 0},
     {2, 2, 2, 0},
     {16, 16, 16, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB16_UINT",
     0x00,
     3,
     {1, 2, 3, 0},
     {4, 4, 4, 0},
     {16, 16, 16, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB16_SINT",
     0x20,
     3,
     {1, 2, 3, 0},
     {3, 3, 3, 0},
     {16, 16, 16, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB16_FLOAT",
     0x08,
     3,
     {1, 2, 3, 0},
     {5, 5, 5, 0},
     {16, 16, 16, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA16_UNORM",
     0x01,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {16, 16, 16, 16},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA16_SNORM",
     0x01,
     4,
     {1, 2, 3, 4},
     {2, 2, 2, 2},
     {16, 16, 16, 16},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA16_UINT",
     0x20,
     4,
     {1, 2, 3, 4},
     {4, 4, 4, 4},
     {16, 16, 16, 16},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA16_SINT",
     0x20,
     4,
     {1, 2, 3, 4},
     {3, 3, 3, 3},
     {16, 16, 16, 16},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA16_FLOAT",
     0x08,
     4,
     {1, 2, 3, 4},
     {5, 5, 5, 5},
     {16, 16, 16, 16},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R32_UNORM",
     0x01,
     1,
     {1, 0, 0, 0},
     {1, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R32_SNORM",
     0x01,
     1,
     {1, 0, 0, 0},
     {2, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R32_UINT",
     0x00,
     1,
     {1, 0, 0, 0},
     {4, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R32_SINT",
     0x00,
     1,
     {1, 0, 0, 0},
     {3, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_R32_FLOAT",
     0x08,
     1,
     {1, 0, 0, 0},
     {5, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG32_UNORM",
     0x01,
     2,
     {1, 2, 0, 0},
     {1, 1, 0, 0},
     {32, 32, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG32_SNORM",
     0x01,
     2,
     {1, 2, 0, 0},
     {2, 2, 0, 0},
     {32, 32, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG32_UINT",
     0x00,
     2,
     {1, 2, 0, 0},
     {4, 4, 0, 0},
     {32, 32, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG32_SINT",
     0x00,
     2,
     {1, 2, 0, 0},
     {3, 3, 0, 0},
     {32, 32, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RG32_FLOAT",
     0x08,
     2,
     {1, 2, 0, 0},
     {5, 5, 0, 0},
     {32, 32, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB32_UNORM",
     0x01,
     3,
     {1, 2, 3, 0},
     {1, 1, 1, 0},
     {32, 32, 32, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB32_SNORM",
     0x01,
     3,
     {1, 2, 3, 0},
     {2, 2, 2, 0},
     {32, 32, 32, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB32_UINT",
     0x00,
     3,
     {1, 2, 3, 0},
     {4, 4, 4, 0},
     {32, 32, 32, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB32_SINT",
     0x00,
     3,
     {1, 2, 3, 0},
     {3, 3, 3, 0},
     {32, 32, 32, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGB32_FLOAT",
     0x08,
     3,
     {1, 2, 3, 0},
     {5, 5, 5, 0},
     {32, 32, 32, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA32_UNORM",
     0x03,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {32, 32, 32, 32},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA32_SNORM",
     0x03,
     4,
     {1, 2, 3, 4},
     {2, 2, 2, 2},
     {32, 32, 32, 32},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA32_UINT",
     0x02,
     4,
     {1, 2, 3, 4},
     {4, 4, 4, 4},
     {32, 32, 32, 32},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA32_SINT",
     0x02,
     4,
     {1, 2, 3, 4},
     {3, 3, 3, 3},
     {32, 32, 32, 32},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA32_FLOAT",
     0x0A,
     4,
     {1, 2, 3, 4},
     {5, 5, 5, 5},
     {32, 32, 32, 32},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_RGBA4_UNORM",
     0x03,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {4, 4, 4, 4},
     {0x0000F000, 0x00000F00, 0x000000F0, 0x0000000F},
     {12, 8, 4, 0}},
    {"PF_RGBA5_5_5_1_UNORM",
     0x03,
     4,
     {1, 2, 3, 4},
     {1, 1, 1, 1},
     {5, 5, 5, 1},
     {0x0000F800, 0x000007C0, 0x0000003E, 0x00000001},
     {11, 6, 1, 0}},
    {"PF_D16_UNORM",
     0x31,
     1,
     {5, 0, 0, 0},
     {1, 0, 0, 0},
     {16, 0, 0, 0},
     {0x0000FFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_D24_UNORM",
     0x31,
     1,
     {5, 0, 0, 0},
     {1, 0, 0, 0},
     {24, 0, 0, 0},
     {0x000FFFFF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_D24_UNORM_S8_UINT",
     0x91,
     2,
     {5, 6, 0, 0},
     {1, 4, 0, 0},
     {16, 8, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_D32_FLOAT",
     0x18,
     1,
     {5, 0, 0, 0},
     {5, 0, 0, 0},
     {32, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_D16_UNORM_OES",
     0x31,
     1,
     {5, 0, 0, 0},
     {1, 0, 0, 0},
     {16, 0, 0, 0},
     {0x000000FF, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC1_UNORM",
     0x07,
     1,
     {7, 0, 0, 0},
     {1, 0, 0, 0},
     {4, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC1_UNORM_SRGB",
     0x07,
     1,
     {7, 0, 0, 0},
     {7, 0, 0, 0},
     {4, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC2_UNORM",
     0x07,
     1,
     {7, 0, 0, 0},
     {1, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC2_UNORM_SRGB",
     0x07,
     1,
     {7, 0, 0, 0},
     {7, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC3_UNORM",
     0x07,
     1,
     {7, 0, 0, 0},
     {1, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC3_UNORM_SRGB",
     0x07,
     1,
     {7, 0, 0, 0},
     {7, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC4_UNORM",
     0x07,
     1,
     {7, 0, 0, 0},
     {1, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC4_UNORM_SRGB",
     0x07,
     1,
     {7, 0, 0, 0},
     {7, 0, 0, 0},
     {8, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC5_UNORM",
     0x07,
     1,
     {7, 0, 0, 0},
     {1, 0, 0, 0},
     {16, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"PF_BC5_UNORM_SRGB",
     0x07,
     1,
     {7, 0, 0, 0},
     {7, 0, 0, 0},
     {16, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
    {"",
     0x00,
     0,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     {0x00000000, 0x00000000, 0x00000000, 0x00000000},
     {0, 0, 0, 0}},
};

namespace {

uint32_t toFixed(float v, uint32_t bits)
{
    if (v <= 0.0f)
        return 0;
    if (v >= 1.0f)
        return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
    return static_cast<uint32_t>(static_cast<double>(v) * static_cast<double>(uint64_t(1) << bits));
}

float toFloat(uint32_t value, uint32_t bits)
{
    const double max = static_cast<double>((uint64_t(1) << bits) - 1);
    return static_cast<float>(value / max);
}

uint32_t readElement(const uint8_t* p, uint32_t bytes)
{
    switch (bytes) {
    case 1:
        return p[0];
    case 2:
        return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 3:
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
    case 4:
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    default:
        return 0;
    }
}

void writeElement(uint8_t* p, uint32_t bytes, uint32_t value)
{
    switch (bytes) {
    case 1:
        p[0] = uint8_t(value);
        break;
    case 2:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        break;
    case 3:
        p[0] = uint8_t(value >> 16);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value);
        break;
    case 4:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        p[3] = uint8_t(value >> 24);
        break;
    default:
        break;
    }
}

template <typename T> void store(uint8_t* dest, const T* values, int count)
{
    std::memcpy(dest, values, sizeof(T) * count);
}

template <typename T> T load(const uint8_t* src, int index)
{
    T v;
    std::memcpy(&v, src + index * sizeof(T), sizeof(T));
    return v;
}

uint16_t unorm16(float v)
{
    return v <= 0.0f ? 0 : v >= 1.0f ? 0xFFFF : static_cast<uint16_t>(v * 65536.0f);
}

uint32_t unorm32(float v)
{
    return v <= 0.0f ? 0 : v >= 1.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(double(v) * 4294967296.0);
}

} // namespace

uint32_t PixelBox::getConsecutiveSize() const
{
    return static_cast<uint32_t>(PixelUtil::getMemorySize(getWidth(), getHeight(), getDepth(), format));
}

const PixelFormatDescription& PixelUtil::getDescription(uint16_t format)
{
    return PixelFormatDescriptions[format <= PF_COUNT ? format : uint16_t(PF_COUNT)];
}

uint32_t PixelUtil::getNumElemBits(uint16_t format)
{
    const PixelFormatDescription& d = getDescription(format);
    return uint32_t(d.bits[0]) + d.bits[1] + d.bits[2] + d.bits[3];
}

uint32_t PixelUtil::getNumElemBytes(uint16_t format)
{
    return getNumElemBits(format) / 8;
}

uint32_t PixelUtil::getComponentCount(uint16_t format)
{
    return getDescription(format).componentCount;
}

const char* PixelUtil::getFormatName(uint16_t format)
{
    return getDescription(format).name;
}

uint64_t PixelUtil::getMemorySize(uint32_t width, uint32_t height, uint32_t depth, uint16_t format)
{
    if (isCompressed(format)) {
        uint64_t blockBytes = 16;
        if (format == PF_BC1_UNORM || format == PF_BC1_UNORM_SRGB)
            blockBytes = 8;
        else if (format == PF_BC5_UNORM || format == PF_BC5_UNORM_SRGB)
            blockBytes = 32;
        return ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4) * depth * blockBytes;
    }
    return uint64_t(width) * getNumElemBits(format) * height * depth / 8;
}

uint32_t PixelUtil::getLevelSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t level,
                                 uint16_t format)
{
    return level >= 32 ? 0 : getMemorySize(width, height, depth, format) >> level;
}

uint32_t PixelUtil::getTotalSize(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                 uint16_t format)
{
    const uint32_t base = getMemorySize(width, height, depth, format);
    uint32_t total = 0;
    const uint32_t count = levels < 1 ? 1 : levels;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t shift = k * (k + 1) / 2;
        if (shift >= 32)
            break;
        total += base >> shift;
    }
    return total;
}

void PixelUtil::PackColor(float r, float g, float b, float a, uint16_t format, void* dest)
{
    const PixelFormatDescription& d = getDescription(format);
    uint8_t* out = static_cast<uint8_t*>(dest);
    if (d.flags & PFF_PACKED) {
        const float c[4] = {r, g, b, a};
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= (toFixed(c[i], d.bits[i]) << d.shifts[i]) & d.masks[i];
        writeElement(out, getNumElemBytes(format), value);
        return;
    }
    switch (format) {
    case PF_R16_FLOAT: {
        const uint16_t v[1] = {floatToHalf(r)};
        store(out, v, 1);
        return;
    }
    case PF_RG16_FLOAT: {
        const uint16_t v[2] = {floatToHalf(g), floatToHalf(r)};
        store(out, v, 2);
        return;
    }
    case PF_RGB16_FLOAT:
    case PF_RGBA16_FLOAT: {
        const uint16_t v[4] = {floatToHalf(r), floatToHalf(g), floatToHalf(b), floatToHalf(a)};
        store(out, v, format == PF_RGB16_FLOAT ? 3 : 4);
        return;
    }
    case PF_RGB16_UNORM:
    case PF_RGB16_SNORM:
    case PF_RGBA16_UNORM:
    case PF_RGBA16_SNORM: {
        const uint16_t v[4] = {unorm16(r), unorm16(g), unorm16(b), unorm16(a)};
        store(out, v, (format == PF_RGB16_UNORM || format == PF_RGB16_SNORM) ? 3 : 4);
        return;
    }
    case PF_RGB16_UINT:
    case PF_RGB16_SINT:
    case PF_RGBA16_UINT:
    case PF_RGBA16_SINT: {
        const uint16_t v[4] = {uint16_t(int32_t(r)), uint16_t(int32_t(g)), uint16_t(int32_t(b)),
                               uint16_t(int32_t(a))};
        store(out, v, (format == PF_RGB16_UINT || format == PF_RGB16_SINT) ? 3 : 4);
        return;
    }
    case PF_R32_FLOAT:
        store(out, &r, 1);
        return;
    case PF_RG32_FLOAT: {
        const float v[2] = {g, r};
        store(out, v, 2);
        return;
    }
    case PF_RGB32_FLOAT:
    case PF_RGBA32_FLOAT: {
        const float v[4] = {r, g, b, a};
        store(out, v, format == PF_RGB32_FLOAT ? 3 : 4);
        return;
    }
    case PF_RGB32_UNORM:
    case PF_RGB32_SNORM:
    case PF_RGBA32_UNORM:
    case PF_RGBA32_SNORM: {
        const uint32_t v[4] = {unorm32(r), unorm32(g), unorm32(b), unorm32(a)};
        store(out, v, (format == PF_RGB32_UNORM || format == PF_RGB32_SNORM) ? 3 : 4);
        return;
    }
    case PF_RGB32_UINT:
    case PF_RGB32_SINT:
    case PF_RGBA32_UINT:
    case PF_RGBA32_SINT: {
        const uint32_t v[4] = {uint32_t(int64_t(r)), uint32_t(int64_t(g)), uint32_t(int64_t(b)),
                               uint32_t(int64_t(a))};
        store(out, v, (format == PF_RGB32_UINT || format == PF_RGB32_SINT) ? 3 : 4);
        return;
    }
    default:
        ZELK_LOG_ERROR("pack to PixelFormat [%s] not implemented", getFormatName(format));
        return;
    }
}

void PixelUtil::UnpackColor(float* r, float* g, float* b, float* a, uint16_t format, const void* src)
{
    const PixelFormatDescription& d = getDescription(format);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    if (d.flags & PFF_PACKED) {
        const uint32_t value = readElement(in, getNumElemBytes(format));
        // A channel of zero bits reads as 0 instead of dividing zero by zero.
        auto channel = [&](int i) {
            return d.bits[i] ? toFloat((value & d.masks[i]) >> d.shifts[i], d.bits[i]) : 0.0f;
        };
        *r = channel(0);
        if (d.flags & PFF_LUMINANCE) {
            *g = *b = *r;
        } else {
            *g = channel(1);
            *b = channel(2);
        }
        *a = (d.flags & PFF_HASALPHA) ? channel(3) : 1.0f;
        return;
    }
    const bool rgb = format == PF_RGB16_FLOAT || format == PF_RGB16_UNORM || format == PF_RGB16_SNORM ||
                     format == PF_RGB16_UINT || format == PF_RGB16_SINT || format == PF_RGB32_FLOAT ||
                     format == PF_RGB32_UNORM || format == PF_RGB32_SNORM || format == PF_RGB32_UINT ||
                     format == PF_RGB32_SINT;
    float c[4] = {0, 0, 0, 1};
    switch (format) {
    case PF_R16_FLOAT:
        *r = *g = *b = halfToFloat(load<uint16_t>(in, 0));
        *a = 1.0f;
        return;
    case PF_RG16_FLOAT:
        *g = halfToFloat(load<uint16_t>(in, 0));
        *r = *b = halfToFloat(load<uint16_t>(in, 1));
        *a = 1.0f;
        return;
    case PF_R32_FLOAT:
        *r = *g = *b = load<float>(in, 0);
        *a = 1.0f;
        return;
    case PF_RG32_FLOAT:
        *r = load<float>(in, 0);
        *g = *b = load<float>(in, 1);
        *a = 1.0f;
        return;
    case PF_RGB16_FLOAT:
    case PF_RGBA16_FLOAT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = halfToFloat(load<uint16_t>(in, i));
        break;
    case PF_RGB16_UNORM:
    case PF_RGBA16_UNORM:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = load<uint16_t>(in, i) * (1.0f / 65535.0f);
        break;
    case PF_RGB16_SNORM:
    case PF_RGBA16_SNORM:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = load<int16_t>(in, i) * (1.0f / 65535.0f);
        break;
    case PF_RGB16_UINT:
    case PF_RGBA16_UINT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = float(load<uint16_t>(in, i));
        break;
    case PF_RGB16_SINT:
    case PF_RGBA16_SINT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = float(load<int16_t>(in, i));
        break;
    case PF_RGB32_FLOAT:
    case PF_RGBA32_FLOAT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = load<float>(in, i);
        break;
    case PF_RGB32_UNORM:
    case PF_RGB32_SNORM:
    case PF_RGBA32_UNORM:
    case PF_RGBA32_SNORM:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = float(load<uint32_t>(in, i) / 4294967295.0);
        break;
    case PF_RGB32_UINT:
    case PF_RGBA32_UINT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = float(load<uint32_t>(in, i));
        break;
    case PF_RGB32_SINT:
    case PF_RGBA32_SINT:
        for (int i = 0; i < (rgb ? 3 : 4); ++i)
            c[i] = float(load<int32_t>(in, i));
        break;
    default:
        ZELK_LOG_ERROR("unpack from PixelFormat [%s] not implemented", getFormatName(format));
        return;
    }
    *r = c[0];
    *g = c[1];
    *b = c[2];
    *a = c[3];
}

bool PixelUtil::convertDirect(const PixelBox& src, const PixelBox& dst)
{
    using Op = void (*)(const uint8_t*, uint8_t*);
    Op op = nullptr;
    switch ((uint32_t(src.format) << 8) | dst.format) {
    case (PF_R8_UNORM << 8) | PF_RGBA8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[0], d[1] = 0, d[2] = 0, d[3] = 255; };
        break;
    case (PF_R8_UNORM << 8) | PF_BGRA8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = 0, d[1] = 0, d[2] = s[0], d[3] = 255; };
        break;
    case (PF_R8_UNORM << 8) | PF_R16_UNORM:
        op = [](const uint8_t* s, uint8_t* d) {
            const uint16_t v = s[0];
            std::memcpy(d, &v, 2);
        };
        break;
    case (PF_RGB8_UNORM << 8) | PF_BGR8_UNORM:
    case (PF_BGR8_UNORM << 8) | PF_RGB8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[2], d[1] = s[1], d[2] = s[0]; };
        break;
    case (PF_RGB8_UNORM << 8) | PF_RGBA8_UNORM:
    case (PF_BGR8_UNORM << 8) | PF_BGRA8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255; };
        break;
    case (PF_RGB8_UNORM << 8) | PF_BGRA8_UNORM:
    case (PF_BGR8_UNORM << 8) | PF_RGBA8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = 255; };
        break;
    case (PF_RGBA8_UNORM << 8) | PF_RGB8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; };
        break;
    case (PF_RGBA8_UNORM << 8) | PF_BGRA8_UNORM:
    case (PF_BGRA8_UNORM << 8) | PF_RGBA8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3]; };
        break;
    case (PF_BGRA8_UNORM << 8) | PF_R8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[2]; };
        break;
    case (PF_R16_UNORM << 8) | PF_R8_UNORM:
        op = [](const uint8_t* s, uint8_t* d) { d[0] = s[0]; };
        break;
    default:
        return false;
    }
    const uint32_t srcBytes = getNumElemBytes(src.format);
    const uint32_t dstBytes = getNumElemBytes(dst.format);
    for (uint32_t z = 0; z < src.getDepth(); ++z) {
        for (uint32_t y = 0; y < src.getHeight(); ++y) {
            const uint8_t* s =
                static_cast<const uint8_t*>(src.data) +
                (size_t(src.front + z) * src.slicePitch + size_t(src.top + y) * src.rowPitch + src.left) *
                    srcBytes;
            uint8_t* d = static_cast<uint8_t*>(dst.data) + (size_t(dst.front + z) * dst.slicePitch +
                                                            size_t(dst.top + y) * dst.rowPitch + dst.left) *
                                                               dstBytes;
            for (uint32_t x = 0; x < src.getWidth(); ++x, s += srcBytes, d += dstBytes)
                op(s, d);
        }
    }
    return true;
}

void PixelUtil::BulkPixelConversion(const PixelBox& src, const PixelBox& dst)
{
    if (isCompressed(src.format) || isCompressed(dst.format)) {
        if (src.format != dst.format) {
            ZELK_LOG_ERROR("This method can not be used to compress or decompress images");
            return;
        }
        std::memcpy(dst.data, src.data,
                    getMemorySize(src.getWidth(), src.getHeight(), src.getDepth(), src.format));
        return;
    }
    const uint32_t srcBytes = getNumElemBytes(src.format);
    const uint32_t dstBytes = getNumElemBytes(dst.format);
    if (src.format == dst.format) {
        if (src.isConsecutive() && dst.isConsecutive()) {
            std::memcpy(dst.data, src.data, src.getConsecutiveSize());
            return;
        }
        for (uint32_t z = 0; z < src.getDepth(); ++z) {
            for (uint32_t y = 0; y < src.getHeight(); ++y) {
                const uint8_t* s =
                    static_cast<const uint8_t*>(src.data) +
                    (size_t(src.front + z) * src.slicePitch + size_t(src.top + y) * src.rowPitch + src.left) *
                        srcBytes;
                uint8_t* d =
                    static_cast<uint8_t*>(dst.data) +
                    (size_t(dst.front + z) * dst.slicePitch + size_t(dst.top + y) * dst.rowPitch + dst.left) *
                        dstBytes;
                std::memcpy(d, s, size_t(src.getWidth()) * srcBytes);
            }
        }
        return;
    }
    if (convertDirect(src, dst))
        return;
    for (uint32_t z = 0; z < src.getDepth(); ++z) {
        for (uint32_t y = 0; y < src.getHeight(); ++y) {
            const uint8_t* s =
                static_cast<const uint8_t*>(src.data) +
                (size_t(src.front + z) * src.slicePitch + size_t(src.top + y) * src.rowPitch + src.left) *
                    srcBytes;
            uint8_t* d = static_cast<uint8_t*>(dst.data) + (size_t(dst.front + z) * dst.slicePitch +
                                                            size_t(dst.top + y) * dst.rowPitch + dst.left) *
                                                               dstBytes;
            for (uint32_t x = 0; x < src.getWidth(); ++x, s += srcBytes, d += dstBytes) {
                float c[4] = {0, 0, 0, 1};
                UnpackColor(c, src.format, s);
                PackColor(c, dst.format, d);
            }
        }
    }
}

void PixelUtil::BulkPixelConversion(const void* src, uint16_t srcFormat, void* dst, uint16_t dstFormat,
                                    uint32_t count)
{
    BulkPixelConversion(PixelBox(count, 1, 1, srcFormat, const_cast<void*>(src)),
                        PixelBox(count, 1, 1, dstFormat, dst));
}

uint16_t PixelUtil::floatToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t e = (bits >> 23) & 0xFF;
    const uint32_t m = bits & 0x7FFFFF;
    const uint16_t s = uint16_t((bits >> 16) & 0x8000);
    if (e <= 112) {
        if (e > 101)
            return uint16_t(s | (((m + 0x800000) >> (113 - e)) >> 13));
        return 0;
    }
    if (e == 255) {
        if (m == 0)
            return uint16_t(s | 0x7C00);
        uint16_t mant = uint16_t(m >> 13);
        if (mant == 0)
            mant = 1;
        return uint16_t(s | 0x7C00 | mant);
    }
    if (e <= 142)
        return uint16_t(s | uint16_t(((bits >> 13) + 0x4000) & 0x7FFF));
    return uint16_t(s | 0x7C00);
}

float PixelUtil::halfToFloat(uint16_t half)
{
    const uint32_t s = uint32_t(half & 0x8000) << 16;
    int32_t e = (half >> 10) & 0x1F;
    uint32_t m = half & 0x3FF;
    uint32_t bits;
    if (e == 31) {
        bits = s | 0x7F800000 | (m << 13);
    } else if (e > 0) {
        bits = s | (uint32_t(e + 112) << 23) | (m << 13);
    } else if (m == 0) {
        bits = s;
    } else {
        e = 1;
        while (!(m & 0x400)) {
            m <<= 1;
            --e;
        }
        m &= 0x3FF;
        bits = s | (uint32_t(e + 112) << 23) | (m << 13);
    }
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

} // namespace ZELK
