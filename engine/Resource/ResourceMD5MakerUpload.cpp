// Upload of art resources: each distinct file content is stored once on the platform's file
// service under an object name made from its MD5 text. Addresses come from the signed-URL service
// in batches; each object is looked for first and uploaded only when missing.

#include "Resource/ResourceMD5Maker.h"

#include "Log/Log.h"
#include "Platform/HttpRequest.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadMCurlHelper.h"
#include "Resource/ResourceMD5MakerState.h"
#include "Util/MD5.h"
#include "Util/StringUtil.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace ZELK {

namespace {

constexpr size_t kBatchSize = 1000;
constexpr long kUploadTimeoutMs = 180000;

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeString(JsonWriter& writer, const char* key, const String& value)
{
    writer.Key(key);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// One request item; the writer escapes every value, so no name can change the request's shape.
void writeItem(JsonWriter& writer, const String& objectName, const String* passthrough)
{
    writer.StartObject();
    writer.Key("business");
    writer.Int(3);
    writer.Key("file_type");
    writer.Int(1);
    writeString(writer, "object_name", objectName);
    writer.Key("need_rename");
    writer.Int(0);
    if (passthrough)
        writeString(writer, "passthrough_params", *passthrough);
    writer.EndObject();
}

bool stringMember(const rapidjson::Value& object, const char* name, String& out)
{
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString())
        return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// A transfer chain (existence check, then maybe the upload) of one record.
struct Chain
{
    std::shared_ptr<UploadRecord> record;
    std::shared_ptr<UploadBatch> batch;
};

void endChain(Chain* chain)
{
    chain->batch->pending.fetch_sub(1, std::memory_order_release);
    delete chain;
}

const char* resultText(const void* result)
{
    return curl_easy_strerror(*static_cast<const CURLcode*>(result));
}

} // namespace

void xferinfo_put_res(CURLCallbackData* data, int, const void* result)
{
    auto* chain = static_cast<Chain*>(data->user);
    const CURLWrapper& w = *data->self;
    const long code = w.responseCode();
    auto etag = w.m_headerMap.find("ETag");
    const String tag = etag == w.m_headerMap.end() ? String() : etag->second;
    if (code == 200 && tag.find(chain->record->key) != String::npos)
        chain->record->done.store(true, std::memory_order_release);
    else
        ZELK_LOG_ERROR("Put res error: %s, file: %s, code: %u", resultText(result),
                       chain->record->localPath.c_str(), unsigned(code));
    endChain(chain);
}

void xferinfo_get_res(CURLCallbackData* data, int, const void* result)
{
    auto* chain = static_cast<Chain*>(data->user);
    if (data->self->responseCode() == 200) {
        chain->record->done.store(true, std::memory_order_release);
        endChain(chain);
        return;
    }
    String bytes;
    if (!FileResourceManager::ReadFileAsText(chain->record->localPath, bytes)) {
        ZELK_LOG_ERROR("Get res error: %s", resultText(result));
        endChain(chain);
        return;
    }
    CURLWrapper* put = ResourceDownloadMCurlHelper::getIdleWrapper();
    put->setUrl(chain->record->url);
    put->m_timeoutMs = kUploadTimeoutMs;
    put->setPostFields(bytes);
    put->setHeaders({"Content-Type:multipart/form-data"});
    put->setCallbacks(&xferinfo_put_res, chain);
    put->setCustomRequest("PUT");
}

String ResourceMD5Maker::getObjectName(const String& md5)
{
    const String& prefix = state().objectPrefix;
    return prefix.empty() ? md5 : prefix + "/" + md5;
}

bool ResourceMD5Maker::getArtFileInfo(const String& path, String& md5, String& relName)
{
    md5 = getFileMD5(path);
    if (md5.empty())
        return false;
    relName = relativeName(path);
    const State& s = state();
    auto it = s.toolsResConfig.find(relName);
    if (it != s.toolsResConfig.end() &&
        (it->second == md5 || (it->second.find('/') != String::npos && it->second == getObjectName(md5))))
        return false;
    return true;
}

void ResourceMD5Maker::recordUploaded(const String& relName, const String& value)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.configLock);
    s.gameResConfig.emplace(relName, value);
    s.knownObjects.insert(value);
}

void ResourceMD5Maker::recordUploadFailed(const String& path, const String& value)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.failedLock);
    s.failedUploads[value].insert(path);
}

