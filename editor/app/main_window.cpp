#include "main_window.h"

#include "app/main_application.h"
#include "ini_manager.h"
#include "kernel/game/proto_save.h"
#include "mapwright.h"
#include "project_guide_window.h"
#include "signal_hub.h"
#include "ui/widget/gamewidget/game_widget.h"
#include "uni_undo_stack.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/window_tab_bar.h"

#include "engine/Log/Log.h"
#include "platform/ProcessLaunch.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

std::function<int(QWidget* parent)> MainWindow::s_ask_save = [](QWidget* parent) {
    return AlertDialog::Prompt(parent, tr("Application"),
                               tr("Some document has been modified.\nDo you want to save all your changes?"),
                               AlertDialog::Yes | AlertDialog::No | AlertDialog::Cancel);
};

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    if (auto* app = qobject_cast<MainApplication*>(qApp))
        app->SetMainWindow(this);
    undo_stack_ = new UniUndoStack;
    setDockOptions(QMainWindow::AllowTabbedDocks);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setWindowState(Qt::WindowMaximized);
    setContextMenuPolicy(Qt::NoContextMenu);
    InitLayout();

    setWindowTitle(tr("MW") + " - " + QString::fromStdString(g_game_name) + "[*]");
    setWindowModified(false);
    connect(Signal::GetInst(), &Signal::onModifyFlagChanged, this,
            [this](bool modified, std::string) { setWindowModified(modified); });

    QTimer::singleShot(100, this, &MainWindow::startUpdateAgent);

    if (QScreen* s = screen()) {
        const QSize size = s->availableSize();
        resize(size.width() * 2 / 3, size.height() * 2 / 3);
        setMinimumSize(size.width() * 2 / 5, size.height() * 2 / 5);
    }
}

MainWindow::~MainWindow()
{
    delete undo_stack_;
}

void MainWindow::InitLayout()
{
    setContentsMargins(0, 0, 0, 0);

    tool_bar_lead_ = new QToolBar(this);
    tool_bar_lead_->setObjectName("ToolBarLead");
    tool_bar_lead_->setMovable(false);
    tool_bar_lead_->setFloatable(false);
    tool_bar_lead_->setMinimumWidth(12);
    addToolBar(tool_bar_lead_);
    tool_bar_dock_ = new QToolBar(this);
    tool_bar_dock_->setObjectName("ToolBarDock");
    tool_bar_dock_->setContentsMargins(12, 0, 0, 0);
    addToolBar(tool_bar_dock_);
    tool_bar_end_ = new QToolBar(this);
    tool_bar_end_->setObjectName("ToolBarEnd");
    tool_bar_end_->setMinimumWidth(130);
    tool_bar_end_->setContentsMargins(0, 0, 12, 0);
    addToolBar(tool_bar_end_);

    tab_bar_ = new WindowTabBar(this);
    tab_bar_->setTabText(0, tr("Scene Editor"));
    tab_bar_->setTabIcon(0, QIcon(":/window/window-scene"));
    setMenuWidget(tab_bar_);

    // The assets of the open game.
    auto* assets = new QTreeView(this);
    auto* model = new QFileSystemModel(assets);
    const QString root = QString::fromStdString(g_game_root) + "/asset";
    QDir().mkpath(root); // never the whole file system when a project has no assets yet
    model->setRootPath(root);
    assets->setModel(model);
    assets->setRootIndex(model->index(root));
    assets->setContentsMargins(12, 0, 12, 12);
    assets_dock_ = new QDockWidget(tr("Assets Browser"), this);
    assets_dock_->setObjectName("DockAssetsBrower");
    assets_dock_->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    assets_dock_->setWidget(assets);
    assets_dock_->setWindowTitle(tr("Assets"));
    addDockWidget(Qt::BottomDockWidgetArea, assets_dock_);

    inspector_dock_ = new QDockWidget(tr("Inspector"), this);
    inspector_dock_->setObjectName("DockInspector");
    inspector_dock_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    inspector_dock_->setWidget(new QLabel(tr("Nothing selected"), inspector_dock_));
    addDockWidget(Qt::RightDockWidgetArea, inspector_dock_);

    game_widget_ = new GameWidget(this);
    setCentralWidget(game_widget_);
}

void MainWindow::startUpdateAgent()
{
    // Found beside the program, never through the working folder.
    QString path = IniManager::GetInst()
                       ? IniManager::GetInst()->GetString("mapwright", "updateAgent", QString(), false)
                       : QString();
    if (path.isEmpty())
        path = ProgramDir() + "/UpdateAgent";
    if (!QFileInfo(path).isFile()) {
        ZELK_LOG_WARNING("the updateAgent.exe not exist.");
        return;
    }
    for (int attempt = 1; attempt <= 5; ++attempt) {
        if (platform::StartDetached(path.toStdString(), {"-t mapwright"})) {
            ZELK_LOG_INFO("start the updateAgent.exe success.");
            return;
        }
        QThread::msleep(100);
        ZELK_LOG_WARNING("start the updateAgent.exe failed, retry times: %d.", attempt);
    }
}

void MainWindow::ShowProjectGuide(int page)
{
    auto* app = qobject_cast<MainApplication*>(qApp);
    if (!app)
        return;
    auto* guide = static_cast<ProjectGuideWindow*>(app->GetProjectGuideWindow());
    guide->show();
    guide->raise();
    guide->SetCurrentPage(page);
}

void MainWindow::OpenGameTemplateWindow()
{
    ShowProjectGuide(0);
}

void MainWindow::OpenGameProjectWindow()
{
    ShowProjectGuide(1);
}

void MainWindow::SaveWindowState()
{
    QSettings settings;
    settings.beginGroup("MainWindow");
    settings.setValue("Geometry", saveGeometry());
    settings.setValue("Layout", saveState(0));
    settings.endGroup();
}

void MainWindow::ShutDownGame()
{
    if (shut_down_)
        return;
    shut_down_ = true;
    request_close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (saving_) {
        event->ignore();
        return;
    }
    SaveWindowState();
    if (!shut_down_ && Mapwright::GetInst().IsModified()) {
        switch (s_ask_save(this)) {
        case AlertDialog::Yes:
            saving_ = true;
            event->ignore();
            request_async_save(
                [this](bool succ) {
                    saving_ = false;
                    // A failed save keeps the window open: closing now would lose the changes.
                    if (!succ) {
                        AlertDialog::Error(this, tr("Application"), tr("The game could not be saved."),
                                           AlertDialog::Ok);
                        return;
                    }
                    ShutDownGame();
                    close();
                },
                true);
            return;
        case AlertDialog::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    ShutDownGame();
    event->accept();
}

void MainWindow::AddMenuAction(QAction* action)
{
    if (!plugin_menu_)
        plugin_menu_ = new QMenu(tr("plugin"), this);
    plugin_menu_->addAction(action);
}

void MainWindow::RemoveMenuAction(QAction* action)
{
    if (plugin_menu_)
        plugin_menu_->removeAction(action);
}
