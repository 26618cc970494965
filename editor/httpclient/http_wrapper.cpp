#include "httpclient/http_wrapper.h"

#include "httpclient/HttpAccess.h"

#include "engine/Log/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

#include <mutex>

namespace {

std::recursive_mutex g_lock;
HttpWrapper* g_instance = nullptr;

// Answers of these requests are announced with the body that was sent too, so that the listener
// knows which of its requests was answered.
const char* const kAnsweredWithBody[] = {"/editor-api/v1/activity/pc_activity/query",
                                         "/editor-api/v1/activity/pc_activity_show_info/save",
                                         "/editor-api/v1/editor_templates"};

} // namespace

HttpWrapper* HttpWrapper::Instance()
{
    if (!g_instance) {
        std::lock_guard<std::recursive_mutex> hold(g_lock);
        if (!g_instance)
            g_instance = new HttpWrapper;
    }
    return g_instance;
}

void HttpWrapper::DeleteInstance()
{
    std::lock_guard<std::recursive_mutex> hold(g_lock);
    delete g_instance;
    g_instance = nullptr;
}

void HttpWrapper::SendRequest(const QString& method, const QString& url, const QString& body,
                              const HttpPairs& headers)
{
    Instance()->sendRequestInfo(url, method, body, HttpPairs(), headers, 2);
}

void HttpWrapper::SendRequestWithQuery(const QString& method, const QString& url, const HttpPairs& query,
                                       const QString& body, const HttpPairs& headers)
{
    Instance()->sendRequestInfo(url, method, body, query, headers, 2);
}

HttpWrapper::HttpWrapper() : QObject(nullptr), manager_(std::make_unique<QNetworkAccessManager>())
{
    access_ = std::make_unique<HttpAccess>(manager_.get());
    connect(
        access_.get(), &HttpAccess::requestFinished, this,
        [this](int code, QString resp, QString url) { OnReplyFinished(code, resp, url); },
        Qt::DirectConnection);
}

// The manager goes at once rather than later: the wrapper is deleted after the event loop ended,
// when nothing would run a deferred deletion any more.
HttpWrapper::~HttpWrapper()
{
    access_.reset();
    manager_.reset();
}

void HttpWrapper::sendRequestInfo(const QString& url, const QString& method, const QString& body,
                                  const HttpPairs& query, const HttpPairs& headers, int retryCount)
{
    HttpAccess::StringMap headerMap;
    for (const auto& pair : headers)
        headerMap.insert(pair.first, pair.second);
    QString target = url;
    HttpAccess::StringMap queryMap;
    const int mark = target.indexOf('?');
    if (mark >= 0) {
        for (const QString& part : target.mid(mark + 1).split('&')) {
            const QStringList pieces = part.split('=');
            if (pieces.size() == 2)
                queryMap.insert(pieces[0], pieces[1]);
        }
        target.truncate(mark);
    }
    for (const auto& pair : query)
        queryMap.insert(pair.first, pair.second);

    if (method == "GET")
        access_->httpGet(target, body, queryMap, headerMap, 5000);
    else if (method == "POST")
        access_->httpPost(target, body, queryMap, headerMap, 5000);
    else if (method == "DELETE")
        access_->httpDelete(target, headerMap, 5000);
    else if (method == "PUT")
        access_->httpPut(target, headerMap, 5000);
    else
        ZELK_LOG_INFO("http undefined request method : %s", method.toUtf8().constData());
    infos_.insert(target, UrlInfo{url, method, body, query, headers, retryCount});
}

void HttpWrapper::OnReplyFinished(int code, const QString& resp, const QString& url)
{
    const auto it = infos_.find(url);
    if (it == infos_.end()) {
        ZELK_LOG_WARNING("HttpWrapper::not find url info : %s", url.toUtf8().constData());
        return;
    }
    if (!(code == 200 && !resp.isEmpty()) && it->retryCount > 0) {
        const UrlInfo info = *it;
        sendRequestInfo(info.url, info.method, info.body, info.query, info.headers, info.retryCount - 1);
        return;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(resp.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && doc.isObject() && doc.object()["code"].toInt() == 23) {
        ZELK_LOG_WARNING("server closed");
        emit signalServerClosed();
    }
    if (url.contains("/event-api/v1/event")) {
        ZELK_LOG_INFO("Data reporting for crash rate statistics, rsp=%s", resp.toUtf8().constData());
        return;
    }
    const QString body = it->body;
    emit signalRequestResult(url, code, resp);
    for (const char* path : kAnsweredWithBody) {
        if (url.contains(path)) {
            emit signalRequestResultEx(url, body, code, resp);
            break;
        }
    }
}
