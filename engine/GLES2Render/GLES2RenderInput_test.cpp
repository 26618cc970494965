#include "GLES2Render/GLES2RenderInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GLCallHook.h"
#include "GLES2Render/GLES2Api.h"
#include "Image/PixelFormat.h"
#include "Render/GPUBuffer.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "RenderTestFixture.h"
#include "Util/Buffer.h"

namespace ZELK {
namespace {

using testing::GLCallLog;
using testing::GLTestContext;
using testing::RenderTest;

using Elements = std::vector<RenderInput::VertexElement>;

class RenderInputTest : public RenderTest
{
protected:
    std::unique_ptr<GLES2RenderInput> input(const Elements& elements, ShaderProgram* program = nullptr)
    {
        return std::unique_ptr<GLES2RenderInput>(
            static_cast<GLES2RenderInput*>(renderer->createRenderInput(elements, program)));
    }
    template <typename T> GPUBuffer* buffer(uint32_t kind, const std::vector<T>& values)
    {
        Buffer data(uint32_t(values.size() * sizeof(T)), const_cast<T*>(values.data()), false);
        return renderer->createBuffer(kind, 4, data);
    }
};

TEST_F(RenderInputTest, EqualLayoutsShareTheirDeclarations)
{
    const Elements colour = {{VS_POSITION, PF_RGB32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}};
    auto a = input(colour);
    auto b = input(colour);
    auto c = input({{VS_COLOR, PF_RGBA8_UNORM}, {VS_POSITION, PF_RGB32_FLOAT}});
    EXPECT_EQ(a->getDeclarations(), b->getDeclarations());
    EXPECT_NE(a->getDeclarations(), c->getDeclarations());
    EXPECT_EQ(a->vertexStride, 16u);
    EXPECT_GT(b->id, a->id);
    const auto& d = a->getDeclarations()->declarations;
    EXPECT_EQ(d[0].attributeName, "inPosition");
    EXPECT_EQ(d[0].glType, uint32_t(GL_FLOAT));
    EXPECT_EQ(d[0].componentCount, 3);
    EXPECT_EQ(d[0].normalized, 0);
    EXPECT_EQ(d[1].attributeName, "inColor");
    EXPECT_EQ(d[1].glType, uint32_t(GL_UNSIGNED_BYTE));
    EXPECT_EQ(d[1].normalized, 1);
    EXPECT_EQ(d[1].offset, 12u);
    // A semantic outside the table still takes its bytes.
    auto odd = input({{16, PF_RG32_FLOAT}, {VS_POSITION, PF_RGB32_FLOAT}});
    EXPECT_EQ(odd->vertexStride, 20u);
    EXPECT_EQ(odd->getDeclarations()->declarations[0].attributeName, "");
}

TEST_F(RenderInputTest, LocationsAreLookedUpOncePerLayoutAndProgramDuringAScene)
{
    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainColor");
    program->bind();
    GPUBuffer* vb = buffer(GPUBuffer::GBT_VERTEX, std::vector<float>(9, 0.0f));
    auto in = input({{VS_POSITION, PF_RGB32_FLOAT}}, program);
    in->setVertexBuffer(vb, 12);
    renderer->setRendering(true);
    const uint64_t before = GLES2RenderInput::locationLookups();
    in->bind(false);
    in->unbind();
    in->bind(false);
    in->unbind();
    EXPECT_EQ(GLES2RenderInput::locationLookups() - before, 1u);
    renderer->setRendering(false);
    renderer->notifyRenderScene(false);
    in->bind(false);
    in->unbind();
    in->bind(false);
    in->unbind();
    EXPECT_EQ(GLES2RenderInput::locationLookups() - before, 3u);
    // After an unbind only location 0 is left to disable.
    GLCallLog log;
    in->unbind();
    EXPECT_EQ(log.count("glDisableVertexAttribArray"), 1u);
    delete vb;
}

TEST_F(RenderInputTest, WithoutAProgramNothingIsBound)
{
    GPUBuffer* vb = buffer(GPUBuffer::GBT_VERTEX, std::vector<float>(3, 0.0f));
    auto in = input({{VS_POSITION, PF_RGB32_FLOAT}});
    in->setVertexBuffer(vb, 12);
    GLCallLog log;
    in->bind(false);
    EXPECT_EQ(log.total(), 0u);
    delete vb;
}

TEST_F(RenderInputTest, InstancedDrawsPlaceOneMeshPerInstance)
{
    ShaderProgram* program = ShaderProgramManager::getSingletonPtr()->getShaderProgram("PrimitiveInstanced");
    ASSERT_NE(program, nullptr);
    program->bind();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    program->setUniform(program->getParamPhysicsIndex("matWVP"), identity, SPT_MAT4, 1);
    program->setUniform(program->getParamPhysicsIndex("color"), white, SPT_VEC4, 1);
    program->bindUniforms();

    // A small clockwise quad, and two world matrices (rows of row-vector matrices) moving it left
    // and right.
    const std::vector<float> quad = {-0.2f, -0.2f, 0, -0.2f, 0.2f, 0, 0.2f, 0.2f, 0, 0.2f, -0.2f, 0};
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    std::vector<float> worlds;
    for (float x : {-0.5f, 0.5f}) {
        const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, 0, 1};
        worlds.insert(worlds.end(), rows, rows + 16);
    }
    GPUBuffer* vb = buffer(GPUBuffer::GBT_VERTEX, quad);
    GPUBuffer* ib = buffer(GPUBuffer::GBT_INDEX, indices);
    auto in = input({{VS_POSITION, PF_RGB32_FLOAT}}, program);
    in->setVertexBuffer(vb, 12, ib, 6);
    in->instancing = true;
    in->instanceCount = 2;
    in->instanceBuffer.reset(buffer(GPUBuffer::GBT_VERTEX, worlds));
    for (uint32_t row = 0; row < 4; ++row)
        in->instanceElements.push_back({"matWorldRow", 11, 3 + row, PF_RGBA32_FLOAT, 0});

    ClearColour black;
    black.a = 1.0f;
    renderer->clear(black, true, true, true);
    renderer->render(in.get(), true, false);
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer->readPixels(0, 0, GLTestContext::kWidth, GLTestContext::kHeight, pixels));
    auto red = [&](int x, int y) { return pixels[(size_t(y) * GLTestContext::kWidth + x) * 4]; };
    EXPECT_EQ(red(16, 32), 255); // left instance
    EXPECT_EQ(red(48, 32), 255); // right instance
    EXPECT_EQ(red(32, 32), 0);   // nothing at the centre
    delete vb;
    delete ib;
}

TEST_F(RenderInputTest, TimeObjectsMeasureOrReportNothing)
{
    std::unique_ptr<GPUTimeObject> timer(renderer->createGPUTimeObject());
    timer->begin();
    ClearColour c;
    renderer->clear(c, true, false, false);
    timer->end();
    while (!timer->isResultAvailable()) {
    }
    if (!GLES2GPUTimeObject::isAvailable())
        EXPECT_EQ(timer->getResult(), 0u);
}

} // namespace
} // namespace ZELK
