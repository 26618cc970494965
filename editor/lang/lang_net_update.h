#pragma once

// Keeps the language pack current in the background: on each request its worker asks the web API
// which pack is offered, downloads it over HTTPS when it differs from the installed one, checks it
// against the offered MD5 and installs its files: Qt translations into "translations/", the rest
// into "conf/lang/", all below the program folder.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

class LangNetUpdate : public QObject
{
    Q_OBJECT

public:
    // onInstalled runs on the worker after a pack was installed.
    LangNetUpdate(QString engineVersion, QString editorVersion, QString url, QString root,
                  std::function<void()> onInstalled);
    ~LangNetUpdate() override;

    // Asks for one more pass; any thread.
    void Request() { pending_.fetch_add(1); }

    // Extracts the archive into "temp_lang/", every entry by its file name alone.
    bool UnZip(const QString& archive);
    void Install();

    // One pass over an answer of the web API: false when the worker must stop for good (a failed
    // download).
    bool Serve(const QByteArray& answer);

    // The MD5 of a file as 32 lower-case hexadecimal digits; empty when it cannot be read.
    static QString FileMd5(const QString& path);

    // Replaces the downloader (tests): fetches url into path, true on success.
    std::function<bool(const QString& url, const QString& path)> download;

private:
    void ThreadRun();
    QByteArray Query() const;

    QString engine_version_;
    QString editor_version_;
    QString url_;
    QString root_;
    std::function<void()> on_installed_;
    std::atomic<bool> stop_{false};
    std::atomic<int> pending_{0};
    QStringList extracted_;
    std::thread thread_;
};
