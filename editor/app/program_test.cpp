// Starts the program as a user would, as a child process on the display, on a copy of the sample
// game: once to see the main window and take its picture, and twice driven from inside to change,
// save and find again a value.

#include "ini_setting.h"
#include "mapwright.h"
#include "x11_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QThread>

// gtest before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace {

// A copy of the sample game under the program's projects folder, named for this test process;
// removed again when the test ends.
class SampleGame
{
public:
    explicit SampleGame(const char* prefix)
        : name_(QString("%1_%2").arg(prefix).arg(QCoreApplication::applicationPid())),
          folder_(ProgramDir() + "/editor/" + name_)
    {
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        for (const char* file : {"game_config.json", "setting.json"})
            QFile::copy(QString(MW_SOURCE_DIR) + "/data/games/Meadow/" + file, folder_ + "/" + file);
        // No account service here: the start skips the login through the program's setting.
        IniSetting ini;
        if (ini.open(ProgramDir() + "/mapwright.ini")) {
            ini.setValue("mapwright", "skipLogin", "1");
            // The start report goes to a port of this machine where nothing listens.
            ini.setValue("mapwright", "editorApi", "http://127.0.0.1:9");
        }
    }
    ~SampleGame() { QDir(folder_).removeRecursively(); }

    const QString& Name() const { return name_; }
    const QString& Folder() const { return folder_; }

private:
    QString name_;
    QString folder_;
};

// Starts program (a file of the program's folder) on the game, on the test's display.
void Start(QProcess& program, const QString& file, const QString& game, const QProcessEnvironment& extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the tests' own platform: the program uses the display
    // The GL driver is unloaded before the leak check runs, so its process-lifetime allocations
    // show up under unknown modules that no suppression can name. The editor's own code is
    // leak-checked by the in-process tests; here the exit code is what a user sees.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert(extra);
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(ProgramDir() + "/" + file, {"-g", game});
}

TEST(ProgramTest, StartsOnTheSampleGameShowsTheMainWindowAndClosesWithZero)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    Display* d = XOpenDisplay(display.constData());
    ASSERT_TRUE(d);
    SampleGame game("StartTest");

    QProcess program;
    QElapsedTimer started;
    started.start();
    Start(program, "mapwright", game.Name());
    ASSERT_TRUE(program.waitForStarted(10000));

    const unsigned long window = x11_window::WaitForWindow(d, "MW - " + game.Name().toStdString(), 30000);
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
    shot.save(ProgramDir() + "/main_window.png");
    EXPECT_TRUE(painted(shot));

    x11_window::Close(d, window);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    XCloseDisplay(d);
}

// Runs the driven program on the game doing what (see app/testing/program_driver.cpp) and returns
// its report as key -> value; empty when it did not end with 0.
QMap<QString, QString> Drive(const SampleGame& game, const char* what)
{
    const QString out = game.Folder() + "/../" + game.Name() + "_" + what + ".txt";
    QFile::remove(out);
    QProcessEnvironment extra;
    extra.insert("MW_DRIVE", what);
    extra.insert("MW_DRIVE_OUT", out);
    QProcess program;
    Start(program, "mapwright_driven", game.Name(), extra);
    QMap<QString, QString> report;
    if (!program.waitForStarted(10000) || !program.waitForFinished(60000) ||
        program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        ADD_FAILURE() << what << ": the program did not end with 0 (" << program.exitCode() << ")";
        return report;
    }
    QFile file(out);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            report.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    QFile::remove(out);
    return report;
}

TEST(ProgramTest, AValueChangedInTheRunningProgramIsSavedOnCloseAndFoundAfterARestart)
{
    if (qgetenv("DISPLAY").isEmpty())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    SampleGame game("DriveTest");

    // First run: a scene value through the editor state store (its mirror follows the kernel's
    // notification before the setter returns), a project value through its value tree, then the
    // window is closed and the save prompt answered Yes.
    const auto edited = Drive(game, "edit");
    EXPECT_EQ("true", edited.value("set_step"));
    EXPECT_EQ("1", edited.value("step_notified"));
    EXPECT_EQ("2.5", edited.value("step"));
    EXPECT_EQ("true", edited.value("set_disable_block"));
    EXPECT_EQ("true", edited.value("disable_block"));
    EXPECT_EQ("true", edited.value("modified"));

    // The save reached the project's file.
    QFile config(game.Folder() + "/game_config.json");
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("\"disable_block\":true"));

    // Second run: the project value is kept; the scene's tool state is not project data and
    // starts from its default again; nothing is modified.
    const auto read = Drive(game, "read");
    EXPECT_EQ("true", read.value("disable_block"));
    EXPECT_EQ("1", read.value("step"));
    EXPECT_EQ("false", read.value("modified"));
}

} // namespace
