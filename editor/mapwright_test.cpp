#include "mapwright.h"

#include "app/main_window.h"
#include "estate.h"
#include "game_entry.h"
#include "game_interface.h"
#include "gameconfig.h"
#include "module.h"
#include "signal_hub.h"
#include "utils/qt_art.h"
#include "vnode.h"
#include "vtree.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/window_tab_bar.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTabBar>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A copy of the sample game in the program's projects folder, removed afterwards.
class SampleGame
{
public:
    explicit SampleGame(const QString& name) : name_(name), path_(ProgramDir() + "/editor/" + name)
    {
        QDir(path_).removeRecursively();
        Copy(QString(MW_SOURCE_DIR) + "/data/games/Meadow", path_);
    }
    ~SampleGame() { QDir(path_).removeRecursively(); }
    std::string Name() const { return name_.toStdString(); }
    QString Path() const { return path_; }

private:
    static void Copy(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (e.isDir())
                Copy(e.filePath(), to + "/" + e.fileName());
            else
                QFile::copy(e.filePath(), to + "/" + e.fileName());
        }
    }

    QString name_;
    QString path_;
};

// Runs the event loop until done() holds or the time is up; returns done().
template <typename F> bool WaitFor(F done, int ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

QString Unique(const char* stem)
{
    return QString("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
}

TEST(MapwrightTest, NamesThatAreNoPlainFolderNameAreRefused)
{
    for (const char* bad : {"", ".", "..", "a/b", "../editor", "/tmp", "a\\b", "line\nbreak"}) {
        EXPECT_FALSE(IsValidGameName(bad)) << bad;
        EXPECT_FALSE(Mapwright::GetInst().OpenGame(bad, {})) << bad;
        EXPECT_FALSE(Mapwright::GetInst().DeleteProject(bad)) << bad;
    }
    EXPECT_TRUE(QDir(ProgramDir() + "/editor").exists());
    EXPECT_TRUE(IsValidGameName("My Game 2"));
    EXPECT_TRUE(Mapwright::GetInst().DeleteProject(Unique("never_there").toStdString()));
}

TEST(MapwrightTest, CopyPathReplacesFilesWholeAndDeleteProjectRemovesOnlyTheProject)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("src/sub"));
    for (const char* name : {"src/a.txt", "src/sub/b.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    QDir().mkpath(dir.filePath("dst/a.txt")); // a folder where a file goes: replaced
    Mapwright::GetInst().CopyPath(dir.filePath("src"), dir.filePath("dst"));
    QFile b(dir.filePath("dst/sub/b.txt"));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ("src/sub/b.txt", b.readAll());
    EXPECT_TRUE(QFileInfo(dir.filePath("dst/a.txt")).isFile());
    EXPECT_EQ(
        2,
        QDir(dir.filePath("dst")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());

    SampleGame game(Unique("doomed"));
    EXPECT_TRUE(Mapwright::GetInst().DeleteProject(game.Name()));
    EXPECT_FALSE(QFileInfo::exists(game.Path()));
    EXPECT_TRUE(QDir(ProgramDir() + "/editor").exists());
}

// The root object opens one game per process (a second open restarts the program), so one test
// walks the whole road: a failed load, then the sample game opened, a scene value changed through
// the state store only when the kernel's notification arrives, closing asks to save and saves, and
// a restarted kernel reads the value back.
TEST(MapwrightTest, FailedLoadThenOpenEditSaveAndReopen)
{
    utils::UniTimer timer(qApp);
    QStringList reported;
    Mapwright::s_report_error = [&](const QString& text) { reported << text; };
    int asked = 0;
    MainWindow::s_ask_save = [&](QWidget*) {
        ++asked;
        return int(AlertDialog::Yes);
    };
    ASSERT_TRUE(Mapwright::GetInst().Init(0));
    int opened = 0;
    QObject::connect(Signal::GetInst(), &Signal::onGameOpened, [&] { ++opened; });

    const std::string missing = Unique("missing").toStdString();
    ASSERT_TRUE(Mapwright::GetInst().OpenGame(missing, {}));
    EXPECT_FALSE(Mapwright::GetInst().OpenGame(missing, {})); // a load is running
    ASSERT_TRUE(WaitFor([&] { return reported.size() == 1; }));
    EXPECT_TRUE(reported[0].contains(QString::fromStdString(missing)));
    EXPECT_EQ(nullptr, Mapwright::GetInst().GetMainWindow());
    EXPECT_TRUE(Mapwright::GetInst().CurrentGameName().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();

    // The loader was reset: the sample game opens now.
    SampleGame game(Unique("e2e"));
    ASSERT_TRUE(Mapwright::GetInst().OpenGame(game.Name(), {}));
    ASSERT_TRUE(WaitFor([&] { return Mapwright::GetInst().GetMainWindow() != nullptr; }));
    MainWindow* window = Mapwright::GetInst().GetMainWindow();
    EXPECT_EQ(1, opened);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ("Scene Editor", window->GetTabBar()->tabText(0));
    EXPECT_EQ("DockAssetsBrower", window->GetAssetsDock()->objectName());
    EXPECT_EQ("DockInspector", window->GetInspectorDock()->objectName());
    EXPECT_EQ(QString::fromStdString("MW - " + game.Name() + "[*]"), window->windowTitle());
    EXPECT_EQ(game.Name(), Mapwright::GetInst().CurrentGameName().toStdString());
    window->grab().save(ProgramDir() + "/main_window_in_process.png");

    // A scene value through the state store: the mirror changes when the kernel's notification
    // arrives, before the setter returns. Scene state is the editor's, not the project's.
    EditState& state = EditState::GetInst();
    EXPECT_DOUBLE_EQ(1.0, state.GetGizmoMoveStep());
    int gizmo = -1;
    QObject::connect(&state, &EditState::onGizmoModeChanged, [&](GIZMO_TYPE t) { gizmo = t; });
    ASSERT_TRUE(state.SetGizmoMoveStep(2.5));
    EXPECT_DOUBLE_EQ(2.5, state.GetGizmoMoveStep());
    ASSERT_TRUE(state.SwitchGizmo(emGIZMO_TYPE_ROTATE));
    EXPECT_EQ(emGIZMO_TYPE_ROTATE, gizmo);
    EXPECT_FALSE(Mapwright::GetInst().IsModified());

    // A project value: the project is modified now, and closing asks to save it.
    ValueTree* config = TreeSet::GetInst().GetTree("TREE_ID_GAME_CONFIG"); // connected by the open
    ASSERT_TRUE(config);
    EXPECT_FALSE(GameConfig::GetInst()->IsDisableBlock());
    ASSERT_TRUE((*config->Root())["disable_block"].Set(true));
    EXPECT_TRUE(Mapwright::GetInst().IsModified());
    EXPECT_TRUE(window->isWindowModified());

    window->close();
    EXPECT_EQ(1, asked);
    ASSERT_TRUE(WaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(1, asked); // the second close after the save asks no more

    // A restarted kernel reads the saved project; the scene state starts afresh.
    game_kernel_close();
    ASSERT_TRUE(game_kernel_open((ProgramDir() + "/kernel").toStdString(), game.Path().toStdString(),
                                 std::make_unique<GameInterface>()));
    auto sync = [](const char* tree) {
        const char* answer = game_handle_editor_command(
            (std::string(R"({"proto":"VALUE","type":"TREE_SYNC","params":[")") + tree + R"("]})").c_str());
        return answer ? QJsonDocument::fromJson(answer).object()["data"].toObject() : QJsonObject();
    };
    EXPECT_TRUE(sync("TREE_ID_GAME_CONFIG")["disable_block"].toBool());
    EXPECT_EQ(1.0, sync("TREE_ID_SCENE_STATE")["gizmo"].toObject()["step_move"].toDouble());
    game_kernel_close();
    ModuleMgr::GetInst().Release(); // as the program's shut-down does
    TreeSet::GetInst().DisConnect("TREE_ID_GAME_CONFIG");
}

} // namespace
