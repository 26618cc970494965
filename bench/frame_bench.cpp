// layer: mw_engine
// Whole frames through the render stages: 5,000 renderables queued by name each frame, drawn with 50
// materials (4 textures, blending on every 5th, depth writes off on every 7th), sorted by material
// into the scene colour and copied into the host's frame buffer. Reports frames per second
// (items_per_second) and the OpenGL state changes and draws of one frame.
//
// Needs an X display with GLX (run under xvfb-run).

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderStageManager.h"
#include "Render/Renderable.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"
#include "Util/Buffer.h"
#include "support/BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// Counts the OpenGL calls of one frame (the recording is off while frames are timed).
#include "engine/testing/GLCallHook.cpp"

namespace {

using namespace ZELK;

constexpr int kRenderables = 5000;
constexpr int kMaterials = 50;
constexpr int kSize = 256;

// The engine with its scene queues and stages, and the renderables a frame queues.
struct Frame
{
    Frame()
    {
        if (!engine.valid())
            return;
        SceneManager::create()->initialize();
        RenderStageManager::create()->initialize();

        for (int t = 0; t < 4; ++t) {
            std::vector<uint8_t> texels(4 * 4 * 4, uint8_t(0x40 * (t + 1) - 1));
            textures.push_back(TextureManager::Instance()->createManual(
                "bench" + std::to_string(t), Texture::TEX_TYPE_2D, PF_RGBA8_UNORM, 0, 4, 4, 1, 1,
                texels.data(), uint32_t(texels.size())));
        }
        for (int i = 0; i < kMaterials; ++i) {
            Material* m = new Material("bench" + std::to_string(i));
            m->addRef();
            m->setShaderProgram("PlainTexture", false);
            tints[i][0] = float(i % 3) * 0.5f;
            tints[i][1] = float(i % 5) * 0.25f;
            tints[i][2] = 1.0f;
            tints[i][3] = i % 5 == 0 ? 0.5f : 1.0f;
            static const int32_t unit0 = 0;
            m->beginShaderParams(3);
            m->addShaderParam("matWVP", SPT_MAT4, identity, 1, 0);
            m->addShaderParam("color", SPT_VEC4, tints[i], 1, 0);
            m->addShaderParam("texSampler", SPT_SAMPLER, &unit0, 1, 0);
            if (i % 5 == 0) {
                BlendDesc blend;
                blend.blendEnable = true;
                blend.srcBlend = BlendDesc::BF_SRC_ALPHA;
                blend.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
                m->setBlendState(blend);
            }
            if (i % 7 == 0) {
                DepthStencilDesc depth;
                depth.writeDepth = false;
                m->setDepthState(depth);
            }
            m->setTexture(0, textures[i % 4]);
            m->updateSortKey();
            materials.push_back(m);
        }
        const std::vector<RenderInput::VertexElement> layout = {{VS_POSITION, PF_RGB32_FLOAT},
                                                                {VS_TEXCOORD, PF_RG32_FLOAT}};
        for (int i = 0; i < kRenderables; ++i) {
            // Small quads over the target, clockwise (the default front face).
            const float x = -1.0f + float(i % 100) * 0.02f, y = -1.0f + float(i / 100) * 0.04f, d = 0.018f;
            const float quad[20] = {x,     y,     0, 0, 0, x,     y + d, 0, 0, 1,
                                    x + d, y + d, 0, 1, 1, x + d, y,     0, 1, 0};
            const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
            BenchDrawItem item;
            item.vb.reset(
                engine.renderer->createVertexBuffer(4, Buffer(sizeof quad, const_cast<float*>(quad), false)));
            item.ib.reset(engine.renderer->createIndexBuffer(
                4, Buffer(sizeof indices, const_cast<uint16_t*>(indices), false)));
            Material* material = materials[(i * 7) % kMaterials];
            item.input.reset(engine.renderer->createRenderInput(layout, material->getProgram()));
            item.input->setVertexBuffer(item.vb.get(), 20, item.ib.get(), 6);
            item.renderable = std::make_unique<Renderable>();
            item.renderable->renderInput = item.input.get();
            item.renderable->setMaterial(material);
            items.push_back(std::move(item));
        }
        const char* queueNames[] = {"Scene_Static", "Scene", "PartModel", "Effect"};
        for (const char* name : queueNames)
            queues.push_back(SceneManager::Instance()->findRenderQueueByName(name));
        ready = true;
    }

    ~Frame()
    {
        items.clear();
        for (Material* m : materials)
            m->release();
        RenderStageManager::destroy();
        SceneManager::destroy();
    }

    void draw()
    {
        for (size_t i = 0; i < items.size(); ++i)
            queues[i % queues.size()]->addRenderable(items[i].renderable.get());
        engine.renderFrame();
    }

    BenchRenderer engine{kSize, {"Media/ZelkCore/scene"}};
    std::vector<Texture*> textures; // owned by the texture manager
    std::vector<Material*> materials;
    float tints[kMaterials][4] = {};
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<BenchDrawItem> items;
    std::vector<RenderQueue*> queues;
    bool ready = false;
};

Frame& frame()
{
    static Frame f;
    return f;
}

// Calls that change pipeline state (vertex-attribute binding is counted with the draws, not here).
bool isStateChange(const std::string& call)
{
    static const std::set<std::string> names = {"glUseProgram",
                                                "glBindTexture",
                                                "glActiveTexture",
                                                "glEnable",
                                                "glDisable",
                                                "glBlendFunc",
                                                "glBlendFuncSeparate",
                                                "glBlendEquationSeparate",
                                                "glBlendColor",
                                                "glDepthFunc",
                                                "glDepthMask",
                                                "glCullFace",
                                                "glFrontFace",
                                                "glColorMask",
                                                "glPolygonOffset",
                                                "glPolygonMode",
                                                "glStencilFuncSeparate",
                                                "glStencilOpSeparate",
                                                "glStencilMaskSeparate",
                                                "glStencilMask",
                                                "glBindFramebuffer",
                                                "glViewport",
                                                "glScissor",
                                                "glTexParameteri",
                                                "glLineWidth"};
    return names.count(call) != 0;
}

void BM_Frame(benchmark::State& state)
{
    Frame& f = frame();
    if (!f.ready) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    f.draw(); // warms programs and caches up
    for (auto _ : state) {
        f.draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());

    size_t stateChanges = 0, uniforms = 0, draws = 0;
    {
        ZELK::testing::GLCallLog log;
        f.draw();
        for (const std::string& call : log.calls()) {
            stateChanges += isStateChange(call);
            uniforms += call.rfind("glUniform", 0) == 0;
            draws += call.rfind("glDrawElements", 0) == 0;
        }
    }
    state.counters["state_changes_per_frame"] = double(stateChanges);
    state.counters["uniform_uploads_per_frame"] = double(uniforms);
    state.counters["draws_per_frame"] = double(draws);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

} // namespace
