#pragma once

// The login cache: the login answer handed from a running editor to the one it starts, so the new
// one can skip the login. The file belongs to the user alone (mode 0600) and is read only once.

#include <QJsonObject>
#include <QString>

// "<program folder>/logincahce.tmp".
QString LoginCachePath();

// Writes the answer to path, readable by the user only; false when it cannot be written.
bool WriteLoginCache(const QString& path, const QJsonObject& answer);

// The answer stored at path, or an empty object. The file is deleted in every case.
QJsonObject ReadLoginCache(const QString& path);
