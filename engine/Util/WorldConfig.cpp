#include "Util/WorldConfig.h"

#include <limits>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "Log/Log.h"
#include "Resource/FileResourceManager.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

void typeMismatch(const char* key)
{
    ZELK_LOG_WARNING("type does not match in WorldConfig: %s", key);
}

// Text of one value as Print writes it: bools as 1 or 0, numbers in the stream's default form.
template <class T> std::string printable(const T& value)
{
    std::ostringstream out;
    if constexpr (std::is_same_v<T, bool>)
        out << (value ? 1 : 0);
    else
        out << value;
    return out.str();
}

template <class T> bool logPrint(const char* key, const T& value)
{
    ZELK_LOG_DEBUG("%s = %s", key, printable(value).c_str());
    return true;
}

uint32_t parseBitRow(const std::string& text, bool& ok)
{
    uint32_t row = 0;
    const size_t n = std::min<size_t>(text.size(), 32);
    for (size_t k = 0; k < n; ++k) {
        if (text[k] != '0' && text[k] != '1') {
            ok = false;
            return 0xFFFFFFFFu;
        }
        if (text[k] == '1')
            row |= 1u << k;
    }
    ok = true;
    return row;
}

} // namespace

void parse(const rapidjson::Value& object, const char* key, bool& out)
{
    if (const rapidjson::Value* v = member(object, key)) {
        if (v->IsBool())
            out = v->GetBool();
        else
            typeMismatch(key);
    }
}

void parse(const rapidjson::Value& object, const char* key, int32_t& out)
{
    if (const rapidjson::Value* v = member(object, key)) {
        if (v->IsInt())
            out = v->GetInt();
        else
            typeMismatch(key);
    }
}

void parse(const rapidjson::Value& object, const char* key, uint32_t& out)
{
    if (const rapidjson::Value* v = member(object, key)) {
        if (v->IsInt())
            out = static_cast<uint32_t>(v->GetInt());
        else
            typeMismatch(key);
    }
}

void parse(const rapidjson::Value& object, const char* key, float& out)
{
    if (const rapidjson::Value* v = member(object, key)) {
        if (v->IsNumber())
            out = static_cast<float>(v->GetDouble());
        else
            typeMismatch(key);
    }
}

void parse(const rapidjson::Value& object, const char* key, std::string& out)
{
    if (const rapidjson::Value* v = member(object, key)) {
        if (v->IsString())
            out.assign(v->GetString(), v->GetStringLength());
        else
            typeMismatch(key);
    }
}

void parseCollisionMatrix(const rapidjson::Value& object, std::array<uint32_t, 32>& rows)
{
    const rapidjson::Value* matrix = member(object, "collisionMatrix");
    if (!matrix)
        return;
    if (!matrix->IsArray()) {
        typeMismatch("collisionMatrix");
        return;
    }
    std::array<uint32_t, 32> read;
    read.fill(0xFFFFFFFFu);
    const rapidjson::SizeType count = std::min<rapidjson::SizeType>(matrix->Size(), 32);
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        const rapidjson::Value& row = (*matrix)[i];
        if (row.IsString()) {
            bool ok = true;
            read[i] = parseBitRow(std::string(row.GetString(), row.GetStringLength()), ok);
            if (!ok)
                ZELK_LOG_WARNING("Invalid binary number format: %s", "invalid bitset char");
        } else if (row.IsInt()) {
            read[i] = static_cast<uint32_t>(row.GetInt());
        } else {
            ZELK_LOG_WARNING("Invalid json type for collisoinMatrix");
        }
    }
    // The lower triangle decides: group j < i collides with i exactly when row i says so.
    for (uint32_t i = 0; i < 32; ++i)
        for (uint32_t j = 0; j < i; ++j) {
            if (read[i] & (1u << j))
                read[j] |= 1u << i;
            else
                read[j] &= ~(1u << i);
        }
    rows = read;
}

void WorldConfig::resetToDefaults()
{
#define ZELK_WORLD_CONFIG_RESET(name, type, value) name = value;
    ZELK_WORLD_CONFIG_FIELDS(ZELK_WORLD_CONFIG_RESET)
#undef ZELK_WORLD_CONFIG_RESET
    collisionMatrix.fill(0xFFFFFFFFu);
}

bool WorldConfig::ReLoad()
{
    resetToDefaults();
    String text;
    if (FileResourceManager* files = FileResourceManager::Instance())
        text = files->OpenResourceAsStrInGame("setting.json");
    if (text.empty()) {
        ZELK_LOG_INFO("setting.json is not found, WorldConfig use default value");
        return false;
    }
    StringUtil::StripUTF8BOM(text);
    return Load(std::string(text.c_str(), text.size()));
}

bool WorldConfig::Load(const std::string& text)
{
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested document cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        ZELK_LOG_ERROR("Failed to parse game setting.json: offset %u, %s",
                       static_cast<unsigned>(doc.GetErrorOffset()),
                       rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        ZELK_LOG_ERROR("Failed to parse game setting.json: the document is not an object");
        return false;
    }
#define ZELK_WORLD_CONFIG_READ(name, type, value) parse(doc, #name, name);
    ZELK_WORLD_CONFIG_FIELDS(ZELK_WORLD_CONFIG_READ)
#undef ZELK_WORLD_CONFIG_READ
    parseCollisionMatrix(doc, collisionMatrix);
    ZELK_LOG_INFO("WorldConfig is loaded");
    return true;
}

bool WorldConfig::Print(const std::string& key)
{
#define ZELK_WORLD_CONFIG_PRINT(name, type, value)                                                           \
    if (key == #name)                                                                                        \
        return logPrint(#name, name);
    ZELK_WORLD_CONFIG_FIELDS(ZELK_WORLD_CONFIG_PRINT)
#undef ZELK_WORLD_CONFIG_PRINT
    return false;
}

} // namespace ZELK
