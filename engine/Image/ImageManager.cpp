#include "Image/ImageManager.h"

#include "Image/Image.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/PathUtil.h"
#include "Util/WorkerThread.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace ZELK {

namespace {

std::atomic<int> s_fileCounter{0};
std::atomic<bool> s_failureLogged{false};

String cacheFileName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y_%m_%d_%H_%M_%S", &local);
    return String("image_") + stamp + "_" + std::to_string(s_fileCounter++).c_str() + ".png";
}

size_t collect(char* bytes, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(bytes, size * count);
    return size * count;
}

int progress(void* data, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* promise = static_cast<HttpPromise*>(data);
    if (total > 0)
        promise->setProgress(double(received) / double(total), float(total));
    else
        promise->setProgress(0.0, 0.0f);
    return 0;
}

// The address table: a header "ImageUrl<TAB>ImageName", then one address and file per line.
constexpr const char* kTableName = "UrlConfig.csv";

} // namespace

ImageManager::ImageManager(const String& rootFolder)
{
    String root = rootFolder;
    if (root.empty())
        if (Root* engineRoot = Root::getSingletonPtr())
            root = engineRoot->getRootPath();
    if (!root.empty() && !PathUtil::IsEndWithSlash(root))
        root += '/';
    rootPath = root + "Media/Textures/image_cache/";
}

ImageManager::~ImageManager()
{
    // A manager that never read nor changed the table leaves the file (and its folder) alone.
    if (tableTouched)
        saveUrlConfig();
}

bool ImageManager::loadUrlConfig()
{
    const String path = rootPath + kTableName;
    std::ifstream in(path.c_str());
    std::string line;
    if (!in || !std::getline(in, line)) {
        ZELK_LOG_ERROR("Can not open url config file %s", path.c_str());
        return false;
    }
    tableTouched = true; // rows whose file has gone are dropped from the next save
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t tab = line.find('\t');
        const String url = line.substr(0, tab).c_str();
        const String name = tab == std::string::npos ? String() : String(line.substr(tab + 1).c_str());
        if (imageExists(name)) {
            std::lock_guard<std::mutex> guard(lock);
            urlTable[url] = name;
        }
    }
    return true;
}

bool ImageManager::saveUrlConfig()
{
    PathUtil::CreateDir(rootPath);
    std::ofstream out((rootPath + kTableName).c_str(), std::ios::trunc);
    out << "ImageUrl\tImageName\n";
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [url, name] : urlTable)
        out << url << '\t' << name << '\n';
    return true;
}

bool ImageManager::imageExists(const String& name) const
{
    if (!PathUtil::IsDirExist(rootPath)) {
        ZELK_LOG_ERROR("url image root dir is missing : %s", rootPath.c_str());
        return false;
    }
    const String path = rootPath + name;
    if (name.empty() || !PathUtil::IsFileExist(path)) {
        ZELK_LOG_ERROR("url image is missing : %s", path.c_str());
        return false;
    }
    return true;
}

String ImageManager::getUrlState(const String& url)
{
    std::lock_guard<std::mutex> guard(lock);
    auto it = urlTable.find(url);
    return it == urlTable.end() ? String() : it->second;
}

void ImageManager::setUrlState(const String& url, const String& state)
{
    std::lock_guard<std::mutex> guard(lock);
    urlTable[url] = state;
    tableTouched = true;
}

void ImageManager::eraseUrl(const String& url)
{
    std::lock_guard<std::mutex> guard(lock);
    urlTable.erase(url);
    tableTouched = true;
}

void ImageManager::downloadImage(const String& url, HttpPromise promise, Callback callback)
{
    getDefaultWorkerThread()->post(
        [this, url, promise, callback] { downloadImageImpl(url, promise, callback); });
}

bool ImageManager::downloadImageImpl(const String& url, HttpPromise promise, const Callback& callback)
{
    if (getUrlState(url) != kDownloading)
        return false;
    const String fileName = cacheFileName();
    if (!PathUtil::IsDirExist(rootPath)) {
        ZELK_LOG_WARNING("url image root path does not exists, create one");
        if (!PathUtil::CreateDir(rootPath)) {
            promise.reject("failed to create url image root path");
            eraseUrl(url);
            return false;
        }
    }
    std::string body;
    long status = 0;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 180000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &promise);
    const CURLcode error = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    char message[1024];
    if (status >= 200 && status <= 299) {
        const String path = rootPath + fileName;
        bool written = false;
        {
            std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
            written = out && out.write(body.data(), std::streamsize(body.size())) && out.flush();
        }
        if (!written) {
            std::snprintf(message, sizeof message, "failed to write downloaded image to file: %s",
                          path.c_str());
            PathUtil::DelPath(path);
            promise.reject(message);
            eraseUrl(url);
            return false;
        }
        if (error != CURLE_OK) {
            std::snprintf(message, sizeof message,
                          "Error occured while downloading the image %s: code: %d, msg: %s", fileName.c_str(),
                          int(error), curl_easy_strerror(error));
            promise.reject(message);
            eraseUrl(url);
            return false;
        }
        setUrlState(url, fileName);
        promise.resolve();
        if (callback) {
            std::lock_guard<std::mutex> guard(lock);
            finished.emplace_back(callback, path);
        }
        return true;
    }
    std::snprintf(message, sizeof message,
                  "Failed to download the image %s. HTTP status code: %d, curl code: %d, curl msg : %s ",
                  fileName.c_str(), int(status), int(error), curl_easy_strerror(error));
    if (!s_failureLogged.exchange(true))
        ZELK_LOG_ERROR("%s", message);
    promise.reject(message);
    eraseUrl(url);
    return false;
}

void ImageManager::processFinished()
{
    for (;;) {
        std::pair<Callback, String> entry;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (finished.empty())
                return;
            entry = std::move(finished.front());
            finished.pop_front();
        }
        entry.first(entry.second);
    }
}

Image* ImageManager::openImage(const String& name)
{
    FileResourceManager* files = FileResourceManager::Instance();
    if (!files)
        return nullptr;
    std::unique_ptr<DataStream> stream(files->openResource(name));
    if (!stream)
        stream.reset(files->openResource(name + ".dat"));
    if (!stream)
        return nullptr;
    const String bytes = stream->getAsString();
    Image* image = Image::CreateFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           uint32_t(bytes.size()), Image::getImageFormatByExt(name.c_str()));
    if (!image)
        ZELK_LOG_ERROR("ImageManager::openImage CreateFromMemory failed %s", stream->getName().c_str());
    return image;
}

} // namespace ZELK
