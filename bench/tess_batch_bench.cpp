// layer: mw_engine
// Quads per second through the tessellator's batches: 2048 quads written, uploaded and drawn each
// iteration through the widget batch and queue, the effects batch and queue, and the line batch
// (quad outlines), beside one raw OpenGL buffer upload and draw of the same 2048 quads. Compare
// items_per_second (quads per second).
//
// Needs an X display with GLX (run under xvfb-run).

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Tessolator/TessManager.h"
#include "support/BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace ZELK;

constexpr uint16_t kQuads = 2048;
constexpr int kSize = 256;

// Four vertices of position and RGBA8 colour per quad, tiled over the clip square.
void writeColourQuad(uint8_t* out, int q, uint32_t extraBytesPerVertex)
{
    const float x = -1.0f + float(q % 64) / 32.0f, y = -1.0f + float(q / 64) / 16.0f, d = 0.02f;
    const float corners[4][2] = {{x, y}, {x, y + d}, {x + d, y + d}, {x + d, y}};
    const uint8_t colour[4] = {255, uint8_t(q), 64, 255};
    for (int v = 0; v < 4; ++v) {
        const float p[3] = {corners[v][0], corners[v][1], 0.0f};
        std::memcpy(out, p, 12);
        std::memcpy(out + 12, colour, 4);
        out += 16 + extraBytesPerVertex;
    }
}

struct Tess
{
    Tess()
    {
        if (!engine.valid())
            return;
        manager = TessManager::create();
        manager->initialize();
        white = TextureManager::Instance()->getDefaultWhite();
    }
    ~Tess()
    {
        if (manager)
            Singleton<TessManager>::destroy();
    }
    BenchRenderer engine{kSize};
    TessManager* manager = nullptr;
    Texture* white = nullptr;
};

Tess& tess()
{
    static Tess t;
    return t;
}

void BM_WidgetQuadBatch(benchmark::State& state)
{
    Tess& t = tess();
    if (!t.manager) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    WidgetRenderable* batch = t.manager->createWidgetRenderable();
    for (auto _ : state) {
        batch->beginPolygon();
        for (int q = 0; q < kQuads; ++q)
            writeColourQuad(batch->quadData(uint16_t(q)), q, 0);
        batch->quadCount = kQuads;
        batch->endPolygon();
        t.manager->addWidgetRenderable(batch);
        t.manager->endRender2(&Matrix4::IDENTITY);
        t.manager->clearRenderQueues();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_WidgetQuadBatch)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_EffectsQuadBatch(benchmark::State& state)
{
    Tess& t = tess();
    if (!t.manager) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    FxRenderable* batch = t.manager->createFxRenderable(t.white, 1);
    for (auto _ : state) {
        batch->beginPolygon();
        for (int q = 0; q < kQuads; ++q)
            writeColourQuad(batch->quadData(uint16_t(q)), q, 12);
        batch->quadCount = kQuads;
        batch->endPolygon();
        t.manager->addFxRenderable(batch);
        t.manager->endRender1(&Matrix4::IDENTITY, false);
        t.manager->clearRenderQueues();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_EffectsQuadBatch)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Quad outlines as closed polylines of five vertices; a batch of 1024 vertices holds 204.
void BM_LineBatchOutlines(benchmark::State& state)
{
    Tess& t = tess();
    if (!t.manager) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    const int perBatch = 1024 / 5;
    const int batches = (kQuads + perBatch - 1) / perBatch;
    std::vector<LineRenderable*> lines;
    for (int b = 0; b < batches; ++b)
        lines.push_back(t.manager->createLineRenderable(0));
    uint8_t quad[64];
    for (auto _ : state) {
        int q = 0;
        for (LineRenderable* batch : lines) {
            batch->beginPolygon();
            uint8_t* out = nullptr;
            for (int i = 0; i < perBatch && q < kQuads; ++i, ++q) {
                writeColourQuad(quad, q, 0);
                if (batch->lockPolyline(5, out)) {
                    std::memcpy(out, quad, 64);
                    std::memcpy(out + 64, quad, 16);
                }
            }
            batch->endPolygon();
            t.manager->addLineRenderable(batch);
        }
        t.manager->endRender2(&Matrix4::IDENTITY);
        t.manager->clearRenderQueues();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_LineBatchOutlines)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same quads as the widget batch, uploaded with glBufferData and drawn with one glDrawElements.
void BM_RawGLQuads(benchmark::State& state)
{
    Tess& t = tess();
    if (!t.manager) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    auto* program = static_cast<GLES2ShaderProgram*>(
        ShaderProgramManager::getSingletonPtr()->getShaderProgram("Tess_Widget"));
    program->bind();
    const GLuint id = program->getProgramId();
    const GLint wvp = glGetUniformLocation(id, "matWVP");
    const GLint position = glGetAttribLocation(id, "inPosition");
    const GLint colour = glGetAttribLocation(id, "inColor");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::vector<uint16_t> indices = TessManager::quadTriangleIndices(kQuads);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    std::vector<uint8_t> staging(size_t(kQuads) * 64);
    for (auto _ : state) {
        for (int q = 0; q < kQuads; ++q)
            writeColourQuad(staging.data() + size_t(q) * 64, q, 0);
        glUseProgram(id);
        glUniformMatrix4fv(wvp, 1, GL_FALSE, identity);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging.size()), staging.data(), GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(GLuint(position));
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(GLuint(colour));
        glVertexAttribPointer(GLuint(colour), 4, GL_UNSIGNED_BYTE, GL_TRUE, 16, reinterpret_cast<void*>(12));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_RawGLQuads)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
