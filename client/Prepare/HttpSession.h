#pragma once

// One blocking HTTP request for the transfer jobs that run on a worker thread, through the engine's
// request layer: a GET or a POST whose answer is kept in memory, or a PUT that streams a file. The
// progress callback receives the totals and the bytes so far; a non-zero result aborts the transfer.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace GameClient {

struct HttpResponse
{
    // 0 when no answer arrived.
    long status = 0;
    std::string body;
    // libcurl's result code and its text; 0 and empty when the transfer completed.
    int errorCode = 0;
    std::string errorMessage;

    bool ok() const { return status >= 200 && status <= 299; }
};

class HttpSession
{
public:
    using Progress =
        std::function<int(double downloadTotal, double downloaded, double uploadTotal, double uploaded)>;

    void setUrl(const std::string& url) { m_url = url; }
    void setHeader(const std::string& name, const std::string& value) { m_headers[name] = value; }
    void setConnectTimeoutMs(long ms) { m_connectTimeoutMs = ms; }
    void setTimeoutMs(long ms) { m_timeoutMs = ms; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // Refuses any other scheme, redirects included.
    void setHttpsOnly(bool on) { m_httpsOnly = on; }

    HttpResponse get();
    // Sends the body; the answer body is kept.
    HttpResponse post(const std::string& body);
    // Sends size bytes read from the open file (-1: unknown size); the answer body is discarded.
    HttpResponse put(FILE* file, int64_t size);

private:
    HttpResponse perform(FILE* upload, int64_t size, const std::string* postBody = nullptr);

    std::string m_url;
    std::map<std::string, std::string> m_headers;
    long m_connectTimeoutMs = 10000;
    long m_timeoutMs = 180000;
    bool m_httpsOnly = false;
    Progress m_progress;
};

} // namespace GameClient
