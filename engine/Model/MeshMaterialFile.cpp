// The ".matl" file beside a mesh: its material name and shader-parameter overrides.

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Model/Mesh.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Util/StringUtil.h"

namespace ZELK {

std::string Mesh::materialFileName(const std::string& meshName)
{
    for (const char* extension : {".mesh", ".skin"})
        if (StringUtil::EndWith(String(meshName.c_str()), extension))
            return StringUtil::Replace(String(meshName.c_str()), extension, ".matl").c_str();
    return std::string();
}

bool Mesh::parseMtl()
{
    const std::string fileName = materialFileName(getName());
    FileResourceManager* files = FileResourceManager::Instance();
    if (fileName.empty() || !files)
        return false;
    std::unique_ptr<DataStream> stream(files->openResource(String(fileName.c_str())));
    if (!stream)
        return false;
    std::string text = stream->getAsString().c_str();
    stream.reset();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    rapidjson::Document json;
    json.Parse(text.c_str(), text.size());
    if (json.HasParseError()) {
        reportError("Failed to parse .matl -> json %s", fileName.c_str());
        ZELK_LOG_ERROR("Failed to parse .matl -> json %s", fileName.c_str());
        return false;
    }
    // A file of another shape is refused whole: a material name is required, parameters optional.
    if (!json.IsObject() || !json.HasMember("MtlName") || !json["MtlName"].IsString()) {
        ZELK_LOG_ERROR("Invalid .matl %s: no \"MtlName\" string", fileName.c_str());
        return false;
    }
    mtlName = json["MtlName"].GetString();
    if (!json.HasMember("Params"))
        return true;
    const rapidjson::Value& params = json["Params"];
    if (!params.IsObject()) {
        ZELK_LOG_ERROR("Invalid .matl %s: \"Params\" is not an object", fileName.c_str());
        return true;
    }
    for (auto member = params.MemberBegin(); member != params.MemberEnd(); ++member) {
        const rapidjson::Value& entry = member->value;
        if (!entry.IsObject() || !entry.HasMember("type") || !entry["type"].IsString() ||
            !entry.HasMember("value") || !entry["value"].IsString()) {
            ZELK_LOG_ERROR("Invalid .matl %s: parameter %s needs string \"type\" and \"value\"",
                           fileName.c_str(), member->name.GetString());
            continue;
        }
        mtlParams[member->name.GetString()] = {entry["type"].GetString(), entry["value"].GetString()};
    }
    return true;
}

} // namespace ZELK
