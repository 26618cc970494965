#include "Image/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCaptureSink.h"

namespace ZELK {
namespace {

TEST(PixelFormatTest, TheTableKeepsItsRowsAndQuirks)
{
    EXPECT_STREQ(PixelUtil::getFormatName(PF_UNKNOWN), "PF_UNKNOWN");
    EXPECT_STREQ(PixelUtil::getFormatName(PF_BC5_UNORM_SRGB), "PF_BC5_UNORM_SRGB");
    EXPECT_STREQ(PixelFormatDescriptions[PF_COUNT].name, "");
    EXPECT_EQ(PixelUtil::getNumElemBits(PF_COUNT), 0u);
    struct Case
    {
        uint16_t format;
        uint32_t bytes;
    } const sizes[] = {{PF_RGB8_UNORM, 3},  {PF_RGBA16_FLOAT, 8}, {PF_D24_UNORM_S8_UINT, 3},
                       {PF_RGBA4_UNORM, 2}, {PF_BC1_UNORM, 0},    {PF_RGBA32_FLOAT, 16}};
    for (const Case& c : sizes)
        EXPECT_EQ(PixelUtil::getNumElemBytes(c.format), c.bytes) << PixelUtil::getFormatName(c.format);
    EXPECT_FALSE(PixelUtil::hasAlpha(PF_RGBA16_UNORM));
    EXPECT_TRUE(PixelUtil::hasAlpha(PF_RGBA32_UINT));
    EXPECT_EQ(PixelUtil::getDescription(PF_D24_UNORM).masks[0], 0x000FFFFFu);
    EXPECT_EQ(PixelUtil::getDescription(PF_D16_UNORM_OES).masks[0], 0xFFu);
    EXPECT_EQ(PixelUtil::getDescription(PF_RG16_SINT).flags, 0x20u);
    EXPECT_EQ(PixelUtil::getDescription(PF_RG16_UINT).flags, 0x00u);
    EXPECT_TRUE(PixelUtil::getDescription(PF_R8_UNORM).flags & PFF_LUMINANCE);
    EXPECT_FALSE(PixelUtil::getDescription(PF_RG8_UNORM).flags & PFF_LUMINANCE);
}

TEST(PixelFormatTest, MemorySizesCountBlocksForCompressedFormats)
{
    EXPECT_EQ(PixelUtil::getMemorySize(5, 5, 1, PF_BC1_UNORM), 32u);
    // Past 4 GiB the size is still exact.
    EXPECT_EQ(PixelUtil::getMemorySize(65536, 65536, 2, PF_RGBA32_FLOAT), 65536ull * 65536 * 2 * 16);
    EXPECT_EQ(PixelUtil::getMemorySize(8, 4, 1, PF_BC5_UNORM), 64u);
    EXPECT_EQ(PixelUtil::getMemorySize(5, 5, 1, PF_BC3_UNORM), 64u);
    EXPECT_EQ(PixelUtil::getMemorySize(3, 3, 1, PF_RGB8_UNORM), 27u);
    // The accounted chain: level k is level 0 shifted right by k(k+1)/2.
    EXPECT_EQ(PixelUtil::getTotalSize(8, 8, 1, 3, PF_RGBA8_UNORM), 256u + 128u + 32u);
    EXPECT_EQ(PixelUtil::getTotalSize(8, 8, 1, 0, PF_RGBA8_UNORM), 256u);
}

TEST(PixelFormatTest, PackingFollowsMasksAndTheFloatRules)
{
    uint8_t out[16] = {};
    PixelUtil::PackColor(1, 0, 0, 1, PF_RGBA8_UNORM, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0xFF, 0, 0, 0xFF}));
    PixelUtil::PackColor(0, 0, 1, 0, PF_RGBA8_UNORM, out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0, 0xFF, 0, 0}));
    PixelUtil::PackColor(0.5f, 0, 0, 1, PF_R16_FLOAT, out);
    uint16_t half;
    std::memcpy(&half, out, 2);
    EXPECT_EQ(half, 0x3800);
    EXPECT_EQ(PixelUtil::halfToFloat(0x3C00), 1.0f);

    float c[4];
    PixelUtil::PackColor(0.25f, 0.75f, 0, 1, PF_RG16_FLOAT, out);
    PixelUtil::UnpackColor(c, PF_RG16_FLOAT, out);
    EXPECT_EQ(c[0], 0.25f);
    EXPECT_EQ(c[1], 0.75f);
    EXPECT_EQ(c[2], 0.25f);
    const uint8_t grey = 0x80;
    PixelUtil::UnpackColor(c, PF_R8_UNORM, &grey);
    EXPECT_FLOAT_EQ(c[1], 128.0f / 255.0f);
    EXPECT_EQ(c[3], 1.0f);
}

TEST(PixelFormatTest, ConversionsUseTheDirectTableOrTheChannels)
{
    const uint8_t rgb[3] = {0x10, 0x20, 0x30};
    uint8_t out[4] = {};
    PixelUtil::BulkPixelConversion(rgb, PF_RGB8_UNORM, out, PF_RGBA8_UNORM, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF}));
    PixelUtil::BulkPixelConversion(rgb, PF_BGR8_UNORM, out, PF_RGB8_UNORM, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 3), (std::vector<uint8_t>{0x30, 0x20, 0x10}));
    // No direct entry: through the channels (packed, most significant byte first in memory).
    PixelUtil::BulkPixelConversion(rgb, PF_RGB8_UNORM, out, PF_RGBA8_SNORM, 1);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{0xFF, 0x30, 0x20, 0x10}));

    testing::ScopedLogRecorder recorder;
    uint8_t block[16] = {1, 2, 3};
    uint8_t target[16] = {};
    PixelUtil::BulkPixelConversion(PixelBox(4, 4, 1, PF_BC1_UNORM, block),
                                   PixelBox(4, 4, 1, PF_BC3_UNORM, target));
    EXPECT_EQ(target[0], 0);
    EXPECT_TRUE(recorder.contains("This method can not be used to compress or decompress images"));
}

} // namespace
} // namespace ZELK
