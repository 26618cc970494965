#pragma once

// The editor's one top-level window while a game is open: the editor tab bar in the menu-bar
// position, the tool-bar row, the assets dock at the bottom, the inspector dock on the right and the
// game view in the middle. It owns the editor-wide undo stack, keeps its title in step with the
// modified flag, and stores its geometry and dock layout when it closes.

#include <QMainWindow>

#include <functional>

class GameWidget;
class QAction;
class QMenu;
class QDockWidget;
class QToolBar;
class UniUndoStack;
class WindowTabBar;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    GameWidget* GetGameWidget() const { return game_widget_; }
    QDockWidget* GetInspectorDock() const { return inspector_dock_; }
    QDockWidget* GetAssetsDock() const { return assets_dock_; }
    WindowTabBar* GetTabBar() const { return tab_bar_; }
    bool IsSceneEditor() const { return editor_type_ == 0; }

    void SaveWindowState();

    // Entries of the game's editor scripts, in the main menu's "plugin" menu (made on first use).
    void AddMenuAction(QAction* action);
    void RemoveMenuAction(QAction* action);
    QMenu* PluginMenu() const { return plugin_menu_; }

public slots:
    // Starts the updater beside the program (the setting "updateAgent" names another one).
    void startUpdateAgent();
    void OpenGameTemplateWindow();
    void OpenGameProjectWindow();

public:
    // The answer to "save the changes?": AlertDialog::Yes, No or another button (replaced by tests).
    static std::function<int(QWidget* parent)> s_ask_save;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitLayout();
    void ShutDownGame();
    void ShowProjectGuide(int page);

    QToolBar* tool_bar_lead_ = nullptr;
    QToolBar* tool_bar_dock_ = nullptr;
    QToolBar* tool_bar_end_ = nullptr;
    WindowTabBar* tab_bar_ = nullptr;
    QDockWidget* inspector_dock_ = nullptr;
    QDockWidget* assets_dock_ = nullptr;
    GameWidget* game_widget_ = nullptr;
    unsigned char editor_type_ = 0;
    UniUndoStack* undo_stack_ = nullptr;
    bool saving_ = false;
    bool shut_down_ = false;
    QMenu* plugin_menu_ = nullptr;
};
