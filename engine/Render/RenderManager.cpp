#include "Render/RenderManager.h"

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <rapidjson/document.h>

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderState.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Resource/DataStream.h"
#include "Resource/FileResourceManager.h"
#include "Scene/Camera.h"

namespace ZELK {

namespace {

using Json = rapidjson::Value;

constexpr int32_t kUnits = 16;

std::string formatV(const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    return text;
}

// Reads the members of one template, logging every field it cannot use under the template's name.
class TemplateReader
{
public:
    explicit TemplateReader(const std::string& name) : mName(name) {}

    void readBool(const Json& section, const char* key, bool& out) const
    {
        const Json* v = member(section, key);
        if (!v)
            return;
        if (v->IsBool())
            out = v->GetBool();
        else
            warn("%s should be a boolean value", key);
    }

    template <class T> void readInt(const Json& section, const char* key, T& out) const
    {
        if (const Json* v = member(section, key)) {
            int32_t value;
            if (toInt(*v, key, value))
                out = static_cast<T>(value);
        }
    }

    void readFloat(const Json& section, const char* key, float& out) const
    {
        const Json* v = member(section, key);
        if (!v)
            return;
        if (v->IsNumber())
            out = static_cast<float>(v->GetDouble());
        else
            warn("%s should be a number", key);
    }

    // An enumeration text of the table; values from `limit` on have no text here.
    template <class E>
    void readEnum(const Json& section, const char* key, const RenderStateNameMap& table, E& out,
                  uint32_t limit = UINT32_MAX) const
    {
        if (const Json* v = member(section, key)) {
            uint32_t value;
            if (toEnum(*v, key, table, limit, value))
                out = static_cast<E>(value);
        }
    }

    bool toEnum(const Json& v, const char* key, const RenderStateNameMap& table, uint32_t limit,
                uint32_t& value) const
    {
        if (!v.IsString()) {
            warn("%s should be an enum string", key);
            return false;
        }
        auto it = table.find(v.GetString());
        if (it == table.end() || it->second >= limit) {
            warn("%s used invalid enum \"%s\"", key, v.GetString());
            return false;
        }
        value = it->second;
        return true;
    }

    bool toInt(const Json& v, const char* key, int32_t& value) const
    {
        if (!v.IsInt()) {
            warn("%s should be an integer", key);
            return false;
        }
        value = v.GetInt();
        return true;
    }

    void readColour(const Json& section, const char* key, ColourValue& out) const
    {
        const Json* v = member(section, key);
        if (!v)
            return;
        if (!v->IsString()) {
            warn("%s should be a color string", key);
            return;
        }
        const std::string text = v->GetString();
        if (text.empty() || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            warn("%s is not a hex string", key);
            return;
        }
        if (text.size() != 6 && text.size() != 8) {
            warn("length of %s should be 6 or 8", key);
            return;
        }
        const uint32_t bits = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
        const float scale = 0.003921569f;
        if (text.size() == 6)
            out = {float((bits >> 16) & 0xFF) * scale, float((bits >> 8) & 0xFF) * scale,
                   float(bits & 0xFF) * scale, 1.0f};
        else
            out = {float(bits >> 24) * scale, float((bits >> 16) & 0xFF) * scale,
                   float((bits >> 8) & 0xFF) * scale, float(bits & 0xFF) * scale};
    }

    // "x, y": exactly two parts, each 0 when it does not read as a number.
    void readVector2(const Json& v, const char* key, float out[2]) const
    {
        if (!v.IsString()) {
            warn("%s should be a number", key);
            return;
        }
        const std::string text = v.GetString();
        const size_t comma = text.find(',');
        if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos) {
            warn("length of %s should be 2, format must be \"number, number\"", key);
            return;
        }
        out[0] = std::strtof(text.substr(0, comma).c_str(), nullptr);
        out[1] = std::strtof(text.substr(comma + 1).c_str(), nullptr);
    }

