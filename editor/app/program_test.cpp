// Starts the program as a user would, as a child process on the display, opens the sample game,
// waits for the main window, takes its picture and closes it.

#include "ini_setting.h"
#include "mapwright.h"
#include "x11_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

// gtest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

TEST(ProgramTest, StartsOnTheSampleGameShowsTheMainWindowAndClosesWithZero)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    Display* d = XOpenDisplay(display.constData());
    ASSERT_TRUE(d);

    const QString dir = ProgramDir();
    const QString name = QString("StartTest_%1").arg(QCoreApplication::applicationPid());
    const QString game = dir + "/editor/" + name;
    QDir(game).removeRecursively();
    QDir().mkpath(game);
    for (const char* file : {"game_config.json", "setting.json"})
        QFile::copy(QString(MW_SOURCE_DIR) + "/data/games/Meadow/" + file, game + "/" + file);
    // No account service here: the start skips the login through the program's setting.
    IniSetting ini;
    ASSERT_TRUE(ini.open(dir + "/mapwright.ini"));
    ini.setValue("mapwright", "skipLogin", "1");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the tests' own platform: the program uses the display
    // The GL driver is unloaded before the leak check runs, so its process-lifetime allocations
    // show up under unknown modules that no suppression can name. The editor's own code is
    // leak-checked by the in-process tests; here the exit code is what a user sees.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer started;
    started.start();
    program.start(dir + "/mapwright", {"-g", name});
    ASSERT_TRUE(program.waitForStarted(10000));

    const unsigned long window = x11_window::WaitForWindow(d, "MW - " + name.toStdString(), 30000);
    ASSERT_NE(0u, window);
    std::printf("main window shown after %lld ms\n", (long long)started.elapsed());
    // The window is painted once its picture is not all one colour (the first paint may take a
    // moment on a loaded machine).
    auto painted = [](const QImage& shot) {
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                if (shot.pixel(x, y) != shot.pixel(2, 2))
                    return true;
        return false;
    };
    QThread::msleep(1000); // the loading picture goes right after the window comes
    QImage shot;
    for (int i = 0; i < 100 && !painted(shot = x11_window::Grab(d, window)); ++i)
        QThread::msleep(100);
    ASSERT_FALSE(shot.isNull());
    shot.save(dir + "/main_window.png");
    EXPECT_TRUE(painted(shot));

    x11_window::Close(d, window);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    XCloseDisplay(d);
    QDir(game).removeRecursively();
}

} // namespace
