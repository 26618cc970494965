#pragma once

// The editor's main menu. The main window keeps the bar hidden and offers its menus through the
// tab bar's pop-up menu; plug-in items join a "plugin" menu made on first use. So far it holds the
// game entries of FILE and the tutorial entry of HELP.

#include <QMenuBar>

class QAction;
class QMenu;

class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    // mainWindow is the parent; its pop-up menu receives the plug-in menu.
    explicit MainMenuBar(QWidget* mainWindow);

    void AddPluginAction(QAction* action);
    void RemovePluginAction(QAction* action);
    void ShowVideoAction();
    void HideVideoAction();
    QAction* VideoAction() const { return video_; }

signals:
    void NewGameTriggered();
    void OpenGameTriggered();
    void VideoTriggered();

private:
    QWidget* main_window_;
    QMenu* plugin_menu_ = nullptr;
    QAction* video_ = nullptr;
};
