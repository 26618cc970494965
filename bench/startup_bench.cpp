// layer: mw_editor
// Start-up on the sample game, measured three ways: the whole program from its start to its main
// window shown on the display, the whole program from its start to the game's first frame shown in
// its game view, and the game side alone from its start to its first frame drawn. Needs an X
// display (xvfb-run) and the program built beside the benchmarks.

#include "gamecore.h"
#include "mapwright.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <benchmark/benchmark.h>

// Last: Xlib's macros (None, Bool) would break the headers above.
#include "editor/testing/x11_window.cpp"

#include <unistd.h>

namespace {

QString ProgramPath(const char* name = "mapwright")
{
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = 0;
    return QFileInfo(QString::fromLocal8Bit(exe)).absolutePath() + "/../" + name;
}

void BM_StartToMainWindow(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("no X display");
        return;
    }
    const QString program = ProgramPath();
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(program, {"-g", "Meadow"});
        const unsigned long window = x11_window::WaitForWindow(d, "MW - Meadow", 60000);
        state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
        if (!window) {
            state.SkipWithError("the main window did not appear");
            child.kill();
            child.waitForFinished();
            break;
        }
        x11_window::Close(d, window);
        child.waitForFinished(30000);
    }
    XCloseDisplay(d);
}
BENCHMARK(BM_StartToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The program with its driver (the same start) writes a file once the game view has shown the
// game's first frame.
void BM_StartToFirstGameFrame(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("no X display");
        return;
    }
    const QString out = QDir::temp().filePath(QString("startup_bench_%1.txt").arg(getpid()));
    for (auto _ : state) {
        QFile::remove(out);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MW_DRIVE", "frame");
        env.insert("MW_DRIVE_OUT", out);
        child.setProcessEnvironment(env);
        QElapsedTimer clock;
        clock.start();
        child.start(ProgramPath("mapwright_driven"), {"-g", "Meadow"});
        while (!QFile::exists(out) && clock.elapsed() < 60000 && child.state() != QProcess::NotRunning)
            QThread::msleep(2);
        state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
        const bool shown = QFile::exists(out);
        if (!child.waitForFinished(30000))
            child.kill();
        if (!shown) {
            state.SkipWithError("no game frame was shown");
            break;
        }
    }
    QFile::remove(out);
}
BENCHMARK(BM_StartToFirstGameFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The game side starts once per process: one iteration, from its start (engine context, engine,
// kernel on the game) to the end of its first frame.
void BM_GameSideToFirstFrame(benchmark::State& state)
{
    int argc = 1;
    char name[] = "startup_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    g_editor_dir = (QFileInfo(ProgramPath()).absolutePath() + "/editor").toStdString();
    g_game_name = "Meadow";
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!GameCore::GetInst().Init() || !GameCore::GetInst().GetGameScene()->Update()) {
            state.SkipWithError("the game side did not start");
            break;
        }
        state.SetIterationTime(clock.nsecsElapsed() * 1e-9);
    }
}
BENCHMARK(BM_GameSideToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
