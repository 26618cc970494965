#include "httpclient/HttpAccess.h"

#include "engine/Log/Log.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextCodec>
#include <QUrl>
#include <QUrlQuery>

HttpAccess::HttpAccess(QNetworkAccessManager* manager, QObject* parent) : QObject(parent)
{
    setNetworkManager(manager);
}

void HttpAccess::setNetworkManager(QNetworkAccessManager* manager)
{
    if (manager_)
        disconnect(manager_, &QNetworkAccessManager::finished, this, &HttpAccess::OnNetworkFinished);
    manager_ = manager;
    if (manager_)
        connect(manager_, &QNetworkAccessManager::finished, this, &HttpAccess::OnNetworkFinished);
}

void HttpAccess::Send(Method method, const char* name, const QString& url, const QString& body,
                      const StringMap* query, const StringMap& headers, int timeout)
{
    QUrl target(url, QUrl::TolerantMode);
    if (!target.isValid()) {
        ZELK_LOG_INFO("Http %s Invalid Url: %s", name, url.toUtf8().constData());
        qWarning() << Q_FUNC_INFO << "Invalid Url";
        return;
    }
    if (query) {
        QUrlQuery items;
        for (auto it = query->cbegin(); it != query->cend(); ++it)
            items.addQueryItem(it.key(), it.value());
        target.setQuery(items);
    }
    QNetworkRequest request(target);
    request.setTransferTimeout(timeout);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Set after the content type, so that a caller's "Content-Type" replaces it.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    switch (method) {
    case Method::Get:
        manager_->get(request);
        break;
    case Method::Post:
        manager_->post(request, body.toUtf8());
        break;
    case Method::Delete:
        manager_->deleteResource(request);
        break;
    }
}

void HttpAccess::httpGet(const QString& url, const QString& body, const StringMap& query,
                         const StringMap& headers, int timeout)
{
    Send(Method::Get, "Get", url, body, &query, headers, timeout);
}

void HttpAccess::httpPost(const QString& url, const QString& body, const StringMap& query,
                          const StringMap& headers, int timeout)
{
    Send(Method::Post, "Post", url, body, &query, headers, timeout);
}

void HttpAccess::httpDelete(const QString& url, const StringMap& headers, int timeout)
{
    Send(Method::Delete, "Delete", url, QString(), nullptr, headers, timeout);
}

void HttpAccess::httpPut(const QString& url, const StringMap& params, int timeout)
{
    if (!QUrl(url, QUrl::TolerantMode).isValid()) {
        qWarning() << Q_FUNC_INFO << "Invalid Url";
        return;
    }
    QByteArray text = url.toUtf8() + "?";
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        text += it.key().toUtf8() + "=" + it.value().toUtf8() + "&";
    text.chop(1); // the lone "?" of an empty map, else the last "&"
    QNetworkRequest request;
    request.setTransferTimeout(timeout);
    request.setUrl(QUrl(QString::fromUtf8(text), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    manager_->put(request, QByteArray());
}

void HttpAccess::OnNetworkFinished(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString url = reply->url().toString(QUrl::RemoveQuery);
    QString text;
    if (reply->error() != QNetworkReply::NoError) {
        text = reply->errorString();
        ZELK_LOG_INFO("http request error, error code=%d, error string=%s, status code=%d, url=%s",
                      int(reply->error()), text.toUtf8().constData(), status, url.toUtf8().constData());
    } else {
        text = QTextCodec::codecForLocale()->toUnicode(reply->readAll());
    }
    reply->disconnect();
    reply->deleteLater();
    if (!text.isEmpty())
        emit requestFinished(status, text, url);
}
