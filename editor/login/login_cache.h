#pragma once

// The login cache: the login answer handed from a running editor to the one it starts, so the new
// one can skip the login. The file belongs to the user alone (mode 0600) and is read only once.

#include <QJsonObject>
#include <QString>

#include <string>

// "<program folder>/logincahce.tmp".
QString LoginCachePath();

// Writes the answer to path, readable by the user only; false when it cannot be written.
bool WriteLoginCache(const QString& path, const QJsonObject& answer);

// The answer stored at path, or an empty object. The file is deleted in every case.
QJsonObject ReadLoginCache(const QString& path);

// The start-up's cached login: true when the cache at path holds an access token equal to token
// (exactly: a token is a secret, not a name); the answer is then stored as the login response.
// The cache is consumed either way.
bool LoginFromCache(const QString& path, const std::string& token);
