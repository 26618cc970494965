#include "GLES2Render/GLES2Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GLCallHook.h"
#include "Image/PixelFormat.h"
#include "LogCaptureSink.h"
#include "Render/TextureManager.h"
#include "RenderTestFixture.h"
#include "Resource/ZelkThread.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::RenderTest;
using testing::ScopedLogRecorder;

template <typename T> std::vector<uint8_t> bytesOf(std::initializer_list<T> values)
{
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), values.begin(), out.size());
    return out;
}

// Two texels of a format and what they read back as, in RGBA bytes.
struct FormatCase
{
    uint16_t format;
    std::vector<uint8_t> texels;
    std::vector<uint8_t> rgba;
};

class TextureTest : public RenderTest
{
protected:
    std::unique_ptr<Texture> create(uint16_t format, uint32_t width, uint32_t height,
                                    const std::vector<uint8_t>& bytes)
    {
        Buffer data(uint32_t(bytes.size()), const_cast<uint8_t*>(bytes.data()), false);
        return std::unique_ptr<Texture>(renderer->createTexture2D(format, 0, width, height, 1, data));
    }

    // A DDS file of one level: the 128-byte header, then the blocks.
    static std::string dds(const char* fourCC, uint32_t width, uint32_t height, uint32_t mipmaps,
                           const std::vector<uint8_t>& blocks)
    {
        std::string file(128, '\0');
        std::memcpy(&file[0], "DDS ", 4);
        std::memcpy(&file[12], &height, 4);
        std::memcpy(&file[16], &width, 4);
        std::memcpy(&file[28], &mipmaps, 4);
        std::memcpy(&file[84], fourCC, 4);
        file.append(blocks.begin(), blocks.end());
        return file;
    }

    // A PVR version 3 file of one level with no metadata.
    static std::string pvr(uint64_t pixelFormat, uint32_t width, uint32_t height, uint32_t bytes)
    {
        std::string file(52, '\0');
        const uint32_t magic = 0x03525650, one = 1;
        std::memcpy(&file[0], &magic, 4);
        std::memcpy(&file[8], &pixelFormat, 8);
        std::memcpy(&file[24], &height, 4);
        std::memcpy(&file[28], &width, 4);
        std::memcpy(&file[32], &one, 4);
        std::memcpy(&file[36], &one, 4);
        std::memcpy(&file[44], &one, 4);
        file.append(bytes, '\x55');
        return file;
    }

    Texture* loadFile(const std::string& name, const std::string& content)
    {
        scratch.write(name, content);
        useScratchFolder();
        return TextureManager::Instance()->createTexture(name, 0);
    }
};

