#include "GLES2Render/GLES2Renderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "GLCallHook.h"
#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2GPUBuffer.h"
#include "GLES2Render/GLES2RenderInput.h"
#include "GLES2Render/GLES2RenderTarget.h"
#include "GLES2Render/GLES2Texture.h"
#include "Image/Image.h"
#include "LogCaptureSink.h"
#include "Render/GPUBuffer.h"
#include "Render/RenderTarget.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Render/TextureManager.h"
#include "RenderTestFixture.h"
#include "UI/Viewport.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::GLTestContext;
using testing::RenderTest;
using testing::ScopedLogRecorder;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Rgba
{
    uint8_t r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

class RendererTest : public RenderTest
{
public:
    Rgba pixelAt(const std::vector<uint8_t>& pixels, int x, int y)
    {
        const size_t i = (size_t(y) * GLTestContext::kWidth + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    std::vector<uint8_t> readBack()
    {
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(renderer->readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, pixels));
        return pixels;
    }

    void clearTo(float r, float g, float b)
    {
        ClearColour c;
        c.r = r, c.g = g, c.b = b, c.a = 1.0f;
        renderer->clear(c, true, true, true);
    }

    // A GPU buffer of the given values (vertex or index).
    template <typename T> GPUBuffer* makeBuffer(uint32_t kind, const std::vector<T>& values)
    {
        Buffer data(uint32_t(values.size() * sizeof(T)), const_cast<T*>(values.data()), false);
        return renderer->createBuffer(kind, 4, data);
    }
};

TEST_F(RendererTest, StartUpProbesTheDeviceAndMakesTheDefaultStatesCurrent)
{
    const DeviceCapabilities& caps = root->render.caps;
    // A desktop driver lists none of the GLES depth names: the probe sets both flags itself.
    EXPECT_TRUE(caps.depth24);
    EXPECT_TRUE(caps.depth32);
    EXPECT_FALSE(caps.etc1);
    EXPECT_FALSE(caps.pvrtc);
    EXPECT_FALSE(caps.atc);
    ASSERT_GE(caps.version.size(), 3u);
    EXPECT_EQ(caps.version.front(), ' ');
    EXPECT_EQ(caps.version.back(), ' ');

    EXPECT_TRUE(renderer->isInitialized());
    EXPECT_EQ(renderer->getBackendValue(), 32u);
    ASSERT_NE(renderer->getMainViewport(), nullptr);
    EXPECT_EQ(renderer->getMainViewport()->getWidth(), uint32_t(GLTestContext::kWidth));
    ASSERT_NE(renderer->getCurrentBlendDesc(), nullptr);
    EXPECT_EQ(renderer->getCurrentBlendDesc()->colorWriteMask, CMASK_ALL);
    ASSERT_NE(renderer->getCurrentDepthStencilDesc(), nullptr);
    EXPECT_EQ(renderer->getCurrentDepthStencilDesc()->depthFunc, RenderState::CF_LESS);
    ASSERT_NE(renderer->getCurrentRasterizerDesc(), nullptr);
    EXPECT_EQ(renderer->getCurrentRasterizerDesc()->cullMode, RasterizerDesc::CULL_BACK);
    // The frame buffer bound at start-up is the host's: it becomes the back buffer.
    ASSERT_NE(RenderTargetManager::Instance(), nullptr);
    auto* backBuffer = static_cast<GLES2RenderTarget*>(
        RenderTargetManager::Instance()->getRenderTargetByID(RTI_DefaultBackBuffer));
    ASSERT_NE(backBuffer, nullptr);
    EXPECT_EQ(backBuffer->getFrameBufferName(), gl.frameBuffer());
    EXPECT_NE(ShaderProgramManager::getSingletonPtr()->findShaderProgram("PlainTexture"), nullptr);
    EXPECT_NE(TextureManager::Instance()->getByName("DefaultWhite4x4"), nullptr);
}

TEST_F(RendererTest, ClearFillsTheFrameBufferWithTheColour)
{
    clearTo(1.0f, 0.0f, 0.0f);
    const std::vector<uint8_t> pixels = readBack();
    ASSERT_EQ(pixels.size(), size_t(GLTestContext::kWidth) * GLTestContext::kHeight * 4);
    EXPECT_EQ(pixelAt(pixels, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, 63, 63), (Rgba{255, 0, 0, 255}));
}

TEST_F(RendererTest, ReadPixelsSizesTheBufferForFourBytesAPixel)
{
    std::vector<uint8_t> pixels(3);
    ASSERT_TRUE(renderer->readPixels(0, 0, 5, 7, pixels));
    EXPECT_EQ(pixels.size(), 5u * 7u * 4u);
}

// A full-screen quad as two clockwise triangles (the default front face), positions and texture
// coordinates, drawn through a render input of the given program.
struct ScreenQuad
{
    ScreenQuad(RendererTest& test, GLES2Renderer* renderer, ShaderProgram* program, float z = 0.0f)
    {
        const std::vector<float> vertices = {-1, -1, z, 0, 0, -1, 1, z, 0, 1, 1, 1, z, 1, 1, 1, -1, z, 1, 0};
        const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
        vb = test.makeBuffer(GPUBuffer::GBT_VERTEX, vertices);
        ib = test.makeBuffer(GPUBuffer::GBT_INDEX, indices);
        input = renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}},
                                            program);
        input->setVertexBuffer(vb, input->vertexStride, ib, 6);
    }
    ~ScreenQuad()
    {
        delete input;
        delete vb;
        delete ib;
    }
    GPUBuffer* vb;
    GPUBuffer* ib;
    RenderInput* input;
};

