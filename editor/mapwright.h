#pragma once

// The editor's root object: which folders a game runs from, opening a game behind the loading
// dialog while a worker thread prepares its folder, the game side's start in its fixed order, and
// the program's restarts, project deletion, folder mirroring and copies, the modified flag and the
// auto-save.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class LoaddingDialog;
class MainWindow;
class QThread;
class QTimer;

// The open game's name (UTF-8) as first opened; empty before.
extern std::string g_game_name;
// The folder of the open game, and of its hard-linked mirror in hard-link mode.
extern std::string g_game_root;
extern std::string g_link_root;
// The projects folder ("<program folder>/editor" or "/editor_link") and its name.
extern std::string g_editor_dir;
extern std::string g_editor_dir_name;

// The program's own folder; data, settings and projects are found from it, never from the working
// folder.
QString ProgramDir();

// A game name may become a folder name under the projects folder: not empty, not "." or "..", no
// separator, no control character.
bool IsValidGameName(const std::string& name);

class Mapwright : public QObject
{
    Q_OBJECT

public:
    static Mapwright& GetInst();

    bool Init(unsigned char editorIndex);
    bool OpenGame(const std::string& name, std::function<bool()> clone);
    bool ReopenGame(const std::string& name);
    bool RestartEditor(const std::string& name);
    bool LinkProjectFiles(std::string source, std::string destination);
    bool CopyPath(QString source, QString target);
    bool DeleteProject(const std::string& name);

    bool IsModified() const { return modify_flag_; }
    MainWindow* GetMainWindow() const { return main_window_; }
    QString CurrentGameName() const { return QString::fromStdString(g_game_name); }

    // Shows a failure to the user without blocking (replaced by tests).
    static std::function<void(const QString& text)> s_report_error;

private:
    Mapwright();
    ~Mapwright() override;

    bool OnLoaded();
    void OnLoadFailed();
    void OnGameOpened();
    void OnAutoSaveMinute(int v);
    void AutoSave();

    MainWindow* main_window_ = nullptr;
    std::unique_ptr<LoaddingDialog> loading_dialog_;
    bool modify_flag_ = false;
    bool opened_ = false;
    QThread* thread_ = nullptr;
    QTimer* auto_save_timer_ = nullptr;
};
