#include "ShellInterface.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <chrono>

#include "Logic/GameVersionDefine.h"
#include "game/game.h"

namespace GameClient {

namespace {

std::string stringMember(const rapidjson::Document& doc, const char* name)
{
    auto it = doc.FindMember(name);
    if (it == doc.MemberEnd() || !it->value.IsString())
        return std::string();
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

} // namespace

std::string ShellInterface::getClientInfo()
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    for (const auto& [key, value] : {std::pair<const char*, const char*>{"device", "Windows"},
                                     {"user_id", "8888888"},
                                     {"os_version", "windows 7"},
                                     {"manufacturer", "lenovo"},
                                     {"platform", "windows"}}) {
        out.Key(key);
        out.String(value);
    }
    out.Key("session_num");
    out.Int(1);
    out.Key("version_code");
    out.Int(1);
    out.Key("app_version");
    out.String("1.0.0");
    out.Key("ram_memory");
    out.String("2048 MB");
    out.Key("package_name");
    out.String("com.veltranet.orvello");
    out.EndObject();
    return buffer.GetString();
}

std::string ShellInterface::reportError(const std::string& content, const std::string& gameAddress,
                                        const std::string& args)
{
    rapidjson::Document info;
    const std::string infoText = getClientInfo();
    if (info.Parse(infoText.c_str(), infoText.size()).HasParseError() || !info.IsObject())
        return std::string();
    const std::string manufacturer = stringMember(info, "manufacturer");
    const std::string deviceModel =
        info.HasMember("device") ? manufacturer + " " + stringMember(info, "device") : manufacturer;

    const CGame* game = CGame::Instance();
    const StartParameter defaults;
    const StartParameter& param = game ? game->m_startParam : defaults;
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const std::pair<const char*, std::string> members[] = {
        {"game_type", param.isMobileEditor ? std::string("g2054") : param.gameName},
        {"engine_version", std::to_string(QUARRIN::EngineVersionSetting::getEngineVersion())},
        {"app_version", stringMember(info, "app_version")},
        {"user_id", std::to_string(param.userId)},
        {"game_address", gameAddress},
        {"content", content},
        {"args", args},
        {"os", stringMember(info, "os_version")},
        {"memory", stringMember(info, "ram_memory")},
        {"device_model", deviceModel},
        {"package_name", stringMember(info, "package_name")},
        {"time", std::to_string(now)},
    };
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    for (const auto& [key, value] : members) {
        out.Key(key);
        out.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    out.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace GameClient