    void error(const char* format, ...) const __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, format);
        const std::string text = formatV(format, args);
        va_end(args);
        ZELK_LOG_ERROR("%s", text.c_str());
    }

    const std::string& name() const { return mName; }

private:
    static const Json* member(const Json& section, const char* key)
    {
        auto it = section.FindMember(key);
        return it == section.MemberEnd() ? nullptr : &it->value;
    }

    void warn(const char* what, ...) const __attribute__((format(printf, 2, 3)))
    {
        va_list args;
        va_start(args, what);
        const std::string text = formatV(what, args);
        va_end(args);
        ZELK_LOG_WARNING("Failed to read property from material %s: %s", mName.c_str(), text.c_str());
    }

    std::string mName;
};

// A unit key of the "sampler" and "texture" sections: a decimal integer in 0..15, else -1.
int32_t unitOf(const char* key)
{
    char* end = nullptr;
    const long value = std::strtol(key, &end, 10);
    if (end == key || *end != '\0' || value < 0 || value >= kUnits)
        return -1;
    return int32_t(value);
}

void readBlend(const TemplateReader& r, const Json& s, Material& m)
{
    BlendDesc d;
    r.readBool(s, "blendEnable", d.blendEnable);
    r.readEnum(s, "srcBlend", BlendFactorByName, d.srcBlend);
    r.readEnum(s, "dstBlend", BlendFactorByName, d.dstBlend);
    r.readEnum(s, "blendOP", BlendOperationByName, d.blendOP, BlendDesc::BOP_MAX);
    r.readEnum(s, "srcAlphaBlend", BlendFactorByName, d.srcAlphaBlend);
    r.readEnum(s, "dstAlphaBlend", BlendFactorByName, d.dstAlphaBlend);
    r.readEnum(s, "alphaBlendOP", BlendOperationByName, d.alphaBlendOP, BlendDesc::BOP_MAX);
    int32_t mask = d.colorWriteMask;
    r.readInt(s, "colorWriteMask", mask);
    d.colorWriteMask = static_cast<uint8_t>(mask & 0xFF);
    r.readBool(s, "alphaToCoverageEnable", d.alphaToCoverageEnable);
    r.readBool(s, "independBlendEnable", d.independBlendEnable);
    r.readColour(s, "blendFactor", d.blendFactor);
    m.setBlendState(d);
}

void readDepthStencil(const TemplateReader& r, const Json& s, Material& m)
{
    DepthStencilDesc d;
    r.readBool(s, "depthEnable", d.depthEnable);
    r.readBool(s, "writeDepth", d.writeDepth);
    r.readEnum(s, "depthFunc", ComparisonFuncByName, d.depthFunc);
    struct Face
    {
        const char* prefix;
        bool& enable;
        RenderState::ComparisonFunc& func;
        uint16_t &readMask, &writeMask;
        DepthStencilDesc::StencilOperation &fail, &depthFail, &pass;
        uint32_t& ref;
    };
    const Face faces[] = {
        {"front", d.frontStencilEnable, d.frontStencilFunc, d.frontStencilReadMask, d.frontStencilWriteMask,
         d.frontStencilFailOP, d.frontStencilDepthFailOP, d.frontStencilPassOP, d.frontStencilRef},
        {"back", d.backStencilEnable, d.backStencilFunc, d.backStencilReadMask, d.backStencilWriteMask,
         d.backStencilFailOP, d.backStencilDepthFailOP, d.backStencilPassOP, d.backStencilRef}};
    for (const Face& f : faces) {
        const std::string p = f.prefix;
        r.readBool(s, (p + "StencilEnable").c_str(), f.enable);
        r.readEnum(s, (p + "StencilFunc").c_str(), ComparisonFuncByName, f.func);
        int32_t readMask = f.readMask, writeMask = f.writeMask;
        r.readInt(s, (p + "StencilReadMask").c_str(), readMask);
        r.readInt(s, (p + "StencilWriteMask").c_str(), writeMask);
        f.readMask = static_cast<uint16_t>(readMask & 0xFFFF);
        f.writeMask = static_cast<uint16_t>(writeMask & 0xFFFF);
        r.readEnum(s, (p + "StencilFailOP").c_str(), StencilOperationByName, f.fail);
        r.readEnum(s, (p + "StencilDepthFailOP").c_str(), StencilOperationByName, f.depthFail);
        r.readEnum(s, (p + "StencilPassOP").c_str(), StencilOperationByName, f.pass);
        r.readInt(s, (p + "StencilRef").c_str(), f.ref);
    }
    m.setDepthState(d);
}

