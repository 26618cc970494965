#include "usage_report.h"

#include "ini_manager.h"
#include "mapwright.h"

#include "platform/DynamicLibrary.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <thread>

namespace {

// The libraries live in the program's folder, never found through the working folder.
std::string DataReportPath()
{
    return (ProgramDir() + "/libDataReport64.so").toStdString();
}
std::string MonitorPath()
{
    return (ProgramDir() + "/libVeRad64.so").toStdString();
}

void LogLoad(const std::string& path, bool loaded)
{
    qInfo() << "loadLibrary:" << QString::fromStdString(path) << ", result:" << (loaded ? 1 : 0);
}

template <typename Fn> Fn Symbol(const char* name)
{
    return reinterpret_cast<Fn>(platform::ResolveLibrarySymbol(DataReportPath(), name));
}

// The analytics service's address and keys are settings, never built into the program and never
// written to a log: without them nothing is sent.
QString Setting(const char* key)
{
    IniManager* ini = IniManager::GetInst();
    return ini ? ini->GetString("analytics", key, QString(), false) : QString();
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

} // namespace

GameAnalyticsClient& GameAnalyticsClient::GetInst()
{
    static GameAnalyticsClient* inst = new GameAnalyticsClient; // used by background posts to the end
    return *inst;
}

QByteArray GameAnalyticsClient::Sign(const QByteArray& body, const QByteArray& key)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.constData(), key.size(), reinterpret_cast<const unsigned char*>(body.constData()),
         size_t(body.size()), mac, &len);
    return QByteArray(reinterpret_cast<const char*>(mac), int(len)).toBase64();
}

void GameAnalyticsClient::LoadConfig(const QString& path)
{
    QFile f(path);
    QJsonObject object;
    if (f.open(QIODevice::ReadOnly))
        object = QJsonDocument::fromJson(f.read(1 << 20)).object();
    f.close();
    if (object.isEmpty())
        return;
    if (object.contains("enable"))
        enabled_ = object["enable"].toInt() == 1;
    if (object.contains("startTime"))
        start_time_ = object["startTime"].toVariant().toLongLong();
    QFile::remove(path);
    template_ = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QByteArray GameAnalyticsClient::Body(const char* category, const char* key, const QJsonValue& value) const
{
    if (template_.isEmpty())
        return {};
    QJsonObject event = QJsonDocument::fromJson(template_.toUtf8()).object();
    event["category"] = category;
    event[key] = value;
    return QJsonDocument(QJsonArray{event}).toJson(QJsonDocument::Compact);
}

QByteArray GameAnalyticsClient::DesignBody(const std::string& name) const
{
    return Body("design", "event_id", QString::fromStdString(name));
}

QByteArray GameAnalyticsClient::SessionEndBody() const
{
    return Body("session_end", "length", double(QDateTime::currentSecsSinceEpoch() - start_time_));
}

void GameAnalyticsClient::SendDesignEvent(const std::string& name)
{
    const QByteArray body = DesignBody(name);
    if (!body.isEmpty())
        Send(body);
}

void GameAnalyticsClient::SendSessionEnd()
{
    const QByteArray body = SessionEndBody();
    if (!body.isEmpty())
        Send(body);
}

void GameAnalyticsClient::Send(const QByteArray& body)
{
    if (!enabled_)
        return;
    const QString host = Setting("host");
    const QString gameKey = Setting("gameKey");
    const QByteArray secret = Setting("secretKey").toUtf8();
    if (host.isEmpty() || gameKey.isEmpty() || secret.isEmpty())
        return;
    const std::string url = (host + "/v2/" + gameKey + "/events").toStdString();
    const std::string auth = "Authorization: " + Sign(body, secret).toStdString();
    std::thread([url, auth, body] {
        CURL* curl = curl_easy_init();
        if (!curl)
            return;
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
        headers = curl_slist_append(headers, auth.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 6000L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK)
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200)
            std::printf("status:%ld\n", status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }).detach();
}

void DataReportLoad()
{
    LogLoad(DataReportPath(), platform::LoadDynamicLibrary(DataReportPath()));
}

void DataReportSetUserInfo(QJsonObject info)
{
    if (auto fn = Symbol<void (*)(QJsonObject)>("setUserInfo"))
        fn(info);
}

void DataReportSetPackageType(QString type)
{
    if (auto fn = Symbol<void (*)(QString)>("setPackageType"))
        fn(type);
}

void DataReportSetChannel(QString channel)
{
    if (auto fn = Symbol<void (*)(QString)>("setChannel"))
        fn(channel);
}

void DataReportPushEvent(QString name)
{
    if (auto fn = Symbol<void (*)(QString)>("pushEvent"))
        fn(name);
}

int DataReportPushActiveEvent()
{
    auto fn = Symbol<int (*)()>("pushActiveEvent");
    return fn ? fn() : 0;
}

int DataReportEventCount()
{
    auto fn = Symbol<int (*)()>("eventCount");
    return fn ? fn() : 0;
}

void LoadMonitorLibrary()
{
    LogLoad(MonitorPath(), platform::LoadDynamicLibrary(MonitorPath()));
}

void ConfigureMonitorLibrary(const QString& userName)
{
    const bool loaded = platform::LoadDynamicLibrary(MonitorPath());
    LogLoad(MonitorPath(), loaded);
    if (!loaded)
        return;
    auto fn = reinterpret_cast<void (*)(const char*, const char*, const char*)>(
        platform::ResolveLibrarySymbol(MonitorPath(), "SetTQMConfig"));
    if (!fn) {
        qWarning() << "pSetTQMConfig is nullptr";
        return;
    }
    const QString version = IniManager::GetInst()
                                ? IniManager::GetInst()->GetString("mapwright", "version", "0.0.0", true)
                                : "0.0.0";
    fn(userName.toUtf8().constData(), version.toUtf8().constData(),
       Setting("monitorAppId").toUtf8().constData());
}
