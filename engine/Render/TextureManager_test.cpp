#include "Render/TextureManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <vector>

#include "LogCaptureSink.h"
#include "Render/Texture.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

using testing::RenderTest;
using testing::ScopedLogRecorder;
using testing::tgaOf;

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

TEST_F(TextureManagerTest, ACubeFromOneImageIsSharedWhenKeptAndOtherwiseRefused)
{
    Texture* kept = manual("sky.png", 1);
    ASSERT_NE(kept, nullptr);
    const int32_t uses = kept->getRefCount();
    EXPECT_EQ(textures()->createCubeTextureFromImage("sky", 0), kept);
    EXPECT_EQ(kept->getRefCount(), uses + 1);
    ScopedLogRecorder recorder;
    EXPECT_EQ(textures()->createCubeTextureFromImage("night", 0), nullptr);
    EXPECT_TRUE(recorder.contains("night.png: a cube texture needs six face images"));
    EXPECT_EQ(textures()->getByName("night.png"), nullptr) << "nothing stays registered";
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

TEST_F(TextureManagerTest, CubeTexturesAreSharedByTheirFacesAndReleasedByTheLastHolder)
{
    std::vector<std::string> faces;
    const uint8_t colours[6][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    for (int i = 0; i < 6; ++i) {
        faces.push_back("face" + std::to_string(i) + ".tga");
        scratch.write(faces.back(), tgaOf(colours[i][0], colours[i][1], colours[i][2]));
    }
    useScratchFolder();
    Texture* cube = textures()->createCubeTextureFromFaces(faces, 36);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getName(), TextureManager::cubeKey(faces));
    EXPECT_EQ(cube->getTextureType(), uint32_t(Texture::TEX_TYPE_CUBE_MAP));
    EXPECT_EQ(cube->getWidth(), 2u);
    // The -y face (the fourth) holds yellow.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube->getHandle());
    std::vector<uint8_t> texels(2 * 2 * 4);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(std::vector<uint8_t>(texels.begin(), texels.begin() + 4),
              (std::vector<uint8_t>{255, 255, 0, 255}));

    EXPECT_EQ(textures()->createCubeTextureFromFaces(faces, 36), cube);
    EXPECT_FALSE(textures()->releaseCubeTexture(faces)) << "still held twice";
    textures()->destroyTexture(cube);
    {
        ScopedLogRecorder log;
        for (size_t n = 2; n <= 5; ++n)
            EXPECT_FALSE(
                textures()->releaseCubeTexture(std::vector<std::string>(faces.begin(), faces.begin() + n)));
        EXPECT_TRUE(log.contains("give one base name or six faces"));
        EXPECT_NE(textures()->getByName(TextureManager::cubeKey(faces)), nullptr);
    }
    EXPECT_TRUE(textures()->releaseCubeTexture(faces));
    EXPECT_EQ(textures()->getByName(TextureManager::cubeKey(faces)), nullptr);
}

TEST_F(TextureManagerTest, ABaseNameStandsForItsSixFacesAndAMissingFaceMakesNothing)
{
    EXPECT_EQ(TextureManager::cubeKey(TextureManager::cubeFaceNames("sky")),
              "sky_right.pngsky_left.pngsky_top.pngsky_bottom.pngsky_back.pngsky_front.png@@");
    ScopedLogRecorder log;
    EXPECT_EQ(textures()->createCubeTexture("nosky", 36), nullptr);
    EXPECT_TRUE(log.contains("face nosky_right.png does not load"));
    EXPECT_EQ(textures()->getByName(TextureManager::cubeKey(TextureManager::cubeFaceNames("nosky"))),
              nullptr);
    EXPECT_FALSE(textures()->releaseCubeTexture({"nosky"}));
}

} // namespace
} // namespace ZELK