void readRasterizer(const TemplateReader& r, const Json& s, Material& m)
{
    RasterizerDesc d;
    r.readEnum(s, "polygonMode", PolygonModeByName, d.polygonMode);
    r.readEnum(s, "cullMode", CullModeByName, d.cullMode);
    r.readBool(s, "frontFaceCCW", d.frontFaceCCW);
    r.readFloat(s, "depthBias", d.depthBias);
    r.readFloat(s, "depthBiasFactor", d.depthBiasFactor);
    r.readFloat(s, "lineWidth", d.lineWidth);
    r.readBool(s, "depthClipEnable", d.depthClipEnable);
    r.readBool(s, "scissorEnable", d.scissorEnable);
    r.readBool(s, "multisampleEnable", d.multisampleEnable);
    m.setRasterizerState(d);
}

void readSamplers(const TemplateReader& r, const Json& section, Material& m)
{
    for (auto it = section.MemberBegin(); it != section.MemberEnd(); ++it) {
        const Json& s = it->value;
        if (!s.IsObject()) {
            r.error("Failed to read sampler state from material %s: value must be a json object",
                    r.name().c_str());
            continue;
        }
        const int32_t unit = unitOf(it->name.GetString());
        if (unit < 0) {
            r.error("Failed to read sampler state from material %s: key must be an integer in 0~5",
                    r.name().c_str());
            continue;
        }
        SamplerState::SamplerDesc d;
        r.readEnum(s, "minFilter", FilterOptionByName, d.minFilter);
        r.readEnum(s, "magFilter", FilterOptionByName, d.magFilter);
        r.readEnum(s, "mipFilter", FilterOptionByName, d.mipFilter);
        r.readEnum(s, "addrUMode", AddressModeByName, d.addrUMode);
        r.readEnum(s, "addrVMode", AddressModeByName, d.addrVMode);
        r.readEnum(s, "addrWMode", AddressModeByName, d.addrWMode);
        int32_t anisotropy = d.maxAnisotropy;
        r.readInt(s, "maxAnisotropy", anisotropy);
        d.maxAnisotropy = static_cast<uint8_t>(anisotropy & 0xFF);
        r.readEnum(s, "cmpFunc", ComparisonFuncByName, d.cmpFunc);
        r.readColour(s, "borderColor", d.borderColor);
        r.readInt(s, "minLOD", d.minLOD);
        r.readInt(s, "maxLOD", d.maxLOD);
        r.readFloat(s, "mipLODBias", d.mipLODBias);
        m.setSamplerState(uint32_t(unit), d);
    }
}

void readTextures(const TemplateReader& r, const Json& section, Material& m)
{
    TextureManager* textures = TextureManager::Instance();
    for (auto it = section.MemberBegin(); it != section.MemberEnd(); ++it) {
        if (!it->value.IsString()) {
            r.error("Failed to read texture from material %s: texture must be a string", r.name().c_str());
            continue;
        }
        const int32_t unit = unitOf(it->name.GetString());
        if (unit < 0) {
            r.error("Failed to read texture from material %s: key must be an integer in 0~5",
                    r.name().c_str());
            continue;
        }
        const char* file = it->value.GetString();
        Texture* texture = textures ? textures->createTexture(file, Material::kTextureUsage) : nullptr;
        if (!texture) {
            r.error("Failed to read texture from material %s: cannot read texture %s", r.name().c_str(),
                    file);
            continue;
        }
        if (!texture->load())
            r.error("Failed to read texture from material %s: load texture failed %s", r.name().c_str(),
                    file);
        else
            m.setTexture(uint32_t(unit), texture);
        // The material holds its own use of the texture.
        textures->releaseTexture(texture);
    }
}