TEST_F(TextureTest, EveryUploadableFormatReadsBackItsTexels)
{
    const std::vector<FormatCase> cases = {
        // The engine's 8-bit colour textures arrive in blue-green-red order and single channels are
        // widened to RGBA.
        {PF_R8_UNORM, {0x40, 0x80}, {0x40, 0, 0, 255, 0x80, 0, 0, 255}},
        {PF_RGB8_UNORM, {0x30, 0x20, 0x10, 3, 2, 1}, {0x10, 0x20, 0x30, 255, 1, 2, 3, 255}},
        {PF_RGBA8_UNORM, {0x30, 0x20, 0x10, 0x40, 3, 2, 1, 4}, {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}},
        {PF_BGRA8_UNORM, {0x30, 0x20, 0x10, 0x40, 3, 2, 1, 4}, {0x10, 0x20, 0x30, 0x40, 1, 2, 3, 4}},
        {PF_A8_UNORM, {0x40, 0x80}, {0, 0, 0, 0x40, 0, 0, 0, 0x80}},
        // Luminance reads back in red.
        {PF_RG8_UNORM, {0x40, 0x80, 0x10, 0xFF}, {0x40, 0, 0, 0x80, 0x10, 0, 0, 0xFF}},
        {PF_RGBA4_UNORM, bytesOf<uint16_t>({0xF00F, 0x0F0F}), {255, 0, 0, 255, 0, 255, 0, 255}},
        {PF_RGBA5_5_5_1_UNORM, bytesOf<uint16_t>({0xF801, 0x07C1}), {255, 0, 0, 255, 0, 255, 0, 255}},
        {PF_R16_FLOAT, bytesOf<uint16_t>({0x3C00, 0x3800}), {255, 0, 0, 255, 128, 0, 0, 255}},
        {PF_RG16_FLOAT,
         bytesOf<uint16_t>({0x3C00, 0x3800, 0x3800, 0x3C00}),
         {255, 0, 0, 128, 128, 0, 0, 255}},
        {PF_RGB16_FLOAT,
         bytesOf<uint16_t>({0x3C00, 0x3800, 0, 0, 0x3C00, 0x3800}),
         {255, 128, 0, 255, 0, 255, 128, 255}},
        {PF_RGBA16_FLOAT,
         bytesOf<uint16_t>({0x3C00, 0, 0x3800, 0x3C00, 0, 0x3C00, 0, 0x3800}),
         {255, 0, 128, 255, 0, 255, 0, 128}},
        {PF_RGB16_UNORM,
         bytesOf<uint16_t>({0xFFFF, 0x8000, 0, 0, 0, 0xFFFF}),
         {255, 128, 0, 255, 0, 0, 255, 255}},
        {PF_R32_FLOAT, bytesOf<float>({1.0f, 0.5f}), {255, 0, 0, 255, 128, 0, 0, 255}},
        {PF_RG32_FLOAT, bytesOf<float>({1.0f, 0.5f, 0.0f, 1.0f}), {255, 0, 0, 128, 0, 0, 0, 255}},
        {PF_RGB32_FLOAT,
         bytesOf<float>({1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f}),
         {255, 128, 0, 255, 0, 0, 255, 255}},
        {PF_RGBA32_FLOAT,
         bytesOf<float>({1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 1.0f}),
         {255, 0, 0, 128, 0, 255, 0, 255}},
    };
    for (const FormatCase& c : cases) {
        const char* name = PixelUtil::getFormatName(c.format);
        std::unique_ptr<Texture> texture = create(c.format, 2, 1, c.texels);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_TRUE(texture->isCreated()) << name;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(texture->readPixels(rgba)) << name;
        ASSERT_EQ(rgba.size(), 8u) << name;
        for (size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(rgba[i], c.rgba[i], 1) << name << " byte " << i;
    }
}

TEST_F(TextureTest, DepthFormatsCreateStorage)
{
    for (uint16_t format :
         {PF_D16_UNORM, PF_D24_UNORM, PF_D24_UNORM_S8_UINT, PF_D32_FLOAT, PF_D16_UNORM_OES}) {
        std::unique_ptr<Texture> texture = create(format, 4, 4, {});
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isCreated()) << PixelUtil::getFormatName(format);
        EXPECT_NE(texture->getHandle(), 0u);
    }
}

TEST_F(TextureTest, AFormatWithoutAGLMappingIsRefusedWithALogLine)
{
    ScopedLogRecorder recorder;
    std::unique_ptr<Texture> texture = create(PF_R16_UNORM, 2, 1, {0, 0, 0, 0});
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->isCreated());
    EXPECT_TRUE(recorder.contains("[] ====> glError"));
}

TEST_F(TextureTest, SubImageWritesReachTheTexture)
{
    std::unique_ptr<Texture> texture = create(PF_RGBA8_UNORM, 2, 2, std::vector<uint8_t>(16, 0));
    // Sub-image writes take the GL order of the texture's format (RGBA here).
    const uint8_t texel[4] = {9, 8, 7, 6};
    const float rect[4] = {1, 1, 2, 2};
    ASSERT_TRUE(texture->updateSubTex2D(0, rect, texel, false));
    EXPECT_FALSE(texture->updateSubTex2D(1, rect, texel, false));
    std::vector<uint8_t> rgba;
    texture->readPixels(rgba);
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin() + 12, rgba.end()), (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST_F(TextureTest, ATextureArrayHoldsRgbaLayers)
{
    Texture* array = TextureManager::Instance()->create2DArray("layers", PF_R8_UNORM, 0, 4, 4, 3);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->getTextureType(), uint32_t(Texture::TEX_TYPE_2D_ARRAY));
    EXPECT_EQ(array->getDepth(), 3u);
    root->render.glesVersion = 2;
    EXPECT_EQ(TextureManager::Instance()->create2DArray("old", PF_RGBA8_UNORM, 0, 4, 4, 3), nullptr);
}

