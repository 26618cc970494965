#include "ini_manager.h"

#include "ini_setting.h"

#include <QVariant>

namespace {

const char* const kGroup = "mapwright";

struct TextDefault
{
    const char* key;
    const char* value;
};

// The text keys that Load completes, in the order it examines them (maxFps sits after version).
constexpr TextDefault kTextDefaults[] = {
    {"reportApi", "http://report.veltranet.example/report"},
    {"quarrinMobile", "https://user.veltranet.example"},
    {"resUpload2", "https://engine-res.veltranet.example"},
    {"resUpload", "https://cdn.veltranet.example"},
    {"editorApi2", "https://editor-api.veltranet.example"},
    {"editorApi", "http://editor-api-home.veltranet.example"},
    {"teskUserInfo", "https://accounts.tesk.example/oauth/user/info/get?access_token="},
    {"tesk3rdUrl",
     "https://accounts.tesk.example/oauth/login?client_id=100112&response_type=token&redirect_uri="},
    {"redirectUri", "https://www.veltranet.example/third-party-middle-page.html#/?"},
};

QString Path(const char* key)
{
    return QString("%1/%2").arg(kGroup, key);
}

} // namespace

IniManager::IniManager() : ini_(std::make_unique<IniSetting>()) {}

IniManager::~IniManager() = default;

void IniManager::Load(const QString& path)
{
    ini_->open(path);
    auto completeText = [this](const char* key, const char* def) {
        if (ini_->value(Path(key), QString()).toString().isEmpty())
            ini_->setValue(kGroup, key, def);
    };
    completeText("version", "1.0.0");
    if (ini_->value(Path("maxFps"), 999).toUInt() == 999)
        ini_->setValue(kGroup, "maxFps", "60");
    for (const TextDefault& d : kTextDefaults)
        completeText(d.key, d.value);
    // A present key keeps whatever it holds; only a missing one gets its default.
    for (const TextDefault d :
         {TextDefault{"tabTimeDelay", "10"}, TextDefault{"tabSwitchEnableProperty", "1"}}) {
        if (!ini_->value(Path(d.key)).isValid())
            ini_->setValue(kGroup, d.key, d.value);
    }
}

QString IniManager::GetString(const QString& group, const QString& key, const QString& def, bool storeDefault)
{
    const QString path = QString("%1/%2").arg(group, key);
    const QString value = ini_->value(path, QString()).toString();
    if (!value.isEmpty() || !storeDefault)
        return value;
    ini_->setValue(group, key, def);
    return ini_->value(path, QString()).toString();
}

int IniManager::GetInt(const QString& group, const QString& key, int def, bool storeDefault)
{
    const QString path = QString("%1/%2").arg(group, key);
    int value = ini_->value(path, def).toInt();
    if (value == def && storeDefault) {
        ini_->setValue(group, key, QString::number(def));
        value = ini_->value(path, def).toInt();
    }
    return value;
}

bool IniManager::GetBool(const QString& group, const QString& key, bool def, bool storeDefault)
{
    return QVariant(GetString(group, key, def ? "true" : "false", storeDefault)).toBool();
}

void IniManager::SetValue(const QString& group, const QString& key, const QString& value)
{
    if (group.isEmpty() || key.isEmpty())
        return;
    ini_->setValue(kGroup, key, value);
}
