// layer: mw_engine
// 10,000 parts of one shape (a cube of 24 vertices and 36 indices) in the "PartModel" queue, drawn
// through the render stages three ways: by the part batch renderer without instancing (every part
// drawn from the shape's one shared vertex and index buffer, bound once), by its instanced pass (500
// parts per draw), and one by one from their own buffers. Reports frames per second
// (items_per_second), draws and buffer binds of one frame.
//
// Needs an X display with GLX (run under xvfb-run).

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Image/PixelFormat.h"
#include "Model/PartBatchRenderer.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderStageManager.h"
#include "Render/Renderable.h"
#include "Scene/SceneManager.h"
#include "Scene/SceneNode.h"
#include "Util/Buffer.h"
#include "Util/WorldConfig.h"
#include "support/BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/GLCallHook.cpp"

namespace {

using namespace ZELK;

constexpr int kParts = 10000;
constexpr int kMaterials = 8;
constexpr int kSize = 256;

struct Cube
{
    std::vector<Vector3> positions;
    std::vector<uint16_t> indices;
    std::vector<float> vertices; // 14 floats per vertex, the shape vertex layout
    Cube()
    {
        const float s = 0.004f;
        for (int face = 0; face < 6; ++face) {
            const int axis = face / 2;
            const float sign = face % 2 ? -1.0f : 1.0f;
            for (int corner = 0; corner < 4; ++corner) {
                float p[3];
                p[axis] = sign * s;
                p[(axis + 1) % 3] = (corner & 1 ? s : -s);
                p[(axis + 2) % 3] = (corner & 2 ? s : -s);
                positions.emplace_back(p[0], p[1], p[2]);
                vertices.insert(vertices.end(), {p[0], p[1], p[2], 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            }
            const uint16_t b = uint16_t(face * 4);
            indices.insert(indices.end(),
                           {b, uint16_t(b + 1), uint16_t(b + 3), b, uint16_t(b + 3), uint16_t(b + 2)});
        }
    }
};

enum class Mode
{
    Batched,
    Instanced,
    OneByOne
};

struct Parts
{
    explicit Parts(Mode mode)
    {
        if (!engine.valid())
            return;
        WorldConfig::openPartInstance = mode == Mode::Instanced;
        SceneManager::create()->initialize();
        RenderStageManager::create()->initialize();
        if (mode != Mode::OneByOne) {
            PartBatchRenderer* parts = PartBatchRenderer::create();
            parts->initialize();
            parts->registerShapeMesh(0, cube.positions, {}, {}, {}, cube.indices, {});
            parts->uploadShapeMesh(0, {}, {}, {});
            parts->registerInstanceShapeMesh(0, cube.positions, {}, {}, cube.indices);
        }
        for (int i = 0; i < kMaterials; ++i) {
            Material* m = new Material("part" + std::to_string(i));
            m->addRef();
            m->setShaderProgram("StaticMeshForPartTransparent", false);
            colours[i][0] = float(i & 1);
            colours[i][1] = float((i >> 1) & 1);
            colours[i][2] = float((i >> 2) & 1);
            colours[i][3] = 1.0f;
            m->beginShaderParams(2);
            m->addShaderParam("matWVP", SPT_MAT4, identity, 1, 0);
            m->addShaderParam("color", SPT_VEC4, colours[i], 1, 0);
            m->updateSortKey();
            materials.push_back(m);
        }
        const std::vector<RenderInput::VertexElement> layout = {{VS_POSITION, PF_RGB32_FLOAT},
                                                                {VS_NORMAL, PF_RGB32_FLOAT},
                                                                {VS_TEXCOORD, PF_RGB32_FLOAT},
                                                                {VS_TEXCOORD1, PF_RG32_FLOAT},
                                                                {VS_BLENDINDICES, PF_RGB32_FLOAT}};
        for (int i = 0; i < kParts; ++i) {
            BenchDrawItem item;
            item.vb.reset(engine.renderer->createVertexBuffer(
                4, Buffer(uint32_t(cube.vertices.size() * 4), cube.vertices.data(), false)));
            item.ib.reset(engine.renderer->createIndexBuffer(
                4, Buffer(uint32_t(cube.indices.size() * 2), cube.indices.data(), false)));
            Material* material = materials[i % kMaterials];
            item.input.reset(engine.renderer->createRenderInput(layout, material->getProgram()));
            item.input->setVertexBuffer(item.vb.get(), 56, item.ib.get(), uint32_t(cube.indices.size()));
            item.input->partShapeIndex = 0;
            item.renderable = std::make_unique<Renderable>();
            item.renderable->renderInput = item.input.get();
            item.renderable->renderKind = Renderable::RK_PART_MODEL;
            item.renderable->setMaterial(material);
            // Instanced parts are placed by their nodes (all at the origin, like the others).
            nodes.push_back(std::make_unique<SceneNode>());
            item.renderable->sceneNode = nodes.back().get();
            items.push_back(std::move(item));
        }
        queue = SceneManager::Instance()->findRenderQueueByName("PartModel");
        ready = queue != nullptr;
    }

    ~Parts()
    {
        items.clear();
        for (Material* m : materials)
            m->release();
        PartBatchRenderer::destroy();
        RenderStageManager::destroy();
        SceneManager::destroy();
        WorldConfig::openPartInstance = true;
    }

    void draw()
    {
        for (BenchDrawItem& item : items)
            queue->addRenderable(item.renderable.get());
        engine.renderFrame();
    }

    BenchRenderer engine{kSize, {"Media/ZelkCore/scene"}};
    Cube cube;
    std::vector<Material*> materials;
    float colours[kMaterials][4] = {};
    float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<BenchDrawItem> items;
    std::vector<std::unique_ptr<SceneNode>> nodes;
    RenderQueue* queue = nullptr;
    bool ready = false;
};

void runFrames(benchmark::State& state, Mode mode)
{
    Parts parts(mode);
    if (!parts.ready) {
        state.SkipWithError("no OpenGL context (run under xvfb-run)");
        return;
    }
    parts.draw(); // warms programs and caches up
    for (auto _ : state) {
        parts.draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    size_t draws = 0, binds = 0;
    {
        ZELK::testing::GLCallLog log;
        parts.draw();
        for (const std::string& call : log.calls()) {
            draws += call.rfind("glDrawElements", 0) == 0; // instanced draws included
            binds += call == "glBindBuffer" || call == "glBindVertexArray";
        }
    }
    state.counters["draws_per_frame"] = double(draws);
    state.counters["buffer_binds_per_frame"] = double(binds);
}

void BM_PartsThroughTheBatchRenderer(benchmark::State& state)
{
    runFrames(state, Mode::Batched);
}
BENCHMARK(BM_PartsThroughTheBatchRenderer)->Unit(benchmark::kMillisecond);

void BM_PartsInstanced(benchmark::State& state)
{
    runFrames(state, Mode::Instanced);
}
BENCHMARK(BM_PartsInstanced)->Unit(benchmark::kMillisecond);

void BM_PartsOneByOne(benchmark::State& state)
{
    runFrames(state, Mode::OneByOne);
}
BENCHMARK(BM_PartsOneByOne)->Unit(benchmark::kMillisecond);

} // namespace
