#include "Render/TextureManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "LogCaptureSink.h"
#include "Render/Texture.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;

class TextureManagerTest : public RenderTest
{
protected:
    TextureManager* textures() { return TextureManager::Instance(); }
    Texture* manual(const std::string& name, uint32_t mipmaps)
    {
        const std::vector<uint8_t> pixels(64 * 64 * 4 * 2, 0x7F);
        return textures()->createManual(name, Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0, 64, 64, 1, mipmaps,
                                        pixels.data(), uint32_t(pixels.size()));
    }
};

TEST_F(TextureManagerTest, ManualMipCountsAreClampedToOneThroughSixteen)
{
    const struct
    {
        uint32_t asked, made;
        bool logged;
    } cases[] = {{0, 1, false}, {16, 16, false}, {17, 16, true}, {uint32_t(-1), 16, true}};
    int n = 0;
    for (const auto& c : cases) {
        ScopedLogRecorder recorder;
        Texture* t = manual("mips" + std::to_string(n++), c.asked);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getNumMipmaps(), c.made) << c.asked;
        EXPECT_EQ(recorder.contains("Over the max support mipmaps, using the max mipmaps num."), c.logged);
    }
}

TEST_F(TextureManagerTest, ANameAlreadyTakenGivesTheExistingTextureWithOneMoreUse)
{
    Texture* first = manual("shared", 1);
    ASSERT_NE(first, nullptr);
    const int32_t uses = first->getRefCount();
    EXPECT_EQ(manual("shared", 4), first);
    EXPECT_EQ(first->getRefCount(), uses + 1);
    EXPECT_TRUE(textures()->destroyTexture(first));
    EXPECT_EQ(textures()->getByName("shared"), first) << "one use is left";
    EXPECT_TRUE(textures()->destroyTexture(first));
    EXPECT_EQ(textures()->getByName("shared"), nullptr);
    EXPECT_FALSE(textures()->destroyTexture(nullptr));
}

TEST_F(TextureManagerTest, DefaultTexturesAndImageSizes)
{
    ASSERT_NE(textures()->getDefaultBlack(), nullptr);
    EXPECT_EQ(textures()->getDefaultBlack()->getName(), "DefaultBlack4x4");
    EXPECT_EQ(textures()->getDefaultWhite()->getName(), "DefaultWhite4x4");
    EXPECT_EQ(textures()->getImageWidthAndHeight("no_such_image.png"), std::make_pair(-1, -1));
    textures()->destroyDefaultTextures();
    EXPECT_EQ(textures()->getByName("DefaultWhite4x4"), nullptr);
}

} // namespace
} // namespace ZELK
