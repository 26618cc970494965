#include "Resource/FillColorTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "Image/ImageCodec.h"
#include "Image/PixelFormat.h"
#include "Render/Texture.h"
#include "testing/RenderTestFixture.h"
#include "testing/ResourceFixtures.h"

namespace ZELK {
namespace {

const Color kGrey(0.5f, 0.5f, 0.5f, 0.25f);
const Color kRed(1.0f, 0.0f, 0.0f, 1.0f);

ColorGrid gridOf(size_t width, size_t height, const Color& fill)
{
    return ColorGrid(height, std::vector<Color>(width, fill));
}

std::vector<uint8_t> encoded(const ColorGrid& grid, const Color& defaultColor)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ColorGridFile::encode(grid, defaultColor, bytes, error)) << error;
    return bytes;
}

TEST(ColorGridFile, MaskBitsAndColourBytesFollowTheCellOrder)
{
    ColorGrid grid = gridOf(3, 3, kGrey);
    grid[0][1] = kRed;
    grid[2][2] = Color(0.2f, 0.4f, 1.0f, 0.0f);
    const std::vector<uint8_t> bytes = encoded(grid, kGrey);
    // Header, a 2-byte mask (cells 0-7, then cell 8 in bit 0), count 6, two colours.
    const std::vector<uint8_t> expected = {1, 0, 3, 0, 3, 0, 0x02, 0x01, 6, 0, 255, 0, 0, 51, 102, 255};
    EXPECT_EQ(bytes, expected);

    ColorGrid back;
    std::string error;
    ASSERT_TRUE(ColorGridFile::decode(bytes, kGrey, back, error)) << error;
    ASSERT_EQ(back.size(), 3u);
    for (const auto& row : back)
        ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(back[0][0], kGrey);
    EXPECT_EQ(back[0][1], Color(1.0f, 0.0f, 0.0f, kGrey.a)) << "own colours take the default's alpha";
    EXPECT_NEAR(back[2][2].g, 0.4f, 1.0f / 255.0f);
}

TEST(ColorGridFile, AGridOfDefaultCellsHasAnEmptyMaskAndNoColours)
{
    const std::vector<uint8_t> bytes = encoded(gridOf(8, 2, kGrey), kGrey);
    const std::vector<uint8_t> expected = {1, 0, 8, 0, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    ColorGrid back;
    std::string error;
    ASSERT_TRUE(ColorGridFile::decode(bytes, kRed, back, error));
    EXPECT_EQ(back, gridOf(8, 2, kRed));

    // A NaN channel compares equal to the default, so the cell keeps no colour of its own.
    ColorGrid withNan = gridOf(2, 1, kGrey);
    withNan[0][0].r = std::nanf("");
    EXPECT_EQ(encoded(withNan, kGrey)[6], 0);
}

TEST(ColorGridFile, GridsThatCannotBeWrittenAreRefused)
{
    ColorGrid ragged = gridOf(3, 2, kGrey);
    ragged[1].pop_back();
    ColorGrid tooManyColours = gridOf(200, 60, kRed);
    const struct
    {
        const char* what;
        ColorGrid grid;
    } cases[] = {{"no rows", {}},
                 {"an empty first row", ColorGrid(2)},
                 {"rows of different length", ragged},
                 {"too wide", gridOf(40000, 1, kGrey)},
                 {"more own colours than the count can hold", tooManyColours}};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ColorGridFile::encode(c.grid, kGrey, bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    ColorGrid justFits = gridOf(ColorGridFile::kMaxOwnColours, 1, kRed);
    EXPECT_TRUE(ColorGridFile::encode(justFits, kGrey, bytes, error)) << error;
}

TEST(ColorGridFile, SizesAndCountsAreCheckedBeforeUse)
{
    ColorGrid grid;
    std::string error;
    // A width or height of 0 is an empty picture: one empty row.
    ASSERT_TRUE(ColorGridFile::decode({1, 0, 0, 0, 5, 0}, kGrey, grid, error));
    EXPECT_EQ(grid, ColorGrid(1));

    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } refused[] = {
        {"a cut header", {1, 0, 3, 0}},
        {"a negative width", {1, 0, 0xFF, 0xFF, 2, 0, 0, 0, 0}},
        {"a negative height", {1, 0, 2, 0, 0x00, 0x80, 0, 0, 0}},
        {"a mask cut short", {1, 0, 0xFF, 0x7F, 0xFF, 0x7F, 0, 0, 0}},
        {"a negative colour count", {1, 0, 1, 0, 1, 0, 1, 0xFD, 0xFF}},
        {"colour bytes cut short", {1, 0, 1, 0, 1, 0, 1, 3, 0, 255}},
    };
    for (const auto& c : refused) {
        grid = gridOf(1, 1, kRed);
        error.clear();
        EXPECT_FALSE(ColorGridFile::decode(c.bytes, kGrey, grid, error)) << c.what;
        EXPECT_TRUE(grid.empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }

    // A set bit without three colour bytes left ends its mask byte: cell 0 takes its colour, cell 1's
    // bit finds two bytes, so the walk ends and the second row stays empty.
    ASSERT_TRUE(ColorGridFile::decode({1, 0, 1, 0, 2, 0, 0x03, 5, 0, 255, 0, 0, 9, 9}, kGrey, grid, error));
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0], std::vector<Color>({Color(1.0f, 0.0f, 0.0f, kGrey.a)}));
    EXPECT_TRUE(grid[1].empty());
}

