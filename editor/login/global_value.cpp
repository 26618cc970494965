#include "login/global_value.h"

#include <QJsonObject>
#include <QMap>

#include <mutex>

const char* const kLoginResponseKey = "VELTRA_LOGIN_RESPONSE";

namespace {

struct Store
{
    std::mutex mutex;
    QMap<QString, QVariant> values;
};

Store& TheStore()
{
    static Store store;
    return store;
}

} // namespace

void SetGlobalValue(const QString& key, const QVariant& value)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.values.insert(key, value);
}

void GetGlobalValue(const QString& key, QVariant& value)
{
    Store& store = TheStore();
    std::lock_guard<std::mutex> lock(store.mutex);
    const auto it = store.values.constFind(key);
    if (it != store.values.constEnd())
        value = it.value();
}

QJsonObject GetLoginResponse()
{
    QVariant value;
    GetGlobalValue(QString::fromLatin1(kLoginResponseKey), value);
    return value.toJsonObject();
}

QString GetLoginRegion()
{
    return GetLoginResponse().value(QStringLiteral("region")).toString();
}

QString GetLoginNickName()
{
    return GetLoginResponse().value(QStringLiteral("nick_name")).toString();
}

QString GetLoginDomain()
{
    return GetLoginResponse().value(QStringLiteral("domain")).toString();
}

bool IsLoggedIn()
{
    return !GetLoginResponse().value(QStringLiteral("access_token")).toString().isEmpty();
}
