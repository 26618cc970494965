#pragma once

// Three optional channels that report how the editor is used, each silent when it is missing:
// the usage-analytics events service (armed by the launcher's event template file), the
// usage-report library and the monitoring library.

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <string>

class GameAnalyticsClient
{
public:
    static GameAnalyticsClient& GetInst();

    // Reads the launcher's event template (a JSON object) and deletes the file once read.
    void LoadConfig(const QString& path);
    void SendDesignEvent(const std::string& name);
    void SendSessionEnd();
    // Posts the body on a background task, signed with the secret of the settings group
    // "analytics" ("host", "gameKey", "secretKey"); nothing while disabled or unconfigured.
    void Send(const QByteArray& body);

    // The event body of a design or session-end event from the template; empty while no template.
    QByteArray DesignBody(const std::string& name) const;
    QByteArray SessionEndBody() const;

    // Base64 of the HMAC-SHA256 of body under key.
    static QByteArray Sign(const QByteArray& body, const QByteArray& key);

private:
    GameAnalyticsClient() = default;
    QByteArray Body(const char* category, const char* key, const QJsonValue& value) const;

    QString template_;
    std::int64_t start_time_ = 0;
    bool enabled_ = false;
};

void DataReportLoad();
void DataReportSetUserInfo(QJsonObject info);
void DataReportSetPackageType(QString type);
void DataReportSetChannel(QString channel);
void DataReportPushEvent(QString name);
int DataReportPushActiveEvent();
int DataReportEventCount();

void LoadMonitorLibrary();
void ConfigureMonitorLibrary(const QString& userName);