void setUniform(ShaderProgram* program, const char* name, ShaderParamType type, const void* value)
{
    program->setUniform(program->getParamPhysicsIndex(name), value, type, 1);
}

TEST_F(RendererTest, DrawsATexturedQuadWithAProgramFromTheShaderDefinitions)
{
    // Texel (0, 0) red, (1, 0) green, (0, 1) blue, (1, 1) white, saved as PNG through the codec and
    // loaded back by name through the texture manager.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    Image image(texels, 2, 2, 1, PF_RGBA8_UNORM, 1, 1);
    ASSERT_TRUE(image.saveToFile(scratch / "quadrants.png", IF_PNG, 0));
    useScratchFolder();
    Texture* texture = TextureManager::Instance()->createTexture("quadrants.png", 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->load());
    EXPECT_EQ(texture->getWidth(), 2u);

    SamplerState::SamplerDesc nearest;
    nearest.minFilter = nearest.magFilter = SamplerState::FO_POINT;
    nearest.mipFilter = SamplerState::FO_NONE;
    nearest.addrUMode = nearest.addrVMode = SamplerState::AM_CLAMP;
    texture->setSamplerState(renderer->createSamplerState(nearest), 0);
    renderer->setTexture(0, texture);

    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainTexture");
    ASSERT_NE(program, nullptr);
    program->bind();
    ASSERT_TRUE(program->isLinked());
    const float tint[4] = {1.0f, 1.0f, 0.0f, 1.0f};
    const int32_t unit = 0;
    setUniform(program, "matWVP", SPT_MAT4, kIdentity);
    setUniform(program, "color", SPT_VEC4, tint);
    setUniform(program, "texSampler", SPT_SAMPLER, &unit);
    program->bindUniforms();

    clearTo(0.0f, 0.0f, 0.0f);
    ScreenQuad quad(*this, renderer, program);
    renderer->render(quad.input, true, false);

    // The yellow tint keeps red and green, removes blue and turns white yellow.
    const std::vector<uint8_t> pixels = readBack();
    EXPECT_EQ(pixelAt(pixels, 8, 8), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, 56, 8), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, 8, 56), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(pixels, 56, 56), (Rgba{255, 255, 0, 255}));
    TextureManager::Instance()->releaseTexture(texture);
}

TEST_F(RendererTest, ClearingDepthKeepsTheDepthStateInStepAndClearsToTheFarPlane)
{
    DepthStencilDesc noWrites;
    noWrites.writeDepth = false;
    DepthStencilState* state = renderer->createDepthStencilState(noWrites);
    renderer->setDepthStencilState(state);
    clearTo(0.0f, 0.0f, 0.0f);
    // The description keeps its comparison: GL still has CF_LESS.
    EXPECT_EQ(renderer->getCurrentDepthStencilDesc()->depthFunc, RenderState::CF_LESS);

    // A quad half way into the depth range passes a less-than test against the cleared depth.
    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainColor");
    ASSERT_NE(program, nullptr);
    program->bind();
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    setUniform(program, "matWVP", SPT_MAT4, kIdentity);
    setUniform(program, "color", SPT_VEC4, green);
    program->bindUniforms();
    ScreenQuad quad(*this, renderer, program, 0.5f);
    renderer->render(quad.input, true, false);
    EXPECT_EQ(pixelAt(readBack(), 32, 32), (Rgba{0, 255, 0, 255}));
    delete state;
}

