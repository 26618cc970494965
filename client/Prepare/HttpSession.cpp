#include "Prepare/HttpSession.h"

#include <curl/curl.h>

namespace GameClient {

namespace {

size_t keepBody(char* bytes, size_t size, size_t count, void* user)
{
    static_cast<std::string*>(user)->append(bytes, size * count);
    return size * count;
}

size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

size_t readFile(char* buffer, size_t size, size_t count, void* user)
{
    FILE* file = static_cast<FILE*>(user);
    const size_t read = std::fread(buffer, size, count, file);
    if (read == 0 && std::ferror(file))
        return CURL_READFUNC_ABORT;
    return read;
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
               curl_off_t uploaded)
{
    const auto& progress = *static_cast<const HttpSession::Progress*>(user);
    return progress(static_cast<double>(downloadTotal), static_cast<double>(downloaded),
                    static_cast<double>(uploadTotal), static_cast<double>(uploaded));
}

} // namespace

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
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.errorCode = CURLE_FAILED_INIT;
        response.errorMessage = curl_easy_strerror(CURLE_FAILED_INIT);
        return response;
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : m_headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, m_httpsOnly ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, m_httpsOnly ? "https" : "http,https");
    if (upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, upload);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    } else {
        if (postBody) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    }
    if (m_progress) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_progress);
    }
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK) {
        response.errorCode = result;
        response.errorMessage = curl_easy_strerror(result);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

} // namespace GameClient
