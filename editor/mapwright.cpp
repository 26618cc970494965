#include "mapwright.h"

#include "app/main_window.h"
#include "estate.h"
#include "game_entry.h"
#include "gameconfig.h"
#include "gamecore.h"
#include "kernel/game/proto_save.h"
#include "loadding_dialog.h"
#include "login/global_value.h"
#include "login/login_cache.h"
#include "module.h"
#include "module_auxiliary.h"
#include "signal_hub.h"
#include "utils/log_process.h"

#include "platform/ProcessLaunch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

std::string g_game_name;
std::string g_game_root;
std::string g_link_root;
std::string g_editor_dir;
std::string g_editor_dir_name;

std::function<void(const QString& text)> Mapwright::s_report_error = [](const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, QObject::tr("Mapwright"), text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
};

QString ProgramDir()
{
    return QCoreApplication::applicationDirPath();
}

bool IsValidGameName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    return true;
}

Mapwright& Mapwright::GetInst()
{
    static Mapwright inst;
    return inst;
}

Mapwright::Mapwright() : QObject(nullptr), loading_dialog_(std::make_unique<LoaddingDialog>())
{
    // Hard-link mode is a preference of the project guide's settings, which are not built yet: the
    // game runs from its project folder.
    g_editor_dir = (ProgramDir() + "/editor").toStdString();
    g_editor_dir_name = "editor";
}

Mapwright::~Mapwright()
{
    if (thread_) {
        thread_->wait();
        thread_ = nullptr;
    }
}

bool Mapwright::Init(unsigned char editorIndex)
{
    (void)editorIndex; // kept by the command line for launchers; nothing depends on it
    for (const char* name : {"editor", "document"})
        QDir().mkpath(ProgramDir() + "/" + name);
    connect(Signal::GetInst(), &Signal::onGameOpened, this, &Mapwright::OnGameOpened);
    connect(Signal::GetInst(), &Signal::onModifyFlagChanged, this,
            [this](bool modified, std::string) { modify_flag_ = modified; });
    return true;
}

bool Mapwright::OpenGame(const std::string& name, std::function<bool()> clone)
{
    LOG_PROCESS_ERROR(!thread_);
    // A name becomes a folder below the projects folder: it may never name another folder.
    LOG_PROCESS_ERROR(IsValidGameName(name));
    g_game_root = g_editor_dir + "/" + name;
    loading_dialog_->show();

    if (opened_) {
        thread_ = QThread::create([clone] {
            if (clone)
                LOG_PROCESS_ERROR_RET(clone(), void());
        });
        connect(thread_, &QThread::finished, this, [this, name] {
            loading_dialog_->hide();
            thread_->deleteLater();
            thread_ = nullptr;
            LOG_PROCESS_ERROR_RET(ReopenGame(name), void());
        });
        thread_->start(QThread::InheritPriority);
        return true;
    }

    g_game_name = name;
    thread_ = QThread::create([clone] {
        if (clone)
            clone();
    });
    connect(thread_, &QThread::finished, this, [this] {
        if (!OnLoaded())
            OnLoadFailed();
    });
    thread_->start(QThread::InheritPriority);
    emit Signal::GetInst()->onGameLoadStart();
    opened_ = true;
    return true;
}

bool Mapwright::OnLoaded()
{
    LOG_PROCESS_ERROR(QFileInfo(QString::fromStdString(g_game_root)).isDir());
    LOG_PROCESS_ERROR(GameCore::GetInst().Init());
    LOG_PROCESS_ERROR(ModuleMgr::GetInst().Init());
    LOG_PROCESS_ERROR(BlockIcon::GetInst().Init());
    LOG_PROCESS_ERROR(EditState::GetInst().Init());
    LOG_PROCESS_ERROR(GameConfig::GetInst()->Init());
    emit Signal::GetInst()->onGameOpened();
    loading_dialog_->hide();
    thread_->deleteLater();
    thread_ = nullptr;
    return true;
}

// A failed load does not leave the loading picture standing for ever: it goes, the loader is
// reset so that another game can be opened, and the user is told.
void Mapwright::OnLoadFailed()
{
    loading_dialog_->hide();
    thread_->deleteLater();
    thread_ = nullptr;
    opened_ = false;
    game_kernel_close();
    const QString name = QString::fromStdString(g_game_name);
    g_game_name.clear();
    s_report_error(tr("The game \"%1\" could not be opened. The log says why.").arg(name));
}