// One state change: what to change in a default description and the GL calls it must cost.
struct StateCase
{
    const char* what;
    std::function<void(BlendDesc&, DepthStencilDesc&, RasterizerDesc&)> change;
    std::vector<std::string> calls;
};

TEST_F(RendererTest, StateChangesIssueOnlyTheCallsOfWhatChanged)
{
    const std::vector<StateCase> cases = {
        {"nothing", [](BlendDesc&, DepthStencilDesc&, RasterizerDesc&) {}, {}},
        {"blend factor alpha",
         [](BlendDesc& b, DepthStencilDesc&, RasterizerDesc&) { b.blendFactor.a = 0.5f; },
         {"glBlendColor"}},
        {"blending on",
         [](BlendDesc& b, DepthStencilDesc&, RasterizerDesc&) { b.blendEnable = true; },
         {"glEnable"}},
        {"alpha operation",
         [](BlendDesc& b, DepthStencilDesc&, RasterizerDesc&) { b.alphaBlendOP = BlendDesc::BOP_MAX; },
         {"glBlendEquationSeparate"}},
        {"source factor",
         [](BlendDesc& b, DepthStencilDesc&, RasterizerDesc&) { b.srcBlend = BlendDesc::BF_SRC_ALPHA; },
         {"glBlendFuncSeparate"}},
        {"write mask",
         [](BlendDesc& b, DepthStencilDesc&, RasterizerDesc&) { b.colorWriteMask = CMASK_RED; },
         {"glColorMask"}},
        {"depth test off",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.depthEnable = false; },
         {"glDisable"}},
        {"depth writes off",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.writeDepth = false; },
         {"glDepthMask"}},
        {"depth function",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.depthFunc = RenderState::CF_LESS_EQUAL; },
         {"glDepthFunc"}},
        {"front reference",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.frontStencilRef = 3; },
         {"glStencilFuncSeparate"}},
        {"back pass operation",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) {
             d.backStencilPassOP = DepthStencilDesc::SOP_ZERO;
         },
         {"glStencilOpSeparate"}},
        {"front write mask",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.frontStencilWriteMask = 1; },
         {"glStencilMaskSeparate"}},
        {"back stencil on",
         [](BlendDesc&, DepthStencilDesc& d, RasterizerDesc&) { d.backStencilEnable = true; },
         {"glEnable"}},
        {"no culling",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.cullMode = RasterizerDesc::CULL_NONE; },
         {"glDisable"}},
        {"front culling",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.cullMode = RasterizerDesc::CULL_FRONT; },
         {"glEnable", "glCullFace"}},
        {"line width",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.lineWidth = 2.0f; },
         {"glLineWidth"}},
        {"front face",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.frontFaceCCW = true; },
         {"glFrontFace"}},
        {"depth bias",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.depthBias = 1.0f; },
         {"glEnable", "glPolygonOffset"}},
        {"scissor",
         [](BlendDesc&, DepthStencilDesc&, RasterizerDesc& r) { r.scissorEnable = true; },
         {"glEnable"}},
    };
    std::unique_ptr<BlendState> defaultBlend(renderer->createBlendState(BlendDesc()));
    std::unique_ptr<DepthStencilState> defaultDepth(renderer->createDepthStencilState(DepthStencilDesc()));
    std::unique_ptr<RasterizerState> defaultRaster(renderer->createRasterizerState(RasterizerDesc()));
    for (const StateCase& c : cases) {
        BlendDesc b;
        DepthStencilDesc d;
        RasterizerDesc r;
        c.change(b, d, r);
        std::unique_ptr<BlendState> blend(renderer->createBlendState(b));
        std::unique_ptr<DepthStencilState> depth(renderer->createDepthStencilState(d));
        std::unique_ptr<RasterizerState> raster(renderer->createRasterizerState(r));
        {
            GLCallLog log;
            renderer->setBlendState(blend.get());
            renderer->setDepthStencilState(depth.get());
            renderer->setRasterizerState(raster.get());
            EXPECT_EQ(log.calls(), c.calls) << c.what << ": " << log.text();
            log.clear();
            // The same states again cost nothing.
            renderer->setBlendState(blend.get());
            renderer->setDepthStencilState(depth.get());
            renderer->setRasterizerState(raster.get());
            EXPECT_EQ(log.total(), 0u) << c.what << " again: " << log.text();
        }
        renderer->setBlendState(defaultBlend.get());
        renderer->setDepthStencilState(defaultDepth.get());
        renderer->setRasterizerState(defaultRaster.get());
    }
}

