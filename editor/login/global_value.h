#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

// The process-wide value store through which the login publishes who is signed in. Values go in and
// come out as copies; the store is guarded by one mutex, so any thread may use it.

// The login response of the signed-in account (a JSON object held in a variant).
extern const char* const kLoginResponseKey;

// Stores a copy of value under key, replacing what was there.
void SetGlobalValue(const QString& key, const QVariant& value);

// Overwrites value with a copy of what is stored under key; leaves it as it was when key is absent.
void GetGlobalValue(const QString& key, QVariant& value);

// The stored login response; an empty object when nobody is signed in.
QJsonObject GetLoginResponse();

// Fields of the stored login response; the empty text when there is none.
QString GetLoginRegion();
QString GetLoginNickName();
QString GetLoginDomain();

// Somebody is signed in: the stored login response holds an access token.
bool IsLoggedIn();
