#include "ui/main_menu_bar.h"

#include "app/main_window.h"

#include <QAction>
#include <QMenu>

MainMenuBar::MainMenuBar(QWidget* mainWindow) : QMenuBar(mainWindow), main_window_(mainWindow)
{
    setObjectName("MainMenuBar");
    QMenu* file = new QMenu(tr("FILE"), this);
    QMenu* help = new QMenu(tr("HELP"), this);

    auto* new_game = new QAction(tr("New Game"), this);
    new_game->setShortcut(QKeySequence("Ctrl+N"));
    auto* open_game = new QAction(tr("Open Game"), this);
    open_game->setShortcut(QKeySequence("Ctrl+O"));
    video_ = new QAction(tr("Tutorial Video"), this);
    connect(new_game, &QAction::triggered, this, &MainMenuBar::NewGameTriggered);
    connect(open_game, &QAction::triggered, this, &MainMenuBar::OpenGameTriggered);
    connect(video_, &QAction::triggered, this, &MainMenuBar::VideoTriggered);

    addMenu(file);
    file->addAction(new_game);
    file->addAction(open_game);
    addMenu(help);
    help->addAction(video_);
}

void MainMenuBar::AddPluginAction(QAction* action)
{
    if (!plugin_menu_) {
        plugin_menu_ = new QMenu(tr("plugin"), this);
        QAction* entry = addMenu(plugin_menu_);
        if (auto* window = qobject_cast<MainWindow*>(main_window_))
            window->AddPopupMenuAction(entry);
    }
    plugin_menu_->addAction(action);
}

void MainMenuBar::RemovePluginAction(QAction* action)
{
    if (plugin_menu_)
        plugin_menu_->removeAction(action);
}

void MainMenuBar::ShowVideoAction()
{
    video_->setVisible(true);
}

void MainMenuBar::HideVideoAction()
{
    video_->setVisible(false);
}
