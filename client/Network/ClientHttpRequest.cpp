#include "Network/ClientHttpRequest.h"

#include <curl/curl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

#include "Log/Log.h"
#include "Util/WorkerThread.h"

namespace QUARRIN {

namespace {

size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

// A member's text: strings as they are, anything else as its JSON text.
std::string fieldText(const rapidjson::Value& value)
{
    if (value.IsString())
        return std::string(value.GetString(), value.GetStringLength());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    value.Accept(out);
    return buffer.GetString();
}

struct FormPost
{
    std::string url;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string fileData;
    std::string fileName;
    std::vector<std::string> headers;

    void send() const
    {
        CURL* curl = curl_easy_init();
        if (!curl)
            return;
        curl_mime* form = curl_mime_init(curl);
        for (const auto& [name, value] : fields) {
            curl_mimepart* part = curl_mime_addpart(form);
            curl_mime_name(part, name.c_str());
            curl_mime_data(part, value.data(), value.size());
        }
        if (!fileData.empty()) {
            curl_mimepart* part = curl_mime_addpart(form);
            curl_mime_name(part, "file");
            curl_mime_data(part, fileData.data(), fileData.size());
            curl_mime_filename(part, fileName.c_str());
        }
        curl_slist* list = nullptr;
        for (const std::string& header : headers)
            list = curl_slist_append(list, header.c_str());
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 30000L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        const CURLcode result = curl_easy_perform(curl);
        if (result != CURLE_OK)
            ZELK_LOG_WARNING("error report not posted to %s: %s", url.c_str(), curl_easy_strerror(result));
        curl_slist_free_all(list);
        curl_mime_free(form);
        curl_easy_cleanup(curl);
    }
};

} // namespace

void ClientHttpRequest::asyncReportError(int32_t, const std::string& url, const std::string& report,
                                         const char* fileData, size_t fileSize, const char* fileName,
                                         const std::vector<std::string>& headers)
{
    auto post = std::make_shared<FormPost>();
    post->url = url;
    rapidjson::Document doc;
    if (!doc.Parse(report.c_str(), report.size()).HasParseError() && doc.IsObject())
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it)
            post->fields.emplace_back(it->name.GetString(), fieldText(it->value));
    if (fileData && fileSize > 0) {
        post->fileData.assign(fileData, fileSize);
        post->fileName = fileName ? fileName : "";
    }
    post->headers = headers;
    ZELK::getDefaultWorkerThread()->post([post] { post->send(); });
}

} // namespace QUARRIN