void readShader(const TemplateReader& r, const Json& doc, Material& m)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    const char* name = r.name().c_str();
    auto program = doc.FindMember("shaderProgram");
    if (program != doc.MemberEnd()) {
        if (!program->value.IsString()) {
            r.error("Failed to read shaderProgram from material %s: shaderProgram field must be a string",
                    name);
            return;
        }
        if (ShaderProgram* found =
                programs ? programs->findShaderProgram(program->value.GetString()) : nullptr) {
            m.setProgram(found);
            m.updateSortKey();
        } else {
            r.error("Failed to set shaderProgram from material %s: shaderProgram %s does not exist", name,
                    program->value.GetString());
        }
        return;
    }
    auto vs = doc.FindMember("vs");
    auto ps = doc.FindMember("ps");
    if (vs == doc.MemberEnd()) {
        if (ps != doc.MemberEnd())
            r.error("Failed to read shader from material %s: missing vs field", name);
        return;
    }
    if (!vs->value.IsString())
        return r.error("Failed to read vs from material %s: vs field must be a string", name);
    if (ps == doc.MemberEnd())
        return r.error("Failed to read shader from material %s: missing ps field", name);
    if (!ps->value.IsString())
        return r.error("Failed to read ps from material %s: ps field must be a string", name);
    if (!programs)
        return;
    const std::string key = std::string(vs->value.GetString()) + "/" + ps->value.GetString();
    ShaderProgram* found = programs->findShaderProgram(key);
    if (!found)
        found = programs->createShaderProgram(key, vs->value.GetString(), ps->value.GetString());
    if (found) {
        m.setProgram(found);
        m.updateSortKey();
    }
}

void readParams(const TemplateReader& r, const Json& section, Material& m)
{
    const char* material = r.name().c_str();
    if (!m.getProgram()) {
        r.error("Failed to read param from material %s: shader is not set", material);
        return;
    }
    for (auto it = section.MemberBegin(); it != section.MemberEnd(); ++it) {
        const char* param = it->name.GetString();
        const Json& p = it->value;
        if (!p.IsObject()) {
            r.error("Failed to read param %s from material %s: param setting must be a json object", param,
                    material);
            continue;
        }
        auto typeIt = p.FindMember("type");
        auto valueIt = p.FindMember("value");
        if (typeIt == p.MemberEnd()) {
            r.error("Failed to read param %s from material %s: param setting must have \"type\" field", param,
                    material);
            continue;
        }
        if (valueIt == p.MemberEnd()) {
            r.error("Failed to read param %s from material %s: param setting must have \"value\" field",
                    param, material);
            continue;
        }
        const char* typeText = typeIt->value.IsString() ? typeIt->value.GetString() : "";
        uint32_t type = 0;
        if (!r.toEnum(typeIt->value, "type", ShaderParamTypeByName, UINT32_MAX, type)) {
            r.error("Failed to read param %s from material %s: unsupported type %s", param, material,
                    typeText);
            continue;
        }
        int32_t count = 1;
        if (auto num = p.FindMember("num"); num != p.MemberEnd())
            r.toInt(num->value, "num", count);
        const Json& value = valueIt->value;
        switch (ShaderParamType(type)) {
        case SPT_INT:
        case SPT_SAMPLER: {
            const bool isTexture = type == SPT_SAMPLER;
            if (!value.IsInt()) {
                r.error(
                    "Failed to read param %s from material %s: value field must be an integer when type = "
                    "\"%s\"",
                    param, material, typeText);
                break;
            }
            const int32_t v = value.GetInt();
            if (isTexture && (v < 0 || v >= kUnits)) {
                r.error("Failed to read param %s from material %s: value field must in 0~5 when type = "
                        "\"TEXTURE\"",
                        param, material);
                break;
            }
            m.addShaderParamIndex(param, ShaderParamType(type), &v, count, 4);
            break;
        }
        case SPT_FLOAT:
            if (value.IsString() && std::string(value.GetString()) == "runtime") {
                m.addShaderParamIndex(param, SPT_FLOAT, Root::getTotalSeconds(), count, 0);
            } else if (value.IsDouble() && value.GetDouble() >= -FLT_MAX && value.GetDouble() <= FLT_MAX) {
                const float v = static_cast<float>(value.GetDouble());
                m.addShaderParamIndex(param, SPT_FLOAT, &v, count, 4);
            } else {
                r.error("Failed to read param %s from material %s: value field must be a float when type = "
                        "\"FLOAT\"",
                        param, material);
            }
            break;
        case SPT_VEC2: {
            float v[2] = {0.0f, 0.0f};
            r.readVector2(value, param, v);
            m.addShaderParamIndex(param, SPT_VEC2, v, count, 8);
            break;
        }
        case SPT_MAT4:
            if (value.IsString() && std::string(value.GetString()) == "activeCamera")
                m.addShaderParamIndex(param, SPT_MAT4, &Camera::getActiveViewProjection(), count, 0);
            break;
        default:
            r.error("Failed to read param %s from material %s: unsupported type %s", param, material,
                    typeText);
            break;
        }
    }
}

} // namespace