// Polls the store; the decode runs on the default worker thread.
ColorGrid waitForDecoded(const std::string& name)
{
    for (int i = 0; i < 500 && !FillColorTexture::hasDecodeColorInfo(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(FillColorTexture::hasDecodeColorInfo(name));
    return FillColorTexture::getDecodeColorInfo(name);
}

TEST(FillColorTextureStore, DecodedGridsWaitUnderTheTexturesName)
{
    testing::TempDir dir;
    EXPECT_EQ(FillColorTexture::getDecodeColorInfo("never"), ColorGrid());
    EXPECT_FALSE(FillColorTexture::hasDecodeColorInfo("never"));

    // Without a renderer the texture has no GPU side, but its files work.
    FillColorTexture texture("store.fill", 4, 4);
    EXPECT_EQ(texture.getTexture(), nullptr);
    ColorGrid grid = gridOf(5, 3, kGrey);
    grid[1][4] = kRed;
    const std::string path = dir.path() + "/grid.bin";
    ASSERT_TRUE(texture.encode(grid, kGrey, path));
    EXPECT_FALSE(texture.encode(grid, kGrey, dir.path() + "/missing/grid.bin"));

    FillColorTexture::addDecodeColorInfo("store.fill", gridOf(1, 1, kRed));
    texture.decode(path, kGrey);
    ColorGrid back = waitForDecoded("store.fill");
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1][4], Color(1.0f, 0.0f, 0.0f, kGrey.a));
    EXPECT_EQ(back[0][0], kGrey);

    texture.decode(dir.path() + "/absent.bin", kGrey);
    EXPECT_EQ(waitForDecoded("store.fill"), ColorGrid()) << "a missing file gives an empty grid";

    dir.write("broken.bin", std::string("\x01\x00\xff\xff\x02\x00", 6));
    texture.decode(dir.path() + "/broken.bin", kGrey);
    EXPECT_EQ(waitForDecoded("store.fill"), ColorGrid()) << "a broken file gives an empty grid";

    FillColorTexture::clearColorInfo("store.fill");
    EXPECT_FALSE(FillColorTexture::hasDecodeColorInfo("store.fill"));
}

