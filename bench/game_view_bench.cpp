// layer: mw_editor
// The game view's cost: frames per second of the editor hosting the game client (game view shown,
// each frame drawn by the client into scene 0's framebuffer object, then painted letterboxed by the
// view and swapped), beside the client alone drawing the same frames into the same framebuffer
// object, finished one by one. Both run on one empty game in one process, alone first; the
// difference of their frame rates is the editor's overhead; a bare native OpenGL window that only
// clears gives the window system's floor for showing a frame. Needs an X display (xvfb-run -a).

#include "gamecore.h"
#include "gameenv.h"
#include "mapwright.h"
#include "ui/widget/gamewidget/game_view.h"
#include "ui/widget/gamewidget/game_viewport.h"
#include "ui/widget/gamewidget/game_widget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QTemporaryDir>
#include <QWindow>

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// One application and one game for the whole process (the game side starts once per process).
std::unique_ptr<QApplication> app;

bool StartGame()
{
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

// Runs the event loop for two seconds: until a shown view's frame loop runs at its final size.
void Settle()
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000)
        QApplication::processEvents();
}

// One iteration per frame counted by frames, with the frame rate and the frame size reported.
void MeasureFrames(benchmark::State& state, const int& frames, QSize size)
{
    for (auto _ : state) {
        const int before = frames;
        while (frames == before)
            QApplication::processEvents(QEventLoop::AllEvents);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}

// The size the view gives scene 0 for this widget size, found once by showing the view.
QSize ViewportSize()
{
    GameWidget widget;
    widget.resize(kWidth, kHeight);
    widget.show();
    Settle();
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
    Settle();
    MeasureFrames(state, frames, GameCore::GetInst().GetScene(0)->Fbo()->size());
}
BENCHMARK(BM_GameViewHostingTheClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// The window system's own cost of showing OpenGL frames of this size: a native OpenGL window that
// only clears, drawn again right after every swap the way the game view's window is. What the game
// view costs beyond this floor is its own.
class ClearingWindow : public QWindow
{
public:
    int frames = 0;
    ClearingWindow() { setSurfaceType(QWindow::OpenGLSurface); }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (isExposed() && !context_.isValid())
            Draw();
    }

private:
    void Draw()
    {
        if (!context_.isValid()) {
            context_.setFormat(requestedFormat());
            context_.create();
        }
        context_.makeCurrent(this);
        context_.functions()->glClearColor(0.16f, 0.16f, 0.17f, 1.0f);
        context_.functions()->glClear(GL_COLOR_BUFFER_BIT);
        context_.swapBuffers(this);
        ++frames;
        QMetaObject::invokeMethod(
            this, [this] { Draw(); }, Qt::QueuedConnection);
    }
    QOpenGLContext context_;
};

void BM_NativeOpenGLWindowFloor(benchmark::State& state)
{
    if (!StartGame()) {
        state.SkipWithError("no X display, or the game did not start");
        return;
    }
    QWidget window;
    window.resize(kWidth, kHeight);
    ClearingWindow* native = new ClearingWindow();
    QWidget* container = QWidget::createWindowContainer(native, &window);
    container->setGeometry(1, 1, kWidth - 2, kHeight - 2);
    window.show();
    Settle();
    MeasureFrames(state, native->frames, native->size());
}
BENCHMARK(BM_NativeOpenGLWindowFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace

// The application (and with it the game) ends before main returns, while the engine's per-thread
// data still exists.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    app.reset();
    benchmark::Shutdown();
    return 0;
}