void Mapwright::OnGameOpened()
{
    main_window_ = new MainWindow(nullptr);
    main_window_->setAnimated(false);
    main_window_->showMaximized();

    const QJsonObject login = GetLoginResponse();
    if (!login.isEmpty()) {
        const qint64 uid = qint64(login["uid"].toDouble());
        if (uid > 0)
            emit Signal::GetInst()->loggingStatus(true, login["nick_name"].toString());
    }
    auto_save_timer_ = new QTimer(this);
    auto_save_timer_->setInterval(60000);
    connect(auto_save_timer_, &QTimer::timeout, this, &Mapwright::AutoSave);
    connect(Signal::GetInst(), &Signal::onAutoSaveMinute, this, &Mapwright::OnAutoSaveMinute,
            Qt::DirectConnection);
}

void Mapwright::OnAutoSaveMinute(int v)
{
    if (v <= 0) {
        auto_save_timer_->stop();
        return;
    }
    auto_save_timer_->start(v * 60000);
}

void Mapwright::AutoSave()
{
    if (modify_flag_)
        request_save();
}

namespace {

// Starts the program again with args, the access token going through an inherited pipe; the
// running program ends only once the new one has started.
bool StartAgain(const std::vector<std::string>& args, const std::string& token)
{
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    if (!platform::StartDetached(program, args, token))
        return false;
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
    return true;
}

} // namespace

bool Mapwright::ReopenGame(const std::string& name)
{
    const QJsonObject login = GetLoginResponse();
    std::string token;
    if (!login.isEmpty()) {
        WriteLoginCache(LoginCachePath(), login);
        token = login["access_token"].toString().toStdString();
    }
    std::vector<std::string> args{"-g", name};
    if (!token.empty())
        args.insert(args.end(), {"-t", "-"});
    if (!StartAgain(args, token)) {
        s_report_error(
            tr("The editor could not be started again for \"%1\".").arg(QString::fromStdString(name)));
        return false;
    }
    return true;
}

bool Mapwright::RestartEditor(const std::string&)
{
    if (!StartAgain({" "}, {})) {
        s_report_error(tr("The editor could not be started again."));
        return false;
    }
    return true;
}

bool Mapwright::LinkProjectFiles(std::string source, std::string destination)
{
    mkdir(destination.c_str(), 0755);
    QDir dir(QString::fromStdString(source));
    if (!dir.exists())
        return true;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::string fileName = entry.fileName().toStdString();
        if (fileName[0] == '.' && fileName.compare(0, 5, ".meta") != 0)
            continue;
        const std::string from = source + "/" + fileName;
        const std::string to = destination + "/" + fileName;
        if (entry.isDir() && !entry.isSymLink())
            LinkProjectFiles(from, to);
        else
            link(from.c_str(), to.c_str()); // an existing entry stays
    }
    return true;
}

bool Mapwright::CopyPath(QString source, QString target)
{
    const QFileInfo info(source);
    if (info.isDir()) {
        QDir().mkpath(target);
        for (const QString& entry :
             QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            CopyPath(source + "/" + entry, target + "/" + entry);
        return true;
    }
    if (!info.isFile())
        return true;
    // Copied beside the target first and renamed over it, so a failed copy never leaves the target
    // removed or half written.
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString temp = target + ".copy-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QFile::copy(source, temp)) {
        QFile::remove(temp);
        return true;
    }
    if (QFileInfo(target).isDir())
        QDir(target).removeRecursively();
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::remove(temp);
    return true;
}

bool Mapwright::DeleteProject(const std::string& name)
{
    // Only a plain project name: never the projects folder itself or anything outside it.
    LOG_PROCESS_ERROR(IsValidGameName(name));
    const QString path =
        ProgramDir() + "/" + QString::fromStdString(g_editor_dir_name) + "/" + QString::fromStdString(name);
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir() || info.isSymLink())
        return true;
    bool removed = false;
    for (int attempt = 0; attempt < 3 && !removed; ++attempt)
        removed = QDir(path).removeRecursively();
    return removed;
}
