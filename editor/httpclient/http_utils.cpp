#include "httpclient/http_utils.h"

#include "ini_manager.h"
#include "lang/lang.h"
#include "login/global_value.h"

#include "logic/Logic/GameVersionDefine.h"

#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkInterface>

namespace http_utils {

namespace {

using HttpPair = QPair<QString, QString>;

QString Setting(const char* key, const QString& def, bool storeDefault)
{
    IniManager* ini = IniManager::GetInst();
    return ini ? ini->GetString("mapwright", key, def, storeDefault) : (storeDefault ? def : QString());
}

// The hardware address of the first network interface that has one: the device's number.
QString MacAddress()
{
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces())
        if (!(nic.flags() & QNetworkInterface::IsLoopBack) && !nic.hardwareAddress().isEmpty())
            return nic.hardwareAddress();
    return QString();
}

// The editor's language is a preference that is not kept yet: English until it is.
QString EditorLanguage()
{
    return "en";
}

} // namespace

HttpPairs make_common_headers()
{
    const QJsonObject login = GetLoginResponse();
    HttpPairs headers;
    headers.append(HttpPair{"Content-Type", "application/json"});
    const QString authorization =
        QString("%1 %2").arg(login["token_type"].toString(), login["access_token"].toString());
    if (authorization.size() > 1) {
        headers.append(HttpPair{"Authorization", authorization});
        headers.append(HttpPair{"userId", QString::number(qint64(login["uid"].toDouble()))});
    }
    headers.append(HttpPair{"Response-Type", "ZH"});
    headers.append(HttpPair{"X-Platform", "3"});
    headers.append(
        HttpPair{"X-Engine-Ver", QString::number(QUARRIN::EngineVersionSetting::getEngineVersion())});
    headers.append(HttpPair{"X-Editor-Ver", Setting("version", "1.0.0", true)});
    const QString country = Setting("testCountry", QString(), false);
    if (country.isEmpty()) {
        const QStringList parts = QLocale::system().name().split('_');
        headers.append(
            HttpPair{"CloudFront-Viewer-Country", parts.size() > 1 ? parts.last() : parts.first()});
    } else {
        headers.append(HttpPair{"CloudFront-Viewer-Country", country});
        headers.append(HttpPair{"test-country", country});
    }
    const QString language = Setting("testLanguage", QString(), false);
    if (language.isEmpty()) {
        const QString locale = WebLocale(EditorLanguage());
        headers.append(HttpPair{"Accept-Language", locale.isEmpty() ? QString("en-US") : locale});
    } else {
        headers.append(HttpPair{"Accept-Language", language});
    }
    return headers;
}

void report_start_editor()
{
    const QString version = Setting("version", "1.0.0", true);
    const QString base = Setting("editorApi", QString(), true);
    const HttpPairs pairs = {{"device_no", MacAddress()},
                             {"event_name", "start_editor"},
                             {"timestamp", QString::number(QDateTime::currentSecsSinceEpoch())},
                             {"version", version}};
    HttpWrapper::SendRequest("PUT", base + "/event-api/v1/event", QString(), pairs);
}

namespace {

// A request of the signed-in account to the login domain; nothing is sent without one.
void SendToLoginDomain(const char* method, const char* path)
{
    const QString domain = GetLoginDomain();
    if (domain.isEmpty())
        return;
    HttpWrapper::SendRequest(method, domain + path, QString(), make_common_headers());
}

} // namespace

void request_online_status_check()
{
    SendToLoginDomain("GET", "/editor-api/v1/user/online_status_check");
}

void request_logout()
{
    SendToLoginDomain("DELETE", "/user-api/v1/sessions");
}

} // namespace http_utils
