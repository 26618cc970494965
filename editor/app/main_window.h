#pragma once

// The editor's one top-level window while a game is open: the editor tab bar in the menu-bar
// position with the main menu behind its menu button, the tool-bar row, the assets dock at the
// bottom with its Create, Import and Store buttons, the inspector dock on the right and the game
// view in the middle. It owns the editor-wide undo stack, keeps its title in step with the
// modified flag, and stores its geometry and dock layout when it closes. Its commands (the
// buttons, menus and web answers it reacts to) are in main_window_commands.cpp.

#include <QMainWindow>
#include <QStringList>

#include <functional>

class AuthWidget;
class GameGraphicsView;
class GameWidget;
class MainMenuBar;
class QDockWidget;
class QMenu;
class QToolBar;
class QToolButton;
class QUrl;
class UniUndoStack;
class WindowTabBar;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Asset kinds the Create and Import entries carry as their data.
    enum AssetKind
    {
        kAnyAsset = 0,
        kActor = 2,
        kEffect = 4,
        kFolder = 5,
        kFbxModel = 6,
        kImageSet = 13,
        kUILayout = 14,
        kHeading = 256
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    GameWidget* GetGameWidget() const { return game_widget_; }
    GameGraphicsView* GetGameView() const;
    MainMenuBar* GetMainMenu() const { return main_menu_; }
    QMenu* GetPopupMenu() const { return popup_menu_; }
    QDockWidget* GetInspectorDock() const { return inspector_dock_; }
    QDockWidget* GetAssetsDock() const { return assets_dock_; }
    QToolBar* GetAssetsToolBar() const { return assets_tool_bar_; }
    WindowTabBar* GetTabBar() const { return tab_bar_; }
    AuthWidget* GetAuthWidget() const { return auth_widget_; }
    // The folder the assets dock shows, where imported files go.
    QString GetAssetRoot() const { return asset_root_; }
    bool IsSceneEditor() const { return editor_type_ == 0; }

    // A plug-in's menu entry goes into the main menu's plug-in menu, which the pop-up menu lists.
    void AddMenuAction(QAction* action);
    void RemoveMenuAction(QAction* action);
    void AddPopupMenuAction(QAction* action);

    void SaveWindowState();

signals:
    void toturialUrlChanged(QString url);

public slots:
    // Starts the updater beside the program (the setting "updateAgent" names another one).
    void startUpdateAgent();
    void OpenGameTemplateWindow();
    void OpenGameProjectWindow();
    // Kind 0: FBX models go to the import wizard, the other files into the asset folder; kind 6:
    // the import wizard.
    void ImportAsset(int assetType, QStringList files);
    void CreateionActionTriggered();
    void ImportActionTriggered();
    void onRequestResult(QString url, QString body, int statusCode, QString response);

public:
    // The answer to "save the changes?": AlertDialog::Yes, No or another button (replaced by tests).
    static std::function<int(QWidget* parent)> s_ask_save;
    // The files chosen in the import dialog for a name filter; empty when it was cancelled
    // (replaced by tests).
    static std::function<QStringList(QWidget* parent, const QString& filter)> s_pick_files;
    // A modal message with an Ok button (replaced by tests).
    static std::function<void(QWidget* parent, const QString& title, const QString& text)> s_tell;
    // Hands a web address to the desktop's browser (replaced by tests).
    static std::function<void(const QUrl& url)> s_open_url;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitLayout();
    void InitMainMenu();
    void InitToolBars();
    void InitCornerWidget();
    void InitAssetsDock();
    QToolButton* MakeAssetsButton(const char* objectName, const QString& icon, const QString& text);
    void ShutDownGame();
    void ShowProjectGuide(int page);

    // Commands.
    void OnTabChanged(int index);
    void OnStoreClicked();
    void OnTutorialVideoTriggered();
    void OpenTutorialUrl(const QString& url);
    void OnLoggingStatus(bool status, const QString& name);
    void OpenPersonalCenter();

    MainMenuBar* main_menu_ = nullptr;
    QMenu* popup_menu_ = nullptr;
    QToolBar* tool_bar_lead_ = nullptr;
    QToolBar* tool_bar_dock_ = nullptr;
    QToolBar* tool_bar_end_ = nullptr;
    WindowTabBar* tab_bar_ = nullptr;
    AuthWidget* auth_widget_ = nullptr;
    QToolBar* assets_tool_bar_ = nullptr;
    QDockWidget* inspector_dock_ = nullptr;
    QDockWidget* assets_dock_ = nullptr;
    GameWidget* game_widget_ = nullptr;
    QString asset_root_;
    unsigned char editor_type_ = 0;
    UniUndoStack* undo_stack_ = nullptr;
    bool tutorial_pending_ = false;
    bool saving_ = false;
    bool shut_down_ = false;
};
