// Linked beside the program's own entry point into "mapwright_driven", the program that tests start
// as a child process when they need to act inside it. Nothing here changes the start: once the main
// window of the opened game is shown, it does what MW_DRIVE asks through the editor's own services,
// writes what it found as "key=value" lines to the file MW_DRIVE_OUT and closes the window as a user
// would.
//
//   MW_DRIVE=edit  sets the gizmo's move step through the editor state store and the game
//                  configuration's "disable_block" through its value tree, then closes the window
//                  answering Yes to the save prompt.
//   MW_DRIVE=read  reports both values and closes the window.
//   MW_DRIVE=frame writes "frame_shown=1" as soon as the game view has shown the game's first
//                  frame, then closes the window (the start-up benchmark waits for the file).

#include "app/main_application.h"
#include "app/main_window.h"
#include "estate.h"
#include "mapwright.h"
#include "signal_hub.h"
#include "ui/widget/gamewidget/game_view.h"
#include "ui/widget/gamewidget/game_viewport.h"
#include "ui/widget/gamewidget/game_widget.h"
#include "vnode.h"
#include "vtree.h"
#include "widgets/dialogs/alert_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <memory>

namespace {

class Report
{
public:
    void Add(const QString& key, const QString& value) { text_ += key + "=" + value + "\n"; }
    void Write() const
    {
        QFile file(qEnvironmentVariable("MW_DRIVE_OUT"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text_.toUtf8());
    }

private:
    QString text_;
};

ValueNode* Member(const char* tree, std::initializer_list<const char*> path)
{
    ValueTree* t = TreeSet::GetInst().GetTree(tree);
    ValueNode* node = t ? t->Root() : nullptr;
    for (const char* key : path)
        node = node ? node->Child(key) : nullptr;
    return node;
}

QString NumberText(ValueNode* node)
{
    double v = 0;
    return node && node->Get(v) ? QString::number(v) : QString("none");
}

QString BoolText(ValueNode* node)
{
    bool v = false;
    return node && node->Get(v) ? QString(v ? "true" : "false") : QString("none");
}

void Edit(MainWindow* window)
{
    Report report;
    ValueNode* step = Member("TREE_ID_SCENE_STATE", {"gizmo", "step_move"});
    auto notified = std::make_shared<int>(0);
    if (step)
        QObject::connect(step, &ValueNode::onAssign, [notified] { ++*notified; });
    report.Add("set_step", EditState::GetInst().SetGizmoMoveStep(2.5) ? "true" : "false");
    report.Add("step_notified", QString::number(*notified));
    report.Add("step", NumberText(step));

    ValueNode* block = Member("TREE_ID_GAME_CONFIG", {"disable_block"});
    report.Add("set_disable_block", block && block->Set(true) ? "true" : "false");
    report.Add("disable_block", BoolText(block));
    report.Add("modified", Mapwright::GetInst().IsModified() ? "true" : "false");
    report.Write();

    MainWindow::s_ask_save = [](QWidget*) { return int(AlertDialog::Yes); };
    window->close();
}

void Read(MainWindow* window)
{
    Report report;
    report.Add("step", NumberText(Member("TREE_ID_SCENE_STATE", {"gizmo", "step_move"})));
    report.Add("disable_block", BoolText(Member("TREE_ID_GAME_CONFIG", {"disable_block"})));
    report.Add("modified", Mapwright::GetInst().IsModified() ? "true" : "false");
    report.Write();
    window->close();
}

// The view's clock: its first buffer swap starts the game's first frame, the second one shows it.
void ReportFirstFrame()
{
    QTimer::singleShot(0, [] {
        MainWindow* window = Mapwright::GetInst().GetMainWindow();
        GameViewPort* viewport = window ? window->GetGameWidget()->View()->ViewPort() : nullptr;
        if (!viewport)
            return;
        auto swaps = std::make_shared<int>(0);
        QObject::connect(viewport, &GameViewPort::frameSwapped, window, [window, swaps] {
            if (++*swaps != 2)
                return;
            Report report;
            report.Add("frame_shown", "1");
            report.Write();
            window->close();
        });
    });
}

void Drive()
{
    const QString what = qEnvironmentVariable("MW_DRIVE");
    if (what.isEmpty())
        return;
    if (what == "frame") {
        // Connected before the root object's own handler, which makes the main window.
        QObject::connect(Signal::GetInst(), &Signal::onGameOpened, ReportFirstFrame);
        return;
    }
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, what] {
        MainWindow* window = Mapwright::GetInst().GetMainWindow();
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        if (what == "edit")
            Edit(window);
        else
            Read(window);
    });
    poll->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)
