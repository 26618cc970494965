// The application-wide reactions: alerts answered by the test, the bulletin viewer run once, web
// answers of the account and online-status services.

#include "globaleventconnect.h"

#include "httpclient/http_wrapper.h"
#include "login/global_value.h"
#include "signal_hub.h"
#include "widgets/dialogs/alert_dialog.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class GlobalEventConnectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GlobalEventConnect::s_alert = [this](int, const QString&, const QString& text, int) {
            alerts << text;
            return answer;
        };
        GlobalEventConnect::s_run = [this](const QString& program, const QStringList&) { runs << program; };
        GlobalEventConnect::GetInst();
        QObject::connect(Signal::GetInst(), &Signal::loggingStatus,
                         [this](bool status, QString) { statuses << status; });
    }
    void TearDown() override { SetGlobalValue(kLoginResponseKey, QJsonObject()); }

    void Answer(const char* url, int status, const char* response)
    {
        emit HttpWrapper::Instance()->signalRequestResult(url, status, response);
    }

    QStringList alerts;
    QStringList runs;
    QList<bool> statuses;
    int answer = AlertDialog::Closed;
};

TEST_F(GlobalEventConnectTest, WebAnswersOfTheAccountAndOnlineStatusServices)
{
    // The online-status tip: only an answer with a body, and only once.
    Answer("https://h/editor-api/v1/user/online_status_check", 500, "");
    Answer("https://h/editor-api/v1/user/online_status_check", 500, "busy");
    Answer("https://h/editor-api/v1/user/online_status_check", 500, "busier");
    EXPECT_EQ(QStringList({"busy"}), alerts);

    // A log-out answered 200 ends the login, an empty body too; another status says it failed.
    SetGlobalValue(kLoginResponseKey, QJsonObject{{"access_token", "t"}});
    Answer("https://h/user-api/v1/sessions", 503, "down");
    EXPECT_TRUE(IsLoggedIn());
    EXPECT_EQ("log out failed.", alerts.last());
    Answer("https://h/user-api/v1/sessions", 200, "");
    EXPECT_FALSE(IsLoggedIn());
    EXPECT_EQ(QList<bool>({false}), statuses);
}

TEST_F(GlobalEventConnectTest, TheBulletinViewerRunsOncePerProcess)
{
    emit HttpWrapper::Instance()->signalServerClosed();
    emit HttpWrapper::Instance()->signalServerClosed();
    ASSERT_EQ(1, runs.size());
    EXPECT_TRUE(runs[0].endsWith("/MWBulletin"));
}

TEST_F(GlobalEventConnectTest, LoggingOutAndQuittingAskFirst)
{
    // Logged in: log-out is asked for; No sends nothing.
    SetGlobalValue(kLoginResponseKey, QJsonObject{{"access_token", "t"}});
    answer = AlertDialog::No;
    emit Signal::GetInst()->doLoginBusiness(true);
    EXPECT_EQ(QStringList({"Are you sure to log out?"}), alerts);
    EXPECT_TRUE(IsLoggedIn());

    // Nothing modified: quitting asks nothing.
    alerts.clear();
    emit Signal::GetInst()->qAppQuit();
    EXPECT_TRUE(alerts.isEmpty());

    // Online on another device: the user is asked whether to log in again.
    emit Signal::GetInst()->forcedToLogout(); // answered No: nothing more
    EXPECT_EQ(QStringList({"Your account is online on another device."}), alerts);
}

} // namespace
