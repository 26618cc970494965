#include "app_config.h"

#include "ini_manager.h"
#include "mapwright.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

AppConfig& AppConfig::Instance()
{
    static AppConfig inst;
    return inst;
}

AppConfig::~AppConfig()
{
    KillIde();
}

QString AppConfig::Program() const
{
    if (!program_.isEmpty())
        return program_;
    const QString setting = IniManager::GetInst()
                                ? IniManager::GetInst()->GetString("mapwright", "luaIde", QString(), false)
                                : QString();
    return setting.isEmpty() ? ProgramDir() + "/bin/zbstudio/zbstudio" : setting;
}

QStringList AppConfig::RestartArguments() const
{
    return {"../../", "-cfg", language_ == "zh" ? "language = 'zh-tw'" : "language = 'en'"};
}

std::vector<pid_t> AppConfig::IdeChildren() const
{
    std::vector<pid_t> found;
    const QString program = QFileInfo(Program()).canonicalFilePath();
    if (program.isEmpty())
        return found;
    const pid_t self = getpid();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const pid_t pid = pid_t(entry.toInt(&isPid));
        if (!isPid)
            continue;
        QFile stat("/proc/" + entry + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after its last ")".
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 2 || fields[0] == "Z" || pid_t(fields[1].toInt()) != self)
            continue;
        if (QFileInfo("/proc/" + entry + "/exe").canonicalFilePath() == program)
            found.push_back(pid);
    }
    return found;
}

bool AppConfig::IsIdeRunning() const
{
    return !IdeChildren().empty();
}

void AppConfig::KillIde()
{
    const std::vector<pid_t> pids = IdeChildren();
    for (pid_t pid : pids)
        kill(pid, SIGTERM);
    for (pid_t pid : pids) {
        for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void AppConfig::StopIde()
{
    was_running_ = IsIdeRunning();
    KillIde();
}

void AppConfig::RestartIde()
{
    if (!was_running_)
        return;
    // Our own child, so that it can be found and ended again.
    const std::string program = Program().toStdString();
    std::vector<std::string> args{program};
    for (const QString& a : RestartArguments())
        args.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}