RenderManager::~RenderManager()
{
    for (auto& entry : mTemplates)
        if (entry.second)
            entry.second->release();
    mTemplates.clear();
}

std::string RenderManager::nextName(const std::string& base)
{
    return base + std::to_string(++mNameCounter);
}

Material* RenderManager::createFromTemplate(const std::string& templateName, const std::string& instanceName)
{
    Material*& entry = mTemplates[templateName];
    if (!entry)
        entry = LoadMaterialTemplate(templateName);
    if (!entry)
        return nullptr;
    return entry->clone(instanceName.empty() ? nextName(templateName) : instanceName);
}

Material* RenderManager::LoadMaterialTemplate(const std::string& templateName)
{
    FileResourceManager* files = FileResourceManager::Instance();
    std::unique_ptr<DataStream> stream(files ? files->openResource(String(templateName.c_str())) : nullptr);
    if (!stream) {
        reportError("Failed to read material %s: cannot open json file", templateName.c_str());
        ZELK_LOG_ERROR("Failed to read material %s: cannot open json file", templateName.c_str());
        return nullptr;
    }
    std::string text = stream->getAsString().c_str();
    if (text.size() > 2 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        reportError("Failed to read material %s: failed to parse material json file", templateName.c_str());
        ZELK_LOG_ERROR("Failed to read material %s: failed to parse material json file",
                       templateName.c_str());
        return nullptr;
    }

    Material* material = new Material(nextName(templateName));
    material->addRef();
    if (!doc.IsObject())
        return material;
    const TemplateReader reader(templateName);
    auto section = [&](const char* key, bool object) -> const Json* {
        auto it = doc.FindMember(key);
        if (it == doc.MemberEnd() || (object ? !it->value.IsObject() : !it->value.IsString()))
            return nullptr;
        return &it->value;
    };
    if (const Json* s = section("blend", true))
        readBlend(reader, *s, *material);
    if (const Json* s = section("depthStencil", true))
        readDepthStencil(reader, *s, *material);
    if (const Json* s = section("rasterizer", true))
        readRasterizer(reader, *s, *material);
    if (const Json* s = section("sampler", true))
        readSamplers(reader, *s, *material);
    if (const Json* s = section("texture", true))
        readTextures(reader, *s, *material);
    readShader(reader, doc, *material);
    if (const Json* s = section("param", true))
        readParams(reader, *s, *material);
    if (const Json* s = section("renderQueue", false))
        material->setRenderQueueName(s->GetString());
    return material;
}

} // namespace ZELK
