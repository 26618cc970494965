#include "Tool/online_checker.h"

#include "httpclient/http_utils.h"

#include "engine/Log/Log.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

OnlineChecker* g_checker = nullptr;

constexpr int kTickSeconds = 5;
constexpr int kCheckSeconds = 60;
constexpr int kSignedInElsewhere = 400100;

} // namespace

OnlineChecker* OnlineChecker::Instance()
{
    if (!g_checker)
        g_checker = new OnlineChecker;
    return g_checker;
}

void OnlineChecker::Destroy()
{
    delete g_checker;
    g_checker = nullptr;
}

OnlineChecker::OnlineChecker(QObject*) : QObject(nullptr)
{
    timer_.setInterval(kTickSeconds * 1000);
    HttpWrapper* http = HttpWrapper::Instance();
    connect(
        http, &HttpWrapper::signalRequestResult, this,
        [this](QString url, int, QString response) { OnAnswer(url, response); }, Qt::DirectConnection);
    connect(&timer_, &QTimer::timeout, this, &OnlineChecker::OnTick);
    timer_.start();
}

OnlineChecker::~OnlineChecker()
{
    timer_.stop();
}

void OnlineChecker::OnTick()
{
    elapsed_ += kTickSeconds;
    // Once the account was signed in elsewhere there is nothing more to find out.
    if (!kicked_ && elapsed_ % kCheckSeconds == 0) {
        elapsed_ = 0;
        http_utils::request_online_status_check();
    }
}

void OnlineChecker::OnAnswer(const QString& url, const QString& response)
{
    if (!url.contains("/editor-api/v1/user/online_status_check", Qt::CaseInsensitive))
        return;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(response.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonValue code = doc.object()["code"];
    if (code.isDouble() && code.toInt() == kSignedInElsewhere) {
        ZELK_LOG_WARNING("kicked by other user");
        kicked_ = true;
        emit signalKickedByOther();
    }
}
