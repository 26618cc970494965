// layer: mw_engine
// A layout of 2,000 windows (image windows of one atlas over a framed panel, every tenth with a
// label) drawn by the engine GUI a frame at a time: batched, as the GUI system draws (consecutive
// quads of one material, texture and clip share a draw), and the same quads unbatched (one draw
// each). Reports frames per second (items_per_second), draws and quads per frame.
//
// Needs an X display with GLX (run under xvfb-run).

#include "Image/Image.h"
#include "Image/ImageCodec.h"
#include "Image/PixelFormat.h"
#include "UI/GUIFont.h"
#include "UI/GUIImage.h"
#include "UI/GUIRenderManager.h"
#include "UI/GUISystem.h"
#include "UI/GUIWindow.h"
#include "UI/GUIWindowManager.h"
#include "UI/Viewport.h"
#include "engine/testing/ResourceFixtures.h"
#include "support/BenchRenderer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace ZELK;

constexpr int kWindows = 2000;
constexpr int kSize = 512;

struct GUIScene
{
    BenchRenderer bench{kSize};
    testing::TempDir dir;
    GUIWindow* panel = nullptr;

    GUIScene()
    {
        if (!bench.valid())
            return;
        bench.renderer->getMainViewport()->setDimensions(0, 0, kSize, kSize);
        ImageCodecRegistry::create();
        GUISystem::create()->Initialize(kSize, kSize);
        GUIFontManager::Instance()->createFreeTypeFont(
            "HT16", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10.0f);
        GUIImagesetManager::create();
        std::vector<uint8_t> texels(32 * 32 * 4, 255);
        Image(texels.data(), 32, 32, 1, PF_RGBA8_UNORM, 1, 1).saveToFile(dir / "atlas.png", IF_PNG, 0);
        GUIImagesetManager::Instance()->loadAtlas(
            "bench",
            dir.write("atlas.imageset", "<Imageset imagefile=\"atlas.png\">"
                                        "<Image name=\"a\" x=\"0\" y=\"0\" width=\"16\" height=\"16\"/>"
                                        "<Image name=\"b\" x=\"16\" y=\"0\" width=\"16\" height=\"16\"/>"
                                        "</Imageset>"));
        GUIWindowManager* m = GUIWindowManager::Instance();
        panel = m->CreateGUIWindow("DefaultWindow", "panel");
        panel->SetProperty("Area", "{{0,0},{0,0},{1,0},{1,0}}");
        GUISystem::Instance()->GetRootWindow()->AddChildWindow(panel);
        for (int i = 0; i < kWindows; ++i) {
            const bool label = i % 10 == 9;
            GUIWindow* w =
                m->CreateGUIWindow(label ? "StaticText" : "StaticImage", ("w" + std::to_string(i)).c_str());
            const int x = (i % 50) * 10, y = (i / 50) * 12;
            w->SetProperty("Area", ("{{0," + std::to_string(x) + "},{0," + std::to_string(y) + "},{0," +
                                    std::to_string(x + 9) + "},{0," + std::to_string(y + 11) + "}}")
                                       .c_str());
            w->SetProperty(label ? "Text" : "ImageName",
                           label ? "7" : (i % 2 ? " set:bench image:a" : " set:bench image:b"));
            panel->AddChildWindow(w);
        }
    }
    ~GUIScene()
    {
        GUISystem::destroy();
        GUIImagesetManager::destroy();
        ImageCodecRegistry::destroy();
    }
};

void report(benchmark::State& state, uint32_t draws, uint32_t quads)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["draws_per_frame"] = draws;
    state.counters["quads_per_frame"] = quads;
}

void BM_GUIFrameBatched(benchmark::State& state)
{
    GUIScene scene;
    if (!scene.bench.valid()) {
        state.SkipWithError("no GLX display");
        return;
    }
    GUIRenderManager* rm = GUIRenderManager::Instance();
    for (auto _ : state) {
        GUISystem::Instance()->UpdateGUI(16);
        GUISystem::Instance()->RenderGUI();
        scene.bench.renderer->doPresent();
    }
    report(state, rm->lastStats().drawCalls, rm->lastStats().queued);
}

void BM_GUIFrameUnbatched(benchmark::State& state)
{
    GUIScene scene;
    if (!scene.bench.valid()) {
        state.SkipWithError("no GLX display");
        return;
    }
    GUIRenderManager* rm = GUIRenderManager::Instance();
    uint32_t draws = 0, quads = 0;
    for (auto _ : state) {
        GUISystem::Instance()->UpdateGUI(16);
        draws = quads = 0;
        // The same windows, each flushed on its own: one draw per quad.
        scene.panel->DrawBackground();
        for (GUIWindow* w : scene.panel->drawList()) {
            w->Render();
            rm->Render();
            draws += rm->lastStats().drawCalls;
            quads += rm->lastStats().queued;
        }
        scene.bench.renderer->doPresent();
    }
    report(state, draws, quads);
}

BENCHMARK(BM_GUIFrameBatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GUIFrameUnbatched)->Unit(benchmark::kMillisecond);

} // namespace
