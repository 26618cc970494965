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
    if (request.method == "GET") {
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
