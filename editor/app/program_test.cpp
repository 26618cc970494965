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
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer started;
    started.start();
    program.start(dir + "/mapwright", {"-g", name});
    ASSERT_TRUE(program.waitForStarted(10000));

    const unsigned long window = x11_window::WaitForWindow(d, "MW - " + name.toStdString(), 30000);
    ASSERT_NE(0u, window);
    std::printf("main window shown after %lld ms\n", (long long)started.elapsed());
    QThread::msleep(500); // the first paint
    const QImage shot = x11_window::Grab(d, window);
    ASSERT_FALSE(shot.isNull());
    shot.save(dir + "/main_window.png");
    // The window is painted: its frame is not all one colour.
    const QRgb corner = shot.pixel(2, 2);
    bool varied = false;
    for (int y = 0; y < shot.height() && !varied; y += 7)
        for (int x = 0; x < shot.width() && !varied; x += 7)
            varied = shot.pixel(x, y) != corner;
    EXPECT_TRUE(varied);

    x11_window::Close(d, window);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    XCloseDisplay(d);
    QDir(game).removeRecursively();
}

} // namespace