TEST_F(TextureTest, AnS3tcDdsLoadsWithoutDecoding)
{
    // One DXT1 block: colour 0 pure red, every texel index 0.
    const std::vector<uint8_t> block = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    Texture* texture = loadFile("red.dds", dds("DXT1", 4, 4, 1, block));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->load());
    EXPECT_TRUE(texture->isCompressed());
    EXPECT_EQ(texture->getUploadedBytes(), 8u);
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(texture->readPixels(rgba));
    EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(TextureTest, CompressedFormatsTheDeviceLacksFailWithAClearLine)
{
    struct Case
    {
        const char* file;
        std::string content;
        const char* family;
    };
    const Case cases[] = {{"etc1.pvr", pvr(6, 4, 4, 8), "ETC1"},
                          {"pvrtc.pvr", pvr(2, 8, 8, 32), "PVRTC"},
                          {"atc.dds", dds("ATC ", 4, 4, 1, std::vector<uint8_t>(8, 0)), "ATC"}};
    for (const Case& c : cases) {
        ScopedLogRecorder recorder;
        Texture* texture = loadFile(c.file, c.content);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->load()) << c.file;
        EXPECT_EQ(texture->getHandle(), 0u);
        EXPECT_TRUE(recorder.contains(std::string(c.family) + " compressed data")) << c.file;
    }
}

TEST_F(TextureTest, TruncatedContainersAreRefusedBeforeReadingPastTheirEnd)
{
    struct Case
    {
        const char* file;
        std::string content;
    };
    std::string ktx = "\xABKTX 11\xBB\r\n\x1A\n";
    ktx.resize(64, '\0');
    const uint32_t endian = 0x04030201, keyValueBytes = 0x7FFFFFFF;
    std::memcpy(&ktx[12], &endian, 4);
    std::memcpy(&ktx[60], &keyValueBytes, 4);
    const Case cases[] = {
        {"short.dds", dds("DXT5", 64, 64, 2, std::vector<uint8_t>(16, 0))}, // levels missing
        {"header.dds", std::string("DDS ") + std::string(40, '\0')},        // header cut
        {"meta.ktx", ktx},                                                  // key/value past the end
        {"short.pvr", pvr(6, 64, 64, 16)},                                  // level missing
        // Level sizes that wrap in 32 bits, and a size beyond what the device can hold.
        {"wrap.dds", dds("DXT1", 0xFFFFFFFFu, 0xFFFFFFFFu, 16, std::vector<uint8_t>(64, 0))},
        {"huge.dds", dds("DXT5", 65536, 65536, 1, std::vector<uint8_t>(64, 0))},
        {"empty.dds", dds("DXT1", 0, 4, 1, std::vector<uint8_t>(8, 0))},
    };
    root->render.caps.etc1 = true; // so the PVR gets as far as its level sizes
    for (const Case& c : cases) {
        Texture* texture = loadFile(c.file, c.content);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->load()) << c.file;
    }
}

TEST_F(TextureTest, ConversionsRunOnTheStreamThreadAndQueuedWritesFollowTheUpload)
{
    StreamThread* stream = StreamThread::create();
    stream->Startup();
    // Blue-green-red bytes need converting: the upload waits for the stream thread.
    std::unique_ptr<Texture> texture = create(PF_RGBA8_UNORM, 2, 1, {0x30, 0x20, 0x10, 0xFF, 3, 2, 1, 0xFF});
    std::unique_ptr<Texture> dropped = create(PF_RGBA8_UNORM, 2, 1, std::vector<uint8_t>(8, 0));
    EXPECT_FALSE(texture->isReady());
    const uint8_t texel[4] = {9, 8, 7, 6};
    const float rect[4] = {1, 0, 2, 1};
    EXPECT_TRUE(texture->updateSubTex2D(0, rect, texel, false));
    dropped.reset(); // a texture gone before its answer leaves a harmless event behind
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!texture->isReady() && std::chrono::steady_clock::now() < deadline) {
        stream->RespondEvents();
        std::this_thread::yield();
    }
    ASSERT_TRUE(texture->isReady());
    std::vector<uint8_t> rgba;
    texture->readPixels(rgba);
    EXPECT_EQ(rgba, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 9, 8, 7, 6}));
    stream->Shutdown();
    StreamThread::destroy();
}

} // namespace
} // namespace ZELK
