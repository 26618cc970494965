#include "Tool/online_checker.h"
#include "app/command_line.h"
#include "app/main_application.h"
#include "app/usage_report.h"
#include "globaleventconnect.h"
#include "httpclient/game_monitor_mgr.h"
#include "httpclient/http_utils.h"
#include "ini_manager.h"
#include "log_cleaner.h"
#include "login/global_value.h"
#include "login/login_cache.h"
#include "login/login_mix_dialog.h"
#include "mapwright.h"
#include "module.h"
#include "string_pool.h"
#include "utils/coroutine.h"
#include "utils/qt_art.h"
#include "weblink_manager.h"
#include "widgets/quarrin_style.h"

#include "engine/Log/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>
#include <QTextCodec>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

// The program's folder, known before the application object exists.
QString ExecutableDir()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return QDir::currentPath();
    path[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(path)).absolutePath();
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(app);
    const QString programDir = ExecutableDir();
    // The program works in its own folder: the projects ("./editor"), the logs and the paths the
    // kernel names are found there, wherever it was started from.
    QDir::setCurrent(programDir);
    const QString logDir = programDir + "/logs/editor/";
    QDir().mkpath(logDir);
    ZELK::Log::setLogPath(logDir.toStdString());
    ZELK::Log::init("ZelkLog.cfg", programDir.toStdString() + "/", true);
    LogCleaner cleaner(7, programDir);
    cleaner.Clean();

    QCoreApplication::setOrganizationName("Veltranet");
    QCoreApplication::setOrganizationDomain("veltranet.example");
    QCoreApplication::setApplicationName("Quarrin Editor");
    // Values left by an earlier run are not carried into this one.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Veltranet", "Mapwright").remove("");

    CommandLine line;
    if (argc > 1) {
        const int status = ParseCommandLine(argc, argv, line);
        if (status >= 0)
            return status;
    }

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    MainApplication app(argc, argv);
    qSetMessagePattern("(Qt) [%{type}] (%{function}:%{line}) - %{message}");
    auto* style = new QuarrinStyle;
    style->setTheme(2); // the dark palette
    QApplication::setStyle(style);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    app.setQuitOnLastWindowClosed(true);
    app.setWindowIcon(QIcon(":/image/window-logo"));
    utils::QObjectAdapter adapter;
    utils::Coroutine coroutine(&app);
    utils::UniTimer timer(&app);

    auto* ini = new IniManager;
    ini->Load(programDir + "/mapwright.ini");
    auto* links = new WebLinkManager;
    links->Load(programDir + "/weblinks.ini");
    // The launcher's analytics template is read once the settings are loaded: the service's keys
    // are settings.
    if (line.hasTemplate) {
        GameAnalyticsClient::GetInst().LoadConfig(QString::fromLocal8Bit(line.templateFile.c_str()));
        GameAnalyticsClient::GetInst().SendDesignEvent("startEditor:succ");
    }
    DataReportLoad();
    DataReportSetUserInfo(QJsonObject());
    DataReportSetPackageType("quarrineditor_type");
    DataReportSetChannel(QString());

    GlobalEventConnect::GetInst();
    OnlineChecker::Instance();

    if (!Mapwright::GetInst().Init((unsigned char)(line.editorIndex & 0xff))) {
        ZELK_LOG_FATAL("Init Error");
        return -1;
    }
    InitStringPool();
    LoadMonitorLibrary();
    http_utils::report_start_editor();

    bool skip = ini->GetInt("mapwright", "skipLogin", 0, false) == 1;
    skip = LoginFromCache(LoginCachePath(), line.token) || skip;
    if (!skip) {
        LoginMixDialog login(true);
        if (login.exec() != QDialog::Accepted)
            return -1;
    }

    app.StartGame(QString::fromStdString(line.gameName));
    const int result = RunWithCrashReport();
    GameAnalyticsClient::GetInst().SendSessionEnd();

    OnlineChecker::Destroy();
    ModuleMgr::GetInst().Release();
    GameMonitorMgr::Instance()->KillAll();
    GameMonitorMgr::Release();
    HttpWrapper::DeleteInstance();
    delete ini;
    delete links;
    return result;
}
