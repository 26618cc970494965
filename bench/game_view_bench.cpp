// layer: mw_editor
// The game view's cost: frames per second of the editor hosting the game client (game view shown,
// each frame drawn by the client into scene 0's framebuffer object, then painted letterboxed by the
// view and swapped), beside the client alone drawing the same frames into the same framebuffer
// object, finished one by one. Both run on one empty game in one process, alone first; the
// difference of their frame rates is the editor's overhead. Needs an X display (xvfb-run -a).

#include "gamecore.h"
#include "gameenv.h"
#include "mapwright.h"
#include "ui/widget/gamewidget/game_view.h"
#include "ui/widget/gamewidget/game_viewport.h"
#include "ui/widget/gamewidget/game_widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One application and one game for the whole process (the game side starts once per process).
bool StartGame()
{
    static std::unique_ptr<QApplication> app;
    static QTemporaryDir projects;
    static bool started = false;
    if (app)
        return started;
    static int argc = 1;
    static char name[] = "game_view_bench";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !projects.isValid())
        return false;
    QDir(projects.path()).mkpath(QStringLiteral("empty"));
    g_editor_dir = projects.path().toStdString();
    g_editor_dir_name = g_editor_dir;
    g_game_name = "empty";
    started = GameCore::GetInst().Init() && GameCore::GetInst().GetGameScene()->Update();
    return started;
}

// The size the view gives scene 0 for this widget size, found once by showing the view.
QSize ViewportSize()
{
    GameWidget widget;
    widget.resize(kWidth, kHeight);
    widget.show();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000)
        QApplication::processEvents();
    return widget.View()->ViewPort()->size();
}

void BM_ClientAloneIntoFramebuffer(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("no X display, or the game did not start");
        return;
    }
    const QSize size = ViewportSize();
    NS_GameCore::GameScene* scene = GameCore::GetInst().GetGameScene();
    {
        GameEnvScope scope;
        scene->Resize(size.width(), size.height());
    }
    for (auto _ : state) {
        GameEnvScope scope;
        scene->Update();
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_ClientAloneIntoFramebuffer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_GameViewHostingTheClient(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("no X display, or the game did not start");
        return;
    }
    int frames = 0;
    GameWidget widget;
    QObject::connect(&GameCore::GetInst(), &GameCore::onFrameUpdate, &widget,
                     [&frames](int id, int) { frames += id == 0; });
    widget.resize(kWidth, kHeight);
    widget.show();
    // Until the loop runs at the view's final size.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000)
        QApplication::processEvents();
    for (auto _ : state) {
        const int before = frames;
        while (frames == before)
            QApplication::processEvents(QEventLoop::AllEvents);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    const QSize size = GameCore::GetInst().GetScene(0)->Fbo()->size();
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(BM_GameViewHostingTheClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace
