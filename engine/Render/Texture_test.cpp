#include "Render/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLCallHook.h"
#include "GLES2Render/GLES2Texture.h"
#include "Image/Image.h"
#include "LogCaptureSink.h"
#include "Render/RenderState.h"
#include "Render/TextureManager.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::RenderTest;
using testing::ScopedLogRecorder;

using TextureBaseTest = RenderTest;

TEST_F(TextureBaseTest, TheNameBeforeTheFirstStarIsTheFileToRead)
{
    GLES2Texture lod("rock.png*lod", Resource::RK_ARCHIVE);
    EXPECT_EQ(lod.getName(), "rock.png*lod");
    EXPECT_EQ(lod.getFileName(), "rock.png");
    GLES2Texture star("*x", Resource::RK_ARCHIVE);
    EXPECT_EQ(star.getFileName(), "");
}

TEST_F(TextureBaseTest, ManualMipCountsAreKeptWithinOneToSixteen)
{
    ScopedLogRecorder recorder;
    GLES2Texture none("none", Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0, 4, 4, 1, 0, nullptr, 0);
    EXPECT_EQ(none.getNumMipmaps(), 1u);
    EXPECT_FALSE(recorder.contains("Over the max support mipmaps"));
    GLES2Texture many("many", Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0, 4, 4, 1, 40, nullptr, 0);
    EXPECT_EQ(many.getNumMipmaps(), 16u);
    EXPECT_TRUE(recorder.contains("Over the max support mipmaps, using the max mipmaps num."));
}

TEST_F(TextureBaseTest, OnlyASamplerWithOtherSamplingIsApplied)
{
    Texture* texture = static_cast<Texture*>(TextureManager::Instance()->getByName("DefaultBlack4x4"));
    ASSERT_NE(texture, nullptr);
    SamplerState::SamplerDesc clamp;
    clamp.addrUMode = SamplerState::AM_CLAMP;
    std::shared_ptr<SamplerState> first = renderer->createSamplerState(clamp);
    std::shared_ptr<SamplerState> twin = renderer->createSamplerState(clamp);
    std::shared_ptr<SamplerState> other = renderer->createSamplerState(SamplerState::SamplerDesc());
    GLCallLog log;
    texture->setSamplerState(first, 0);
    EXPECT_EQ(log.count("glTexParameteri"), 5u);
    log.clear();
    texture->setSamplerState(first, 0);
    texture->setSamplerState(twin, 0);
    EXPECT_EQ(log.count("glTexParameteri"), 0u);
    EXPECT_EQ(texture->getSamplerState(), twin);
    texture->setSamplerState(other, 0);
    EXPECT_EQ(log.count("glTexParameteri"), 5u);
}

TEST_F(TextureBaseTest, TgaDumpsAppendTheirExtensionOnce)
{
    Texture* texture = static_cast<Texture*>(TextureManager::Instance()->getByName("DefaultWhite4x4"));
    ASSERT_NE(texture, nullptr);
    texture->saveToTGA(scratch / "shot");
    texture->saveToTGA(scratch / "again.tga");
    const std::string shot = testing::readFile(scratch / "shot.tga");
    ASSERT_EQ(shot.size(), 18u + 4 * 4 * 4);
    EXPECT_EQ(shot[2], 2);
    EXPECT_EQ(shot[12], 4);
    EXPECT_EQ(uint8_t(shot[16]), 32);
    EXPECT_EQ(uint8_t(shot[18]), 0xFF);
    EXPECT_FALSE(testing::readFile(scratch / "again.tga").empty());
}

TEST_F(TextureBaseTest, FilesUnderAnOriginFolderAreMarked)
{
    const uint8_t texel[4] = {1, 2, 3, 255};
    Image image(texel, 1, 1, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(image.saveToFile(scratch / "logo_origin_.png", IF_PNG, 0));
    ASSERT_TRUE(image.saveToFile(scratch / "plain.png", IF_PNG, 0));
    useScratchFolder();
    Texture* origin = TextureManager::Instance()->createTexture("logo_origin_.png", 0);
    Texture* plain = TextureManager::Instance()->createTexture("plain.png", 0);
    ASSERT_TRUE(origin->load());
    ASSERT_TRUE(plain->load());
    EXPECT_TRUE(origin->isOrigin());
    EXPECT_FALSE(plain->isOrigin());
}

TEST_F(TextureBaseTest, DecodedImagesAreLimitedToTheMaximumSize)
{
    root->render.maxTextureSize = 4;
    Image wide(nullptr, 16, 4, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(wide.saveToFile(scratch / "wide.png", IF_PNG, 0));
    useScratchFolder();
    ScopedLogRecorder recorder;
    Texture* texture = TextureManager::Instance()->createTexture("wide.png", 0);
    ASSERT_TRUE(texture->load());
    EXPECT_EQ(texture->getWidth(), 4u);
    EXPECT_EQ(texture->getHeight(), 1u);
    EXPECT_TRUE(recorder.contains("Image is too large! file:"));
    EXPECT_TRUE(recorder.contains("size: 16 * 4. This image will be scaled to 4"));
}

TEST_F(TextureBaseTest, AnAutoLodCompanionHoldsTheHalfSizeImage)
{
    Image wide(nullptr, 512, 256, 1, PF_RGBA8_UNORM, 1, 1);
    Image small(nullptr, 32, 64, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(wide.saveToFile(scratch / "wide.png", IF_PNG, 0));
    ASSERT_TRUE(small.saveToFile(scratch / "small.png", IF_PNG, 0));
    useScratchFolder();
    TextureManager* manager = TextureManager::Instance();

    auto* texture = static_cast<GLES2Texture*>(manager->createTexture("wide.png", 0));
    texture->setAutoLod(true);
    Texture* companion = texture->getLodCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(manager->getByName("wide.png(autoLod)"), companion);
    ASSERT_TRUE(texture->load());
    EXPECT_EQ(texture->getWidth(), 512u);
    EXPECT_EQ(companion->getWidth(), 256u);
    EXPECT_EQ(companion->getHeight(), 128u);
    EXPECT_TRUE(companion->isLoaded());
    EXPECT_NE(companion->getHandle(), 0u);
    EXPECT_EQ(companion->getResolvedFileName(), texture->getResolvedFileName());

    // An image under 33 texels in a dimension keeps no companion.
    auto* narrow = static_cast<GLES2Texture*>(manager->createTexture("small.png", 0));
    narrow->setAutoLod(true);
    ASSERT_TRUE(narrow->load());
    EXPECT_EQ(narrow->getLodCompanion(), nullptr);
    EXPECT_EQ(manager->getByName("small.png(autoLod)"), nullptr);
}

} // namespace
} // namespace ZELK
