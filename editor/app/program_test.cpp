// Starts the program as a user would, as a child process on the display, opens the sample game,
// waits for the main window, takes its picture and closes it.

#include "ini_setting.h"
#include "mapwright.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

// gtest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// The window whose title is title, searched below w; 0 when there is none.
Window FindWindow(Display* d, Window w, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindWindow(d, children[i], title);
    if (children)
        XFree(children);
    return found;
}

QImage Grab(Display* d, Window w)
{
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    XImage* x = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!x)
        return {};
    QImage image(a.width, a.height, QImage::Format_RGB32);
    for (int y = 0; y < a.height; ++y)
        for (int i = 0; i < a.width; ++i)
            image.setPixel(i, y, QRgb(XGetPixel(x, i, y)) | 0xff000000u);
    XDestroyImage(x);
    return image;
}

void CloseWindow(Display* d, Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QThread::msleep(50);
    return done();
}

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

    const std::string title = "MW - " + name.toStdString();
    Window window = 0;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(d, DefaultRootWindow(d), title)) != 0; }, 30000));
    XWindowAttributes a{};
    ASSERT_TRUE(WaitFor(
        [&] { return XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable && a.width > 200; },
        10000));
    std::printf("main window shown after %lld ms\n", (long long)started.elapsed());
    QThread::msleep(500); // the first paint
    const QImage shot = Grab(d, window);
    ASSERT_FALSE(shot.isNull());
    shot.save(dir + "/main_window.png");
    // The window is painted: its frame is not all one colour.
    const QRgb corner = shot.pixel(2, 2);
    bool varied = false;
    for (int y = 0; y < shot.height() && !varied; y += 7)
        for (int x = 0; x < shot.width() && !varied; x += 7)
            varied = shot.pixel(x, y) != corner;
    EXPECT_TRUE(varied);

    CloseWindow(d, window);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    XCloseDisplay(d);
    QDir(game).removeRecursively();
}

} // namespace