class FillColorTextureGL : public testing::RenderTest
{
protected:
    static std::vector<uint8_t> pixelsOf(FillColorTexture& texture)
    {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(texture.getTexture() && texture.getTexture()->readPixels(rgba));
        return rgba;
    }
    static std::vector<uint8_t> at(const std::vector<uint8_t>& rgba, int32_t width, int32_t x, int32_t y)
    {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

using Rgba = std::vector<uint8_t>;

TEST_F(FillColorTextureGL, FillsAndDirectRectanglesReachTheTexture)
{
    FillColorTexture texture("paint.fill", 8, 4);
    ASSERT_NE(texture.getTexture(), nullptr);
    EXPECT_EQ(at(pixelsOf(texture), 8, 3, 2), Rgba({0, 0, 0, 0})) << "a new texture is transparent black";

    texture.beginFill();
    texture.fillAll(Color(1.5f, -0.2f, 0.5f, 1.0f));
    texture.updateColor(2.9f, 4.0f, 1.0f, 2.0f, Color(0.0f, 1.0f, 0.0f, 1.0f));
    Rgba rgba = pixelsOf(texture);
    EXPECT_EQ(at(rgba, 8, 0, 0), Rgba({0, 0, 0, 0})) << "nothing is uploaded before the end of the fill";
    texture.endFill();
    EXPECT_FALSE(texture.isFilling());
    rgba = pixelsOf(texture);
    EXPECT_EQ(at(rgba, 8, 0, 0), Rgba({255, 0, 128, 255})) << "channels clamp and round";
    EXPECT_EQ(at(rgba, 8, 2, 1), Rgba({0, 255, 0, 255})) << "bounds are truncated";
    EXPECT_EQ(at(rgba, 8, 3, 1), Rgba({0, 255, 0, 255}));
    EXPECT_EQ(at(rgba, 8, 4, 1), Rgba({255, 0, 128, 255}));
    EXPECT_EQ(at(rgba, 8, 2, 2), Rgba({255, 0, 128, 255}));

    // Outside a fill a rectangle goes straight to the texture, clipped to it.
    texture.updateColor(6.0f, 100.0f, -5.0f, 1.0f, Color(0.0f, 0.0f, 1.0f, 1.0f));
    texture.updateColor(std::nanf(""), 3.0f, 0.0f, 1.0f, Color(0.0f, 0.0f, 1.0f, 1.0f));
    rgba = pixelsOf(texture);
    EXPECT_EQ(at(rgba, 8, 7, 0), Rgba({0, 0, 255, 255}));
    EXPECT_EQ(at(rgba, 8, 6, 0), Rgba({0, 0, 255, 255}));
    EXPECT_EQ(at(rgba, 8, 5, 0), Rgba({255, 0, 128, 255}));
    EXPECT_EQ(at(rgba, 8, 0, 0), Rgba({0, 0, 255, 255})) << "a NaN bound reads as 0";
    EXPECT_EQ(at(rgba, 8, 7, 1), Rgba({255, 0, 128, 255}));

    texture.onSize(8, 4);
    EXPECT_EQ(at(pixelsOf(texture), 8, 7, 0), Rgba({0, 0, 255, 255})) << "the same size changes nothing";
    texture.onSize(16, 2);
    rgba = pixelsOf(texture);
    EXPECT_EQ(texture.getTexture()->getWidth(), 16u);
    EXPECT_EQ(at(rgba, 16, 7, 0), Rgba({0, 0, 0, 0})) << "a new size starts transparent black";

    texture.release();
    EXPECT_EQ(texture.getTexture(), nullptr);
    texture.updateColor(0.0f, 1.0f, 0.0f, 1.0f, kRed);
}

TEST_F(FillColorTextureGL, APictureOfTheGridHasItsLastRowAtTheTop)
{
    FillColorTexture texture("png.fill", 64, 64);
    const ColorGrid grid = {{kRed, Color(0.0f, 1.0f, 0.0f, 1.0f)}, {Color(0.0f, 0.0f, 1.0f, 1.0f), kRed}};
    const std::string path = scratch.path() + "/grid.png";
    ASSERT_TRUE(texture.toPng(grid, path));

    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ImageDescription desc;
    std::unique_ptr<uint8_t, decltype(&std::free)> pixels(
        ImageCodecRegistry::Instance()->getCodec(IF_PNG)->decode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                                uint32_t(bytes.size()), path, desc),
        &std::free);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(desc.width, 64u);
    // Opaque pictures may come back without their alpha channel; texels are blue-green-red.
    const uint32_t step = PixelUtil::getNumElemBytes(desc.format);
    ASSERT_GE(step, 3u);
    auto rgb = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = pixels.get() + (size_t(y) * 64 + x) * step;
        return Rgba({p[2], p[1], p[0]});
    };
    EXPECT_EQ(rgb(0, 0), Rgba({0, 0, 255})) << "grid row 1 fills pixel rows 0-31";
    EXPECT_EQ(rgb(40, 31), Rgba({255, 0, 0}));
    EXPECT_EQ(rgb(0, 32), Rgba({255, 0, 0})) << "grid row 0 fills pixel rows 32-63";
    EXPECT_EQ(rgb(63, 63), Rgba({0, 255, 0}));

    EXPECT_FALSE(texture.toPng({}, path)) << "an empty grid is refused, not divided by";
    EXPECT_FALSE(texture.toPng(ColorGrid(3), path));
}

} // namespace
} // namespace ZELK
