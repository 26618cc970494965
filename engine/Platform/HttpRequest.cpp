#include "Platform/HttpRequest.h"

#include "Resource/ResourceDownloadMCurlHelper.h"

#include <curl/curl.h>

#include <strings.h>

namespace ZELK::http {

namespace {

size_t appendTo(char* bytes, size_t size, size_t count, void* text)
{
    static_cast<String*>(text)->append(bytes, size * count);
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
    const Request& request = *static_cast<const Request*>(user);
    return request.progress(static_cast<double>(downloadTotal), static_cast<double>(downloaded),
                            static_cast<double>(uploadTotal), static_cast<double>(uploaded));
}

} // namespace

String Response::header(const String& name) const
{
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    return String();
}

Response perform(const Request& request)
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;

    Response response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = CURLE_FAILED_INIT;
        response.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
        return response;
    }
    curl_slist* headers = nullptr;
    for (const String& line : request.headers)
        headers = curl_slist_append(headers, line.c_str());
    String headerText;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &appendTo);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headerText);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, request.httpsOnly ? "https" : "http,https");
    if (request.progress) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    }
    if (request.uploadFile) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        if (request.method != "PUT")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, request.uploadFile);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.uploadSize));
    } else if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (request.method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    const CURLcode result = curl_easy_perform(curl);
    response.error = result;
    response.errorText = curl_easy_strerror(result);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.headers = CURLWrapper::parseHeaders(headerText);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return response;
}

} // namespace ZELK::http
