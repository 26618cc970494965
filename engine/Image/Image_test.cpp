#include "Image/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "ResourceFixtures.h"

namespace ZELK {
namespace {

TEST(ImageTest, FormatsFollowTheExtension)
{
    for (const char* name : {"photo.JPEG", "photo.jpe", "photo.jpg"})
        EXPECT_EQ(Image::getImageFormatByExt(name), uint32_t(IF_JPG)) << name;
    EXPECT_EQ(Image::getImageFormatByExt("atlas.pvr"), uint32_t(IF_UNKNOWN));
    EXPECT_EQ(Image::getImageFormatByExt("noext"), uint32_t(IF_UNKNOWN));
    EXPECT_STREQ(Image::getShortFormatName(IF_PVR), "UNKNOWN");
    EXPECT_STREQ(Image::getLongFormatName(99), "IF_UNKNOWN");
}

TEST(ImageTest, FacesAndLevelsLieOneAfterTheOther)
{
    Image cube(nullptr, 4, 4, 1, PF_RGBA8_UNORM, 6, 1);
    EXPECT_EQ(cube.getSize(), 6u * 64u);
    EXPECT_TRUE(cube.hasFlag(Image::IF_CUBEMAP));
    EXPECT_EQ(static_cast<uint8_t*>(cube.getPixelBox(3, 0).data), cube.getData() + 3 * 64);
    Image chain(nullptr, 4, 4, 1, PF_RGBA8_UNORM, 1, 3);
    EXPECT_EQ(chain.getSize(), 64u + 16u + 4u);
    const PixelBox level2 = chain.getPixelBox(0, 2);
    EXPECT_EQ(level2.getWidth(), 1u);
    EXPECT_EQ(static_cast<uint8_t*>(level2.data), chain.getData() + 80);
    EXPECT_THROW(Image(nullptr, 1, 1, 1, PF_R8_UNORM, 2, 1), Exception);
}

TEST(ImageTest, NearestResizeTakesEverySecondTexel)
{
    std::vector<uint8_t> texels(16 * 4);
    for (size_t i = 0; i < 16; ++i)
        texels[i * 4] = uint8_t(i);
    Image image(texels.data(), 4, 4, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(image.resize(2, 2, Image::FILTER_NEAREST));
    const uint8_t* p = image.getData();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[4], 2);
    EXPECT_EQ(p[8], 8);
    EXPECT_EQ(p[12], 10);
    EXPECT_EQ(image.getNumMipmaps(), 0u);
}

TEST(ImageTest, BilinearUpscaleStaysInsideTheSource)
{
    const uint8_t texels[4] = {0, 255, 0, 255};
    Image image(texels, 2, 2, 1, PF_R8_UNORM, 1, 1);
    ASSERT_TRUE(image.resize(7, 5, Image::FILTER_BILINEAR));
    EXPECT_EQ(image.getWidth(), 7u);
    const uint8_t* p = image.getData();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[6], 255);
}

TEST(ImageTest, CropScaledCopiesTakeTheCentredBand)
{
    std::vector<uint8_t> rows(400 * 400);
    for (uint32_t y = 0; y < 400; ++y)
        std::fill(rows.begin() + y * 400, rows.begin() + (y + 1) * 400,
                  uint8_t(y < 100 || y >= 300 ? 0 : 200));
    Image square(rows.data(), 400, 400, 1, PF_R8_UNORM, 1, 1);
    std::unique_ptr<Image> band(square.createCropScaledCopy(200, 100));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getWidth(), 200u);
    EXPECT_EQ(band->getHeight(), 100u);
    EXPECT_EQ(band->getData()[0], 200);
    Image tall(nullptr, 100, 400, 1, PF_R8_UNORM, 1, 1);
    EXPECT_EQ(tall.createCropScaledCopy(200, 100), nullptr);
}

TEST(ImageTest, SavingPicksTheCodecByExtensionAndRoundTrips)
{
    ImageCodecRegistry::create();
    testing::TempDir dir;
    const uint8_t texels[8] = {10, 20, 30, 255, 40, 50, 60, 255};
    Image image(texels, 2, 1, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(image.saveToFile(dir / "shot.png", IF_UNKNOWN, 0));
    std::string bytes = testing::readFile(dir / "shot.png");
    std::unique_ptr<Image> back(Image::CreateFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                        uint32_t(bytes.size()), IF_PNG));
    ASSERT_NE(back, nullptr);
    float c[4];
    back->getColourAt(c, 1, 0, 0);
    EXPECT_NEAR(c[0], 40 / 255.0f, 1e-6f);
    EXPECT_NEAR(c[2], 60 / 255.0f, 1e-6f);

    testing::ScopedLogRecorder recorder;
    EXPECT_FALSE(image.saveToFile(dir / "noext", IF_UNKNOWN, 0));
    EXPECT_TRUE(recorder.contains("Unknown image format."));
    EXPECT_EQ(Image::CreateFromMemory(texels, 8, 42), nullptr);
    EXPECT_TRUE(
        recorder.contains("Unable to load image from memory: Image format [IF_UNKNOWN] is unknown..."));
    EXPECT_EQ(ImageCodecRegistry::Instance()->getCodec(7), nullptr);
    EXPECT_EQ(ImageCodecRegistry::Instance()->getCodec(IF_TGA)->getFormat(), uint32_t(IF_TGA));
    ImageCodecRegistry::destroy();
}

} // namespace
} // namespace ZELK
