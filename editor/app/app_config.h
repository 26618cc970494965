#pragma once

// The external Lua IDE: ended before the editor deletes or rewrites scripts it may hold open,
// started again afterwards when it was running, and ended at exit. Only an IDE that this editor
// started is ever looked at or stopped, and it is asked to end (SIGTERM), never killed outright.

#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <vector>

class AppConfig
{
public:
    static AppConfig& Instance();
    virtual ~AppConfig();

    bool IsIdeRunning() const;
    void KillIde();
    void StopIde();
    void RestartIde();

    // The IDE program: the setting "luaIde" of "mapwright.ini", else "bin/zbstudio/zbstudio" in
    // the program folder. Tests point it elsewhere.
    void SetProgram(const QString& path) { program_ = path; }
    QString Program() const;
    // "zh" starts the IDE in traditional Chinese, anything else in English.
    void SetLanguage(const QString& code) { language_ = code; }
    QStringList RestartArguments() const;

private:
    AppConfig() = default;
    // Our children running the IDE program, read from /proc.
    std::vector<pid_t> IdeChildren() const;

    bool was_running_ = false;
    QString program_;
    QString language_ = "en";
};
