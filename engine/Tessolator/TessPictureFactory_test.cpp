#include "Tessolator/TessPictureFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "FrameTestFixture.h"
#include "Render/GPUBuffer.h"
#include "Render/Renderable.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Scene/Camera.h"
#include "Tessolator/TessManager.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace {

const char* const kVertex = R"(#version 330
uniform mat4 matWVP;
in vec3 inPosition;
in vec2 inTexCoord;
out vec2 texCoord;
void main()
{
    texCoord = inTexCoord;
    gl_Position = matWVP * vec4(inPosition, 1.0);
}
)";
const char* const kPixel = R"(#version 330
uniform sampler2D texSampler_texture;
in vec2 texCoord;
out vec4 fragColor;
void main()
{
    fragColor = texture(texSampler_texture, texCoord);
}
)";

// A quad vertex of the standard tessellated layout: position, colour, texture coordinate.
struct QuadVertex
{
    float x, y, z;
    uint8_t colour[4];
    float u, v;
};
static_assert(sizeof(QuadVertex) == TessPictureFactory::kVertexStride, "quad vertices are 24 bytes");

// A renderable that only records that it was drawn.
class CountingRenderable : public Renderable
{
public:
    void render(Renderer*) override { ++renders; }
    int renders = 0;
};

class PictureTest : public testing::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
        programs->addShaderProgramFromSource("picture", kVertex, kPixel);
        factory = std::make_unique<TessPictureFactory>();
        factory->setProgram(programs->findShaderProgram("picture"));
        factory->createBlendState(BlendDesc());
        factory->createDepthStencilState(DepthStencilDesc()); // test and write, less-than
        RasterizerDesc raster;
        raster.cullMode = RasterizerDesc::CULL_NONE;
        factory->createRasterizerState(raster);
        factory->createRenderInput(
            {{VS_POSITION, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}});
        SamplerState::SamplerDesc sampler;
        sampler.minFilter = sampler.magFilter = SamplerState::FO_POINT;
        factory->createSamplerState(sampler);
    }

    void TearDown() override
    {
        factory.reset();
        for (GPUBuffer* b : buffers)
            delete b;
        textures.clear();
        FrameTest::TearDown();
    }

    Texture* solid(uint8_t r, uint8_t g, uint8_t b)
    {
        // Pixels handed to a new RGBA texture come in blue-green-red order, as decoded images do.
        std::array<uint8_t, 4> texel = {b, g, r, 255};
        textures.emplace_back(
            renderer->createTexture2D(PF_RGBA8_UNORM, 0x24, 1, 1, 1, Buffer(4, texel.data(), false)));
        return textures.back().get();
    }

    // One quad over clip-space x in [x0, x1] and y in [-1, 0.5].
    TessPictureFactory::PictureItem quad(float x0, float x1, Texture* texture)
    {
        const QuadVertex v[4] = {{x0, -1, 0, {255, 255, 255, 255}, 0, 0},
                                 {x1, -1, 0, {255, 255, 255, 255}, 1, 0},
                                 {x1, 0.5f, 0, {255, 255, 255, 255}, 1, 1},
                                 {x0, 0.5f, 0, {255, 255, 255, 255}, 0, 1}};
        uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        TessPictureFactory::PictureItem item;
        item.quadCount = 1;
        item.vertexBuffer =
            renderer->createVertexBuffer(4, Buffer(sizeof v, const_cast<QuadVertex*>(v), false));
        item.indexBuffer = renderer->createIndexBuffer(4, Buffer(sizeof indices, indices, false));
        item.texture = texture;
        buffers.push_back(item.vertexBuffer);
        buffers.push_back(item.indexBuffer);
        return item;
    }

    static std::array<uint8_t, 4> texel(const std::vector<uint8_t>& rgba, uint32_t x, uint32_t y)
    {
        const size_t i = (size_t(y) * TessPictureFactory::kPictureSize + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    std::unique_ptr<TessPictureFactory> factory;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<GPUBuffer*> buffers;
};

using Texel = std::array<uint8_t, 4>;

TEST_F(PictureTest, QuadsDrawIntoASmallTextureWithTheirOwnTextures)
{
    // A new camera's view-projection is the identity: vertices are in clip space.
    Camera camera(Camera::PM_ORTHOGRAPHIC, false);
    CountingRenderable extra;
    TessPictureFactory::PictureItem skipped = quad(-1, 1, solid(0, 0, 255));
    skipped.quadCount = 0;
    const std::vector<TessPictureFactory::PictureItem> items = {quad(-1, 0, solid(255, 0, 0)), skipped,
                                                                quad(0, 1, solid(0, 255, 0))};
    const uint32_t hostFrameBuffer = renderer->getCurrentFrameBuffer();
    std::unique_ptr<Texture> picture(factory->renderPicture(items, {&extra}, camera, nullptr));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(renderer->getCurrentFrameBuffer(), hostFrameBuffer) << "drawing goes on where it was";
    EXPECT_EQ(picture->getWidth(), 128u);
    EXPECT_EQ(picture->getHeight(), 128u);
    EXPECT_EQ(extra.renders, 1);

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(picture->readPixels(rgba));
    ASSERT_EQ(rgba.size(), 128u * 128u * 4u);
    EXPECT_EQ(texel(rgba, 10, 10), Texel({255, 0, 0, 255}));
    EXPECT_EQ(texel(rgba, 117, 10), Texel({0, 255, 0, 255}))
        << "a skipped item leaves the texture bound before";
    EXPECT_EQ(texel(rgba, 10, 120), Texel({0, 0, 0, 0})) << "outside the quads the clear shows";

    // Drawing again into the same texture clears it first; no items still renders the extras.
    EXPECT_EQ(factory->renderPicture({}, {&extra}, camera, picture.get()), picture.get());
    EXPECT_EQ(extra.renders, 2);
    ASSERT_TRUE(picture->readPixels(rgba));
    EXPECT_EQ(texel(rgba, 10, 10), Texel({0, 0, 0, 0}));
}

TEST_F(PictureTest, TheTessellationManagersFactoryDrawsBlockPictures)
{
    TessManager* tess = TessManager::create();
    tess->initialize();
    TessPictureFactory* standard = tess->getPictureFactory();
    ASSERT_NE(standard, nullptr);
    Camera camera(Camera::PM_ORTHOGRAPHIC, false);
    std::unique_ptr<Texture> picture(
        standard->renderPicture({quad(-1, 1, solid(0, 0, 255))}, {}, camera, nullptr));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(picture && picture->readPixels(rgba));
    EXPECT_EQ(texel(rgba, 64, 40), Texel({0, 0, 255, 255}));
    EXPECT_EQ(texel(rgba, 64, 120), Texel({0, 0, 0, 0}));
    picture.reset();
    Singleton<TessManager>::destroy();
}

} // namespace
} // namespace ZELK