bool ResourceMD5Maker::processAllArtResource(const StringVector& paths, const StringVector& keys)
{
    if (paths.empty() || keys.empty())
        return true;
    State& s = state();
    s.uploadRecords.clear();
    s.uploadKeys.clear();
    for (size_t i = 0; i < keys.size() && i < paths.size(); ++i) {
        if (s.uploadRecords.count(keys[i]))
            continue;
        auto record = std::make_shared<UploadRecord>();
        record->key = keys[i];
        record->localPath = paths[i];
        s.uploadRecords[keys[i]] = record;
        s.uploadKeys.push_back(keys[i]);
    }
    const size_t total = s.uploadKeys.size();

    std::vector<String> headers = {"Content-Type: application/json", "X-Engine-Ver: 3", "X-Editor-Ver: 3",
                                   "X-Platform: 3"};
    if (!s.authorization.empty())
        headers.push_back("Authorization: " + s.authorization);
    for (size_t first = 0; first < total && !s.cancel; first += kBatchSize) {
        const size_t end = std::min(total, first + kBatchSize);
        rapidjson::StringBuffer body;
        body.Reserve(163039);
        JsonWriter writer(body);
        writer.StartObject();
        writer.Key("gen_sign_url_reqs");
        writer.StartArray();
        StringVector passthrough;
        for (size_t h = first; h < end; ++h) {
            s.progress = 10.0f + 30.0f * float(h) / float(total);
            const String& key = s.uploadKeys[h];
            passthrough.push_back(StringUtil::Format("%s.%u", key.c_str(), unsigned(h)));
            writeItem(writer, getObjectName(key), &passthrough.back());
        }
        writer.EndArray();
        writer.EndObject();

        http::Request request;
        request.method = "POST";
        request.url = s.genUrlsUrl;
        request.headers = headers;
        request.body.assign(body.GetString(), body.GetSize());
        const http::Response answer = http::perform(request);
        if (answer.status != 200) {
            ZELK_LOG_ERROR("Gen urls error, code: %u, data: %s", unsigned(answer.status),
                           answer.body.c_str());
            continue;
        }
        rapidjson::Document doc;
        doc.Parse(answer.body.c_str(), answer.body.size());
        if (doc.HasParseError()) {
            ZELK_LOG_ERROR("Gen urls parse json error: %s", answer.body.c_str());
            continue;
        }
        if (!doc.IsArray()) {
            ZELK_LOG_ERROR("Gen urls should respond array!!!");
            continue;
        }
        if (doc.Size() != end - first) {
            ZELK_LOG_ERROR("Gen urls respond bad array size!!!");
            continue;
        }
        for (rapidjson::SizeType k = 0; k < doc.Size(); ++k) {
            const rapidjson::Value& element = doc[k];
            String url, accessUrl, objectName, pass;
            if (!element.IsObject() || !stringMember(element, "url", url) ||
                !stringMember(element, "access_url", accessUrl) ||
                !stringMember(element, "object_name", objectName) ||
                !stringMember(element, "passthrough_params", pass) || pass != passthrough[k])
                continue;
            UploadRecord& record = *s.uploadRecords[s.uploadKeys[first + k]];
            record.url = url;
            record.accessUrl = accessUrl;
            record.objectName = objectName;
        }
    }

    // Existence checks, then uploads, run as transfers of the shared service; the batch counts
    // the chains still running.
    std::shared_ptr<UploadBatch> batch = s.batch;
    for (const auto& [key, record] : s.uploadRecords) {
        if (record->accessUrl.empty() || s.cancel)
            continue;
        batch->pending.fetch_add(1, std::memory_order_relaxed);
        CURLWrapper* check = ResourceDownloadMCurlHelper::getIdleWrapper();
        check->setUrl(record->accessUrl);
        check->m_timeoutMs = kUploadTimeoutMs;
        check->setCallbacks(&xferinfo_get_res, new Chain{record, batch});
        check->setHttpGet();
    }
    for (int pending; !s.cancel && (pending = batch->pending.load(std::memory_order_acquire)) > 0;) {
        setProgress(40.0f + 40.0f * float(int(total) - pending) / float(total), 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    for (size_t i = 0; i < paths.size() && i < keys.size(); ++i) {
        const UploadRecord& record = *s.uploadRecords[keys[i]];
        const String& value = record.objectName.empty() ? record.key : record.objectName;
        if (record.done.load(std::memory_order_acquire))
            recordUploaded(relativeName(paths[i]), value);
        else
            recordUploadFailed(paths[i], value);
        setProgress(80.0f + 5.0f * float(i) / float(paths.size()), 100);
    }
    return true;
}

void ResourceMD5Maker::settleFailedUploads()
{
    State& s = state();
    std::map<String, std::set<String>> retry;
    {
        std::lock_guard<std::mutex> failed(s.failedLock);
        std::lock_guard<std::mutex> config(s.configLock);
        for (auto it = s.failedUploads.begin(); it != s.failedUploads.end();) {
            if (!s.knownObjects.count(it->first)) {
                ++it;
                continue;
            }
            for (const String& path : it->second)
                s.gameResConfig.emplace(relativeName(path), it->first);
            it = s.failedUploads.erase(it);
        }
        retry.swap(s.failedUploads);
    }
    for (const auto& [value, paths] : retry)
        for (const String& path : paths)
            uploadArtFile(path);
}

bool ResourceMD5Maker::uploadArtFile(const String& path)
{
    if (state().cancel)
        return true;
    String md5;
    String relName;
    if (!getArtFileInfo(path, md5, relName))
        return true;
    rapidjson::StringBuffer body;
    JsonWriter writer(body);
    writeItem(writer, getObjectName(md5), nullptr);
    const int code = uploadArtFileSync(path, String(body.GetString(), body.GetSize()), md5);
    if (code == 0 || code == 1)
        recordUploaded(relName, md5);
    else
        recordUploadFailed(path, md5);
    return true;
}

int ResourceMD5Maker::uploadArtFileSync(const String& path, const String& body, const String& md5)
{
    const State& s = state();
    if (!s.uploadEnabled)
        return 8;
    if (s.cancel)
        return 5;
    http::Request request;
    request.method = "POST";
    request.url = s.genUrlsUrl;
    request.headers = {"Content-Type: application/json"};
    request.body = body;
    const http::Response answer = http::perform(request);
    if (answer.status != 200)
        return 4;
    rapidjson::Document doc;
    doc.Parse(answer.body.c_str(), answer.body.size());
    if (doc.HasParseError())
        return 6;
    String url;
    String accessUrl;
    if (!doc.IsObject() || !stringMember(doc, "url", url) || !stringMember(doc, "access_url", accessUrl))
        return 7;
    if (s.cancel)
        return 5;

    // The object is looked for over the scheme the service gave: an https address stays https.
    http::Request check;
    check.url = accessUrl;
    if (http::perform(check).status == 200)
        return 1;
    if (s.cancel)
        return 5;

    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return 3;
    http::Request put;
    put.method = "PUT";
    put.url = url;
    put.headers = {"Content-Type: multipart/form-data"};
    put.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const http::Response uploaded = http::perform(put);
    return uploaded.status == 200 && uploaded.header("ETag").find(md5) != String::npos ? 0 : 2;
}

String ResourceMD5Maker::makeSignedQuery(const String& key)
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const String timestamp =
        StringUtil::ToString(int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
    unsigned nonceValue = unsigned(std::rand()) & 0x0FFFFFFFu;
    if (nonceValue == 0)
        nonceValue = 0x5A17C3u;
    const String nonce = StringUtil::ToString(uint32_t(nonceValue));
    const String text = key + nonce + timestamp;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
    return StringUtil::Format("?timestamp=%s&nonce=%s&signature=%s", timestamp.c_str(), nonce.c_str(),
                              MD5::toHex(digest, length).c_str());
}

void ResourceMD5Maker::runUploadJob(UploadJob job)
{
    if (!job.signingKey.empty() && job.query.empty())
        job.query = makeSignedQuery(job.signingKey);
    State& s = state();
    if (s.busy)
        return;
    s.toolsConfigIndex = job.toolsConfigIndex;
    s.useToolsConfig1 = job.useToolsConfig1;
    s.genUrlsUrl = job.serviceUrl + job.genUrlsPath + job.query;
    s.objectPrefix = job.objectPrefix;
    s.authorization = job.authorization;
    processGameFolder(job.folder, job.gameName, 1, job.outputFolder, job.uploadEnabled);
}

void ResourceMD5Maker::setGenUrlsUrl(bool useToolsConfig1, const String& url)
{
    state().useToolsConfig1 = useToolsConfig1;
    state().genUrlsUrl = url;
}

void ResourceMD5Maker::setGenUrlsUrl(const String& url)
{
    state().genUrlsUrl = url;
}

} // namespace ZELK
