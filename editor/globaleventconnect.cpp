#include "globaleventconnect.h"

#include "Tool/online_checker.h"
#include "app/usage_report.h"
#include "httpclient/http_utils.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_save.h"
#include "login/global_value.h"
#include "login/login_mix_dialog.h"
#include "mapwright.h"
#include "signal_hub.h"
#include "weblink_manager.h"
#include "widgets/dialogs/alert_dialog.h"

#include "engine/Log/Log.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>

std::function<int(int kind, const QString& title, const QString& text, int buttons)>
    GlobalEventConnect::s_alert = [](int kind, const QString& title, const QString& text, int buttons) {
        return AlertDialog::Show(kind, nullptr, title, text, buttons, {}, 0);
    };

std::function<void(const QString& program, const QStringList& args)> GlobalEventConnect::s_run =
    [](const QString& program, const QStringList& args) { QProcess::execute(program, args); };

GlobalEventConnect& GlobalEventConnect::GetInst()
{
    static GlobalEventConnect inst;
    return inst;
}

GlobalEventConnect::GlobalEventConnect() : QObject(nullptr)
{
    connect(OnlineChecker::Instance(), &OnlineChecker::signalKickedByOther, this,
            &GlobalEventConnect::OnKickedByOther);
    HttpWrapper* http = HttpWrapper::Instance();
    connect(http, &HttpWrapper::signalServerClosed, this, &GlobalEventConnect::OnServerClosed);
    connect(http, &HttpWrapper::signalRequestResult, this, &GlobalEventConnect::OnRequestResult);
    Signal* hub = Signal::GetInst();
    connect(hub, &Signal::doLoginBusiness, this, &GlobalEventConnect::OnLoginBusiness);
    connect(hub, &Signal::openReleaseGamePanel, this, [](bool betaMode) {
        // The panel itself comes with the published-games dialogs.
        DataReportPushEvent(betaMode ? "click_release_test_game" : "click_release_game");
    });
    connect(hub, &Signal::qAppQuit, this, &GlobalEventConnect::OnQuit);
    connect(hub, &Signal::aboutToQuit, this, [] { GameAnalyticsClient::GetInst().SendSessionEnd(); });
    connect(hub, &Signal::forcedToLogout, this, &GlobalEventConnect::OnForcedToLogout);
    connect(hub, &Signal::addBlockList, this, [] { request_add_block_list(); });
    connect(hub, &Signal::addRegion, this, [] { request_add_region(); });
}

namespace {

void ClearLogin()
{
    SetGlobalValue(kLoginResponseKey, QJsonObject());
    emit Signal::GetInst()->loggingStatus(false, QString());
}

} // namespace

void GlobalEventConnect::OnKickedByOther()
{
    ClearLogin();
    AlertDialog::SetButtonText(AlertDialog::Ok, tr("Change Password"));
    const int answer =
        s_alert(AlertDialog::WarningKind, tr("Warning"),
                tr("You have been logged out because the account was logged in to another device. If "
                   "the device was not yours, please change your password for the security of your "
                   "account."),
                AlertDialog::Ok | AlertDialog::Cancel);
    if (answer == AlertDialog::Ok) {
        const QString link =
            WebLinkManager::GetInst() ? WebLinkManager::GetInst()->GetLink("ForgetPassword") : "";
        if (!link.isEmpty())
            QDesktopServices::openUrl(QUrl(link));
    } else if (answer == AlertDialog::Cancel) {
        emit Signal::GetInst()->doLoginBusiness(false);
    }
}

// The bulletin viewer tells the user why the service closed; it runs once per process.
void GlobalEventConnect::OnServerClosed()
{
    if (bulletin_started_)
        return;
    bulletin_started_ = true;
    s_run(ProgramDir() + "/MWBulletin", {"--width", "640", "--hight", "400"});
}

void GlobalEventConnect::OnRequestResult(const QString& url, int statusCode, const QString& response)
{
    if (url.contains("/user-api/v1/sessions")) {
        if (statusCode == 200) {
            DataReportPushEvent("log_out");
            ClearLogin();
        } else {
            s_alert(AlertDialog::ErrorKind, tr("Warning"), tr("log out failed."), AlertDialog::Ok);
        }
    } else if (url.contains("/editor-api/v1/user/online_status_check")) {
        if (!online_tip_shown_ && statusCode != 200 && !response.isEmpty()) {
            online_tip_shown_ = true;
            s_alert(AlertDialog::WarningKind, tr("Tip"), response, AlertDialog::Ok);
        }
    } else if (statusCode != 200 && !response.isEmpty()) {
        ZELK_LOG_WARNING("%s", response.toUtf8().constData());
    }
}

void GlobalEventConnect::OnLoginBusiness()
{
    if (IsLoggedIn()) {
        if (s_alert(AlertDialog::AskKind, tr("Application"), tr("Are you sure to log out?"),
                    AlertDialog::Yes | AlertDialog::No) == AlertDialog::Yes)
            http_utils::request_logout();
        return;
    }
    LogInWithDialog();
}

void GlobalEventConnect::OnQuit()
{
    if (!Mapwright::GetInst().IsModified())
        return;
    if (s_alert(AlertDialog::AskKind, tr("Application"),
                tr("Some document has been modified.\nDo you want to save all your changes?"),
                AlertDialog::Yes | AlertDialog::No) == AlertDialog::Yes)
        request_async_save([](bool) {}, true);
}

void GlobalEventConnect::OnForcedToLogout()
{
    if (s_alert(AlertDialog::AskKind, tr("Application"), tr("Your account is online on another device."),
                AlertDialog::Yes | AlertDialog::No) == AlertDialog::Yes)
        emit Signal::GetInst()->doLoginBusiness(false);
}
