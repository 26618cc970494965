// layer: mw_engine
// 10,000 small textured meshes a frame, each with its own buffers, with blend, depth, texture and
// colour changes between them: once through the engine's renderer (state filtering, render inputs,
// uniform caching) and once as a plain OpenGL loop making the same draws with the same changes.
// Compare items_per_second (draws per second) of the two.
//
// Needs an X display with GLX (run under xvfb-run).

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2GPUBuffer.h"
#include "GLES2Render/GLES2Renderer.h"
#include "GLES2Render/GLES2ShaderProgram.h"
#include "Render/GPUBuffer.h"
#include "Render/RenderInput.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Util/Buffer.h"
#include "support/BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ZELK;

constexpr int kMeshes = 10000;
constexpr int kSize = 256;

// The engine with its shader folder, and the meshes, states and textures both loops draw.
struct Scene
{
    Scene()
    {
        if (!engine.valid())
            return;
        GLES2Renderer* renderer = engine.renderer;
        program = static_cast<GLES2ShaderProgram*>(
            ShaderProgramManager::getSingletonPtr()->getShaderProgram("PlainTexture"));
        program->bind();

        // Each mesh a quad of its own, two pixels wide, somewhere on the target.
        for (int i = 0; i < kMeshes; ++i) {
            const float x = -1.0f + (i % 100) * 0.02f, y = -1.0f + (i / 100) * 0.02f, d = 0.015f;
            std::vector<float> quad = {x,     y,     0, 0, 0, x,     y + d, 0, 0, 1,
                                       x + d, y + d, 0, 1, 1, x + d, y,     0, 1, 0};
            std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
            GPUBuffer* vb =
                renderer->createVertexBuffer(4, Buffer(uint32_t(quad.size() * 4), quad.data(), false));
            GPUBuffer* ib =
                renderer->createIndexBuffer(4, Buffer(uint32_t(indices.size() * 2), indices.data(), false));
            RenderInput* input = renderer->createRenderInput(
                {{VS_POSITION, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}}, program);
            input->setVertexBuffer(vb, input->vertexStride, ib, 6);
            meshes.push_back({vb, ib, input});
        }
        BlendDesc alpha;
        alpha.blendEnable = true;
        alpha.srcBlend = BlendDesc::BF_SRC_ALPHA;
        alpha.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
        blends[0].reset(renderer->createBlendState(BlendDesc()));
        blends[1].reset(renderer->createBlendState(alpha));
        DepthStencilDesc noWrites;
        noWrites.writeDepth = false;
        depths[0].reset(renderer->createDepthStencilState(DepthStencilDesc()));
        depths[1].reset(renderer->createDepthStencilState(noWrites));
        for (int t = 0; t < 2; ++t) {
            std::vector<uint8_t> texels(4 * 4 * 4, uint8_t(t ? 0xFF : 0x80));
            textures[t].reset(renderer->createTexture2D(
                PF_RGBA8_UNORM, 0, 4, 4, 1, Buffer(uint32_t(texels.size()), texels.data(), false)));
        }
        ready = true;
    }
    ~Scene()
    {
        for (Mesh& m : meshes) {
            delete m.input;
            delete m.vb;
            delete m.ib;
        }
        for (auto& t : textures)
            t.reset();
        for (auto& b : blends)
            b.reset();
        for (auto& d : depths)
            d.reset();
    }

