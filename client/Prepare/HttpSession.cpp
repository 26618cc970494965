#include "Prepare/HttpSession.h"

#include "Platform/HttpRequest.h"

namespace GameClient {

HttpResponse HttpSession::get()
{
    return perform(nullptr, 0);
}

HttpResponse HttpSession::post(const std::string& body)
{
    return perform(nullptr, 0, &body);
}

HttpResponse HttpSession::put(FILE* file, int64_t size)
{
    return perform(file, size);
}

HttpResponse HttpSession::perform(FILE* upload, int64_t size, const std::string* postBody)
{
    ZELK::http::Request request;
    request.url = m_url.c_str();
    for (const auto& [name, value] : m_headers)
        request.headers.push_back((name + ": " + value).c_str());
    if (upload) {
        request.method = "PUT";
        request.uploadFile = upload;
        request.uploadSize = size;
    } else if (postBody) {
        request.method = "POST";
        request.body.assign(postBody->data(), postBody->size());
    }
    request.connectTimeoutMs = m_connectTimeoutMs;
    request.timeoutMs = m_timeoutMs;
    request.followRedirects = true;
    request.httpsOnly = m_httpsOnly;
    request.progress = m_progress;

    const ZELK::http::Response answer = ZELK::http::perform(request);
    HttpResponse response;
    response.status = answer.status;
    if (!upload)
        response.body.assign(answer.body.data(), answer.body.size());
    if (answer.error != 0) {
        response.errorCode = answer.error;
        response.errorMessage = answer.errorText.c_str();
    }
    return response;
}

} // namespace GameClient