TEST_F(RendererTest, TextureBindsAreFilteredPerUnitWithinAFrame)
{
    Texture* white = static_cast<Texture*>(TextureManager::Instance()->getByName("DefaultWhite4x4"));
    ASSERT_NE(white, nullptr);
    std::shared_ptr<SamplerState> sampler = renderer->createSamplerState(SamplerState::SamplerDesc());
    GLCallLog log;
    renderer->setTexture(2, white);
    renderer->setTexture(2, white);
    EXPECT_EQ(log.count("glBindTexture"), 1u) << log.text();
    // A sampler binds through the same cache, so the renderer knows what unit 3 holds.
    sampler->apply(white, 3);
    log.clear();
    renderer->setTexture(3, white);
    EXPECT_EQ(log.count("glBindTexture"), 0u) << log.text();
    // A new frame forgets the cache: the first bind of each unit goes through again.
    renderer->renderScene();
    renderer->setTexture(2, white);
    EXPECT_EQ(log.count("glBindTexture"), 1u) << log.text();
}

TEST_F(RendererTest, AnInvalidIndexedDrawIsSkippedAndReportedOnce)
{
    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainColor");
    ASSERT_NE(program, nullptr);
    program->bind();
    GPUBuffer* vb = makeBuffer(GPUBuffer::GBT_VERTEX, std::vector<float>(9, 0.0f));
    GPUBuffer* ib = makeBuffer(GPUBuffer::GBT_INDEX, std::vector<uint16_t>(5, 0)); // 10 bytes
    RenderInput* input = renderer->createRenderInput({{VS_POSITION, PF_RGB32_FLOAT}}, program);
    input->setVertexBuffer(vb, 12, ib, 4);
    input->firstIndex = 2; // needs 2 * 2 + 4 * 2 = 12 bytes
    ScopedLogRecorder recorder;
    {
        GLCallLog log;
        renderer->render(input, true, false);
        renderer->render(input, true, false);
        EXPECT_EQ(log.count("glDrawElements"), 0u);
    }
    size_t reports = 0;
    for (const auto& m : recorder.messages())
        if (m.message.find("[DrawCallError]") != std::string::npos) {
            ++reports;
            EXPECT_NE(m.message.find("idxCount:4,idxOffset:4,idxSize:10"), std::string::npos) << m.message;
        }
    EXPECT_EQ(reports, 1u);
    delete input;
    delete vb;
    delete ib;
}

TEST_F(RendererTest, WithTheGraphicsApiDisabledAFrameMakesNoGLCall)
{
    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainColor");
    ASSERT_NE(program, nullptr);
    program->bind();
    ScreenQuad quad(*this, renderer, program);
    std::unique_ptr<BlendState> blend(renderer->createBlendState(BlendDesc()));
    graphicsApiDisabled = true;
    {
        GLCallLog log;
        renderer->renderScene();
        clearTo(1.0f, 1.0f, 1.0f);
        renderer->setBlendState(blend.get());
        program->bindUniforms();
        renderer->render(quad.input, true, false);
        std::vector<uint8_t> pixels;
        EXPECT_TRUE(renderer->readPixels(0, 0, 4, 4, pixels));
        EXPECT_EQ(pixels.size(), 64u);
        EXPECT_EQ(renderer->getCurrentFrameBuffer(), 0u);
        EXPECT_EQ(renderer->getLastError(), 0u);
        renderer->notifyRenderScene(false);
        EXPECT_EQ(log.total(), 0u) << log.text();
    }
    graphicsApiDisabled = false;
    EXPECT_EQ(renderer->getCurrentFrameBuffer(), gl.frameBuffer());
}

TEST_F(RendererTest, ADrawWithoutAProgramIsSkipped)
{
    // What a caller gets after asking for a program name that is not defined.
    ASSERT_EQ(ShaderProgramManager::getSingletonPtr()->getShaderProgram("Undefined"), nullptr);
    ShaderProgram::resetCurrent();
    ScreenQuad quad(*this, renderer, nullptr);
    ScopedLogRecorder recorder;
    GLCallLog log;
    renderer->render(quad.input, true, false);
    EXPECT_FALSE(renderer->render(quad.input, 6, 0, true, false));
    EXPECT_EQ(log.count("glDrawElements"), 0u);
    EXPECT_TRUE(recorder.contains("Reference Shader is not set for the RenderInput"));
}

