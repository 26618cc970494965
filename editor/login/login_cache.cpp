#include "login_cache.h"

#include "global_value.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

QString LoginCachePath()
{
    return QCoreApplication::applicationDirPath() + "/logincahce.tmp";
}

bool WriteLoginCache(const QString& path, const QJsonObject& answer)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Restricted before the secret goes in.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    return f.commit();
}

QJsonObject ReadLoginCache(const QString& path)
{
    QFile f(path);
    QJsonObject answer;
    if (f.open(QIODevice::ReadOnly))
        answer = QJsonDocument::fromJson(f.read(1 << 20)).object();
    f.close();
    QFile::remove(path);
    return answer;
}

bool LoginFromCache(const QString& path, const std::string& token)
{
    if (!QFile::exists(path))
        return false;
    const QJsonObject cache = ReadLoginCache(path);
    const QString cached = cache["access_token"].toString();
    if (cached.isEmpty() || cached != QString::fromStdString(token))
        return false;
    SetGlobalValue(kLoginResponseKey, cache);
    return true;
}
