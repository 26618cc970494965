#include "lang_net_update.h"

#include "engine/Log/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <curl/curl.h>

#include <chrono>
#include <cstdio>

namespace {

const char* const kArchive = "pc_lang.zip";

size_t Append(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, int(size * count));
    return size * count;
}

size_t WriteFile(char* data, size_t size, size_t count, void* out)
{
    return size_t(static_cast<QFile*>(out)->write(data, qint64(size * count)));
}

// Packs come over HTTPS only: an answer that points elsewhere is refused.
bool DownloadOverHttps(const QString& url, const QString& path)
{
    if (QUrl(url).scheme() != "https")
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    const std::string address = url.toStdString();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 300L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
    file.close();
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace

LangNetUpdate::LangNetUpdate(QString engineVersion, QString editorVersion, QString url, QString root,
                             std::function<void()> onInstalled)
    : download(DownloadOverHttps), engine_version_(std::move(engineVersion)),
      editor_version_(std::move(editorVersion)), url_(std::move(url)), root_(std::move(root)),
      on_installed_(std::move(onInstalled)), thread_([this] { ThreadRun(); })
{
}

LangNetUpdate::~LangNetUpdate()
{
    stop_ = true;
    thread_.join();
}

QString LangNetUpdate::FileMd5(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return QString::fromLatin1(hash.result().toHex());
}

QByteArray LangNetUpdate::Query() const
{
    QByteArray answer;
    CURL* curl = curl_easy_init();
    if (!curl)
        return answer;
    const std::string address = url_.toStdString();
    curl_slist* headers = curl_slist_append(nullptr, "X-Platform: 3");
    headers = curl_slist_append(headers, ("X-Engine-Ver: " + engine_version_.toStdString()).c_str());
    headers = curl_slist_append(headers, ("X-Editor-Ver: " + editor_version_.toStdString()).c_str());
    headers = curl_slist_append(headers, "Response-Type: ZH");
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    ZELK_LOG_INFO("language update okey=%d, url=%s, error code=%d, status code=%d, response=%s",
                  code == CURLE_OK ? 1 : 0, address.c_str(), int(code), int(status), answer.constData());
    if (status != 200 || answer.isEmpty()) {
        ZELK_LOG_INFO("language update failed! status=%d, rsp=%s", int(status), answer.constData());
        return {};
    }
    return answer;
}

void LangNetUpdate::ThreadRun()
{
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (pending_ < 1)
            continue;
        ZELK_LOG_INFO("language update thread start!");
        pending_.fetch_sub(1);
        const QByteArray answer = Query();
        if (!answer.isEmpty() && !Serve(answer))
            return;
    }
}

bool LangNetUpdate::Serve(const QByteArray& answer)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || doc.object()["code"].toInt() != 1)
        return true;
    const QJsonObject data = doc.object()["data"].toObject();
    const QString fileUrl = data["file_url"].toString();
    const QString serverMd5 = data["file_md5"].toString();
    const QString archive = root_ + "/" + kArchive;
    const QString localMd5 = FileMd5(archive);
    ZELK_LOG_INFO("language update local_md5_v=%s, server_md5_v=%s", localMd5.toUtf8().constData(),
                  serverMd5.toUtf8().constData());
    if (localMd5 == serverMd5)
        return true;
    QFile::remove(archive);
    if (!download(fileUrl, archive))
        return false;
    // A pack that is not the one offered is never installed.
    if (FileMd5(archive) != serverMd5.toLower()) {
        ZELK_LOG_INFO("language update md5 mismatch, pack dropped");
        QFile::remove(archive);
        return true;
    }
    if (UnZip(archive)) {
        Install();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        if (on_installed_)
            on_installed_();
    }
    return true;
}

bool LangNetUpdate::UnZip(const QString& archive)
{
    extracted_.clear();
    const QString folder = root_ + "/temp_lang/";
    QDir().mkpath(folder);
    QuaZip zip(archive);
    if (!zip.open(QuaZip::mdUnzip)) {
        ZELK_LOG_INFO("language zip extra failed!");
        return false;
    }
    bool any = false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        any = true;
        const QString entry = zip.getCurrentFileName();
        // Only the entry's own name: an archive can never write outside the extraction folder.
        const QString name = QFileInfo(entry).fileName();
        if (entry.endsWith('/') || name.isEmpty() || name == "." || name == "..")
            continue;
        QuaZipFile in(&zip);
        QFile out(folder + name);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            continue;
        out.write(in.readAll());
        extracted_ << out.fileName();
    }
    zip.close();
    if (!any) {
        ZELK_LOG_INFO("language zip extra failed!");
        return false;
    }
    return true;
}

void LangNetUpdate::Install()
{
    QDir().mkpath(root_ + "/translations");
    for (const QString& file : extracted_) {
        const QFileInfo info(file);
        const QString dest =
            root_ + (info.suffix() == "qm" ? "/translations/" : "/conf/lang/") + info.fileName();
        if (QFileInfo::exists(dest) && !QFile::remove(dest))
            std::printf("cannot remove %s\n", dest.toUtf8().constData());
        if (!QFile::rename(file, dest))
            std::printf("cannot move %s to %s\n", file.toUtf8().constData(), dest.toUtf8().constData());
    }
    extracted_.clear();
}
