#pragma once

// The editor's thin asynchronous HTTP client over Qt Network: one call becomes one request on a
// shared network manager and returns at once; the outcome comes later through requestFinished on
// the GUI thread. It knows nothing of the web API: the caller gives every header but the content
// type.

#include <QMap>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

class HttpAccess : public QObject
{
    Q_OBJECT

public:
    using StringMap = QMap<QString, QString>;

    HttpAccess(QNetworkAccessManager* manager, QObject* parent = nullptr);

    void setNetworkManager(QNetworkAccessManager* manager);
    QNetworkAccessManager* networkManager() const { return manager_; }

    // A GET carries no body: body is not sent. query replaces any query the URL text had.
    void httpGet(const QString& url, const QString& body, const StringMap& query, const StringMap& headers,
                 int timeout);
    void httpPost(const QString& url, const QString& body, const StringMap& query, const StringMap& headers,
                  int timeout);
    void httpDelete(const QString& url, const StringMap& headers, int timeout);
    // An empty-bodied PUT whose parameters go into the URL's query as they stand, in key order.
    void httpPut(const QString& url, const StringMap& params, int timeout);

signals:
    // code is the HTTP status (0 when none arrived); resp the body, or the error text of a failed
    // request; url the request's URL without its query. A success with an empty body emits nothing.
    void requestFinished(int code, QString resp, QString url);

private slots:
    void OnNetworkFinished(QNetworkReply* reply);

private:
    enum class Method
    {
        Get,
        Post,
        Delete
    };
    void Send(Method method, const char* name, const QString& url, const QString& body,
              const StringMap* query, const StringMap& headers, int timeout);

    QNetworkAccessManager* manager_ = nullptr;
};
