#pragma once

// The one road by which the editor talks to the platform's web API. A request is recorded under its
// URL without query, sent through HttpAccess, sent again while it fails and retries are left, and
// its final answer announced to every listener, who picks its own by the URL.

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

class HttpAccess;
class QNetworkAccessManager;

using HttpPairs = QList<QPair<QString, QString>>;

class HttpWrapper : public QObject
{
    Q_OBJECT

public:
    struct UrlInfo
    {
        QString url;
        QString method;
        QString body;
        HttpPairs query;
        HttpPairs headers;
        int retryCount = 2;
    };

    static HttpWrapper* Instance();
    static void DeleteInstance();

    // Sends with two retries; for a PUT the headers become the URL's query.
    static void SendRequest(const QString& method, const QString& url, const QString& body,
                            const HttpPairs& headers);
    static void SendRequestWithQuery(const QString& method, const QString& url, const HttpPairs& query,
                                     const QString& body, const HttpPairs& headers);

    void sendRequestInfo(const QString& url, const QString& method, const QString& body,
                         const HttpPairs& query, const HttpPairs& headers, int retryCount);

    ~HttpWrapper() override;

signals:
    void signalServerClosed();
    void signalRequestResult(QString url, int statusCode, QString response);
    void signalRequestResultEx(QString url, QString body, int statusCode, QString response);

private:
    HttpWrapper();
    void OnReplyFinished(int code, const QString& resp, const QString& url);

    std::unique_ptr<QNetworkAccessManager> manager_;
    std::unique_ptr<HttpAccess> access_;
    QHash<QString, UrlInfo> infos_;
};