    // The colour of mesh i: four tints in turn.
    static const float* colour(int i)
    {
        static const float tints[4][4] = {{1, 1, 1, 1}, {1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
        return tints[i % 4];
    }

    struct Mesh
    {
        GPUBuffer* vb;
        GPUBuffer* ib;
        RenderInput* input;
    };

    BenchRenderer engine{kSize};
    GLES2ShaderProgram* program = nullptr;
    std::vector<Mesh> meshes;
    std::unique_ptr<BlendState> blends[2];
    std::unique_ptr<DepthStencilState> depths[2];
    std::unique_ptr<Texture> textures[2];
    bool ready = false;
};

Scene& scene()
{
    static Scene s;
    return s;
}

// State changes follow the mesh index: blending every 2nd mesh, depth writes every 3rd, the texture
// every 5th, the colour every mesh.
void BM_EngineRenderer(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    GLES2Renderer* renderer = s.engine.renderer;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const int32_t unit = 0;
    const int32_t wvp = s.program->getParamPhysicsIndex("matWVP");
    const int32_t color = s.program->getParamPhysicsIndex("color");
    const int32_t sampler = s.program->getParamPhysicsIndex("texSampler");
    for (auto _ : state) {
        renderer->setRendering(true);
        renderer->renderScene();
        ClearColour black;
        renderer->clear(black, true, true, false);
        s.program->bind();
        s.program->setUniform(wvp, identity, SPT_MAT4, 1);
        s.program->setUniform(sampler, &unit, SPT_SAMPLER, 1);
        for (int i = 0; i < kMeshes; ++i) {
            renderer->setBlendState(s.blends[(i / 2) % 2].get());
            renderer->setDepthStencilState(s.depths[(i / 3) % 2].get());
            renderer->setTexture(0, s.textures[(i / 5) % 2].get());
            s.program->setUniform(color, Scene::colour(i), SPT_VEC4, 1);
            s.program->bindUniforms();
            renderer->render(s.meshes[size_t(i)].input, true, false);
        }
        renderer->setRendering(false);
        renderer->notifyRenderScene(false);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_EngineRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same draws and changes made directly, each change issued only when it differs from the last.
void BM_RawGL(benchmark::State& state)
{
    Scene& s = scene();
    if (!s.ready) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    const GLuint program = s.program->getProgramId();
    const GLint wvp = glGetUniformLocation(program, "matWVP");
    const GLint color = glGetUniformLocation(program, "color");
    const GLint sampler = glGetUniformLocation(program, "texSampler");
    const GLint position = glGetAttribLocation(program, "inPosition");
    const GLint texCoord = glGetAttribLocation(program, "inTexCoord");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GLuint textures[2] = {s.textures[0]->getHandle(), s.textures[1]->getHandle()};
    std::vector<GLuint> vbs, ibs;
    for (const Scene::Mesh& m : s.meshes) {
        vbs.push_back(static_cast<GLES2GPUBuffer*>(m.vb)->getGLName());
        ibs.push_back(static_cast<GLES2GPUBuffer*>(m.ib)->getGLName());
    }
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(wvp, 1, GL_FALSE, identity);
        glUniform1i(sampler, 0);
        glActiveTexture(GL_TEXTURE0);
        int blend = -1, depth = -1, texture = -1;
        for (int i = 0; i < kMeshes; ++i) {
            if ((i / 2) % 2 != blend) {
                blend = (i / 2) % 2;
                if (blend) {
                    glEnable(GL_BLEND);
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
                } else {
                    glDisable(GL_BLEND);
                    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
                }
            }
            if ((i / 3) % 2 != depth) {
                depth = (i / 3) % 2;
                glDepthMask(depth ? GL_FALSE : GL_TRUE);
            }
            if ((i / 5) % 2 != texture) {
                texture = (i / 5) % 2;
                glBindTexture(GL_TEXTURE_2D, textures[texture]);
            }
            glUniform4fv(color, 1, Scene::colour(i));
            glBindBuffer(GL_ARRAY_BUFFER, vbs[size_t(i)]);
            glEnableVertexAttribArray(GLuint(position));
            glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 20, nullptr);
            glEnableVertexAttribArray(GLuint(texCoord));
            glVertexAttribPointer(GLuint(texCoord), 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibs[size_t(i)]);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glDisableVertexAttribArray(GLuint(position));
        glDisableVertexAttribArray(GLuint(texCoord));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
    // Leave GL as the engine's caches believe it is.
    glBindTexture(GL_TEXTURE_2D, 0);
}
BENCHMARK(BM_RawGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
