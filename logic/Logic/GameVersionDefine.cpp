#include "Logic/GameVersionDefine.h"

#include <memory>
#include <vector>

#include <rapidjson/document.h>

#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"

namespace QUARRIN {

namespace {

const char kFileName[] = "Media/engineVersion.json";

int32_t g_engineVersion = 10000;
bool g_useCmd = true;

} // namespace

bool EngineVersionSetting::loadSetting()
{
    ZELK::FileResourceManager* files = ZELK::FileResourceManager::Instance();
    std::unique_ptr<ZELK::DataStream> stream(files ? files->openResourceStream(kFileName) : nullptr);
    if (!stream) {
        ZELK_LOG_ERROR("EngineVersionSetting::loadSetting:%s not exist!", kFileName);
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(stream->size()) + 1, '\0');
    const uint64_t got = stream->read(buffer.data(), stream->size());
    buffer[static_cast<size_t>(got)] = '\0';
    const char* text = buffer.data();
    if (got > 2 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text += 3;

    rapidjson::Document document;
    document.Parse(text);
    if (document.HasParseError() || !document.IsObject()) {
        ZELK_LOG_ERROR("%s parse error!", kFileName);
        return false;
    }
    // Values of another type than the file should hold are ignored rather than misread.
    auto version = document.FindMember("engineVersion");
    if (version != document.MemberEnd() && version->value.IsInt())
        g_engineVersion = version->value.GetInt();
    auto useCmd = document.FindMember("useCmd");
    if (useCmd != document.MemberEnd() && useCmd->value.IsString())
        g_useCmd = std::string(useCmd->value.GetString(), useCmd->value.GetStringLength()) == "true";
    return true;
}

int32_t EngineVersionSetting::getEngineVersion()
{
    return g_engineVersion;
}

bool EngineVersionSetting::canUseCmd()
{
    return g_useCmd;
}

} // namespace QUARRIN