TEST_F(RendererTest, BuffersUpdateInPlaceOrGrowToHoldTheirData)
{
    GPUBuffer* buffer = makeBuffer(GPUBuffer::GBT_VERTEX, std::vector<uint8_t>(100, 1));
    std::vector<uint8_t> forty(40, 7);
    Buffer data(40, forty.data(), false);
    buffer->updateData(16, data);
    EXPECT_EQ(buffer->getSize(), 100u);
    buffer->updateData(90, data); // past the end: the store grows with the data at its offset
    EXPECT_EQ(buffer->getSize(), 130u);
    std::vector<uint8_t> stored(130);
    const GLuint name = static_cast<GLES2GPUBuffer*>(buffer)->getGLName();
    glGetNamedBufferSubData(name, 0, 130, stored.data());
    EXPECT_EQ(stored[15], 1);
    EXPECT_EQ(stored[16], 7);
    EXPECT_EQ(stored[129], 7);
    buffer->updateData(0, data);
    EXPECT_EQ(buffer->getSize(), 40u);
    delete buffer;
}

TEST_F(RendererTest, ATextureFromAnImageTakesOnlyTheImageBytes)
{
    // Two levels: the accounted chain size (level 1 as level 0 shifted by one) exceeds the bytes.
    Image image(nullptr, 8, 8, 1, PF_RGBA8_UNORM, 1, 2);
    std::unique_ptr<Texture> texture(renderer->createTextureFromImage(image, 0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getNumMipmaps(), 2u);
    Image cube(nullptr, 2, 2, 1, PF_RGBA8_UNORM, 6, 1);
    EXPECT_EQ(renderer->createTextureFromImage(cube, 0), nullptr);
}

TEST_F(RendererTest, ProjectAndUnprojectAreInverse)
{
    // A perspective-like matrix with w taken from z.
    const float viewProj[16] = {1.5f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, 1.1f, 1.0f, 0.2f, -0.3f, -0.5f, 0};
    const float p[3] = {0.25f, -0.5f, 3.0f};
    float screen[3] = {-1, -1, -1};
    renderer->project(screen, p, viewProj, nullptr);
    float back[3] = {0, 0, 0};
    renderer->unproject(back, screen, viewProj, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], p[i], 1e-4f);

    // A viewport without area leaves the output as it was.
    Viewport empty(0, 0, 0, 10);
    float untouched[3] = {7, 8, 9};
    renderer->project(untouched, p, viewProj, &empty);
    EXPECT_EQ(untouched[0], 7.0f);
}

TEST_F(RendererTest, ScissorCountsRowsFromTheTopOfTheMainViewport)
{
    GLCallLog log;
    renderer->setScissor(0, 0, 10, 10);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[1], GLTestContext::kHeight - 10);
    renderer->disableScissor();
}

TEST_F(RendererTest, AFactoryTurnsAConstructionErrorIntoNull)
{
    ScopedLogRecorder recorder;
    RasterizerDesc lines;
    lines.polygonMode = RasterizerDesc::PM_LINE;
    EXPECT_EQ(renderer->createRasterizerState(lines), nullptr);
    EXPECT_TRUE(recorder.contains(
        "GLES2Renderer only support polygon fill mode [PM_FILL]. Check polygonMode property."));
    EXPECT_EQ(renderer->createRenderInput({}, nullptr), nullptr);
    EXPECT_TRUE(recorder.contains("Vertex elements size error, create GLES2RenderInput failed."));
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

// No program list where the engine looks for one: start-up reports the failure.
class StartUpTest : public ::testing::Test
{
};

TEST_F(StartUpTest, TheRendererDoesNotClaimAStartThatFailed)
{
    testing::GLTestContext gl;
    MW_REQUIRE_GL(gl);
    Root root;
    testing::TempDir empty;
    root.setRootPath(empty.path().c_str());
    ArchiveManager::create();
    ResourceGroupManager::create(String(empty.path().c_str()));
    FileResourceManager::create(String());
    GLES2Renderer* renderer = GLES2Renderer::create();
    RendererConfig config;
    EXPECT_FALSE(renderer->initialize(config));
    EXPECT_FALSE(renderer->isInitialized());
    EXPECT_EQ(ShaderProgramManager::getSingletonPtr(), nullptr);
    renderer->destroyInstance();
    FileResourceManager::destroy();
    ResourceGroupManager::destroy();
    ArchiveManager::destroy();
}

} // namespace
} // namespace ZELK
