#include "Render/MaterialFile.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <map>
#include <memory>

#include <rapidjson/document.h>

#include "Log/ErrorReport.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/Renderer.h"
#include "Render/ResourceText.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Util/StringUtil.h"

namespace ZELK {

namespace {
using JsonValue = rapidjson::Value;

const JsonValue* member(const JsonValue& object, const char* key)
{
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Only the JSON literal true reads as true.
void readBool(const JsonValue& object, const char* key, bool& out)
{
    if (const JsonValue* v = member(object, key))
        out = v->IsTrue();
}

void readFloat(const JsonValue& object, const char* key, float& out)
{
    if (const JsonValue* v = member(object, key))
        if (v->IsNumber())
            out = v->GetFloat();
}

bool readInt(const JsonValue& object, const char* key, int64_t& out)
{
    const JsonValue* v = member(object, key);
    if (!v || !v->IsInt64())
        return false;
    out = v->GetInt64();
    return true;
}

template <class T> void readInteger(const JsonValue& object, const char* key, T& out)
{
    int64_t value = 0;
    if (readInt(object, key, value))
        out = static_cast<T>(value);
}

// Enumerated fields are integer codes; a code outside the enumeration keeps the default, so no
// file can hand the graphics backend a value it has no mapping for.
template <class E> void readEnum(const JsonValue& object, const char* key, E& out, int64_t last)
{
    int64_t value = 0;
    if (readInt(object, key, value) && value >= 0 && value <= last)
        out = static_cast<E>(value);
}

void readColour(const JsonValue& colour, float out[4])
{
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    readFloat(colour, "r", out[0]);
    readFloat(colour, "g", out[1]);
    readFloat(colour, "b", out[2]);
    readFloat(colour, "a", out[3]);
}

void readColour(const JsonValue& object, const char* key, ColourValue& out)
{
    if (const JsonValue* v = member(object, key)) {
        float c[4];
        readColour(*v, c);
        out = ColourValue{c[0], c[1], c[2], c[3]};
    }
}

SamplerState::SamplerDesc readSampler(const JsonValue& object)
{
    SamplerState::SamplerDesc desc;
    readEnum(object, "minFilter", desc.minFilter, SamplerState::FO_ANISOTROPIC);
    readEnum(object, "magFilter", desc.magFilter, SamplerState::FO_ANISOTROPIC);
    readEnum(object, "mipFilter", desc.mipFilter, SamplerState::FO_ANISOTROPIC);
    readEnum(object, "addrUMode", desc.addrUMode, SamplerState::AM_BORDER);
    readEnum(object, "addrVMode", desc.addrVMode, SamplerState::AM_BORDER);
    readEnum(object, "addrWMode", desc.addrWMode, SamplerState::AM_BORDER);
    readInteger(object, "maxAnisotropy", desc.maxAnisotropy);
    readEnum(object, "cmpFunc", desc.cmpFunc, RenderState::CF_NOT_EQUAL);
    readColour(object, "borderColor", desc.borderColor);
    readInteger(object, "minLOD", desc.minLOD);
    readInteger(object, "maxLOD", desc.maxLOD);
    readFloat(object, "mipLODBias", desc.mipLODBias);
    return desc;
}

void readBlend(const JsonValue& object, BlendDesc& desc)
{
    constexpr int64_t lastFactor = BlendDesc::BF_SRC_ALPHA_SAT, lastOp = BlendDesc::BOP_MAX;
    readBool(object, "blendEnable", desc.blendEnable);
    readEnum(object, "srcBlend", desc.srcBlend, lastFactor);
    readEnum(object, "dstBlend", desc.dstBlend, lastFactor);
    readEnum(object, "blendOP", desc.blendOP, lastOp);
    readEnum(object, "srcAlphaBlend", desc.srcAlphaBlend, lastFactor);
    readEnum(object, "dstAlphaBlend", desc.dstAlphaBlend, lastFactor);
    readEnum(object, "alphaBlendOP", desc.alphaBlendOP, lastOp);
    readInteger(object, "colorWriteMask", desc.colorWriteMask);
    readBool(object, "alphaToCoverageEnable", desc.alphaToCoverageEnable);
    readBool(object, "independBlendEnable", desc.independBlendEnable);
    readColour(object, "blendFactor", desc.blendFactor);
}

void readStencilSide(const JsonValue& object, const std::string& side, bool& enable,
                     RenderState::ComparisonFunc& func, uint16_t& readMask, uint16_t& writeMask,
                     DepthStencilDesc::StencilOperation& fail, DepthStencilDesc::StencilOperation& depthFail,
                     DepthStencilDesc::StencilOperation& pass, uint32_t& ref)
{
    constexpr int64_t lastOp = DepthStencilDesc::SOP_DECR_WRAP;
    readBool(object, (side + "StencilEnable").c_str(), enable);
    readEnum(object, (side + "StencilFunc").c_str(), func, RenderState::CF_NOT_EQUAL);
    readInteger(object, (side + "StencilReadMask").c_str(), readMask);
    readInteger(object, (side + "StencilWriteMask").c_str(), writeMask);
    readEnum(object, (side + "StencilFailOP").c_str(), fail, lastOp);
    readEnum(object, (side + "StencilDepthFailOP").c_str(), depthFail, lastOp);
    readEnum(object, (side + "StencilPassOP").c_str(), pass, lastOp);
    readInteger(object, (side + "StencilRef").c_str(), ref);
}

void readDepthStencil(const JsonValue& object, DepthStencilDesc& d)
{
    readBool(object, "depthEnable", d.depthEnable);
    readBool(object, "writeDepth", d.writeDepth);
    readEnum(object, "depthFunc", d.depthFunc, RenderState::CF_NOT_EQUAL);
    readStencilSide(object, "front", d.frontStencilEnable, d.frontStencilFunc, d.frontStencilReadMask,
                    d.frontStencilWriteMask, d.frontStencilFailOP, d.frontStencilDepthFailOP,
                    d.frontStencilPassOP, d.frontStencilRef);
    readStencilSide(object, "back", d.backStencilEnable, d.backStencilFunc, d.backStencilReadMask,
                    d.backStencilWriteMask, d.backStencilFailOP, d.backStencilDepthFailOP,
                    d.backStencilPassOP, d.backStencilRef);
}

void readRaster(const JsonValue& object, RasterizerDesc& desc)
{
    readEnum(object, "polygonMode", desc.polygonMode, RasterizerDesc::PM_FILL);
    readEnum(object, "shadeModel", desc.shadeModel, RasterizerDesc::SM_GOURAND);
    readEnum(object, "cullMode", desc.cullMode, RasterizerDesc::CULL_BACK);
    readBool(object, "frontFaceCCW", desc.frontFaceCCW);
    readFloat(object, "depthBias", desc.depthBias);
    readFloat(object, "depthBiasFactor", desc.depthBiasFactor);
    readFloat(object, "lineWidth", desc.lineWidth);
    readBool(object, "depthClipEnable", desc.depthClipEnable);
    readBool(object, "scissorEnable", desc.scissorEnable);
    readBool(object, "multisampleEnable", desc.multisampleEnable);
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

bool isIdentifier(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::string text(const JsonValue& value)
{
    return std::string(value.GetString(), value.GetStringLength());
}
} // namespace

MaterialFile::MaterialFile()
{
    floats.reserve(8);
    integers.reserve(8);
    vectors.reserve(8);
    colors.reserve(8);
    texturePaths.reserve(8);
    samplerDescs.reserve(8);
    textureUnits.reserve(8);
}

MaterialFile* MaterialFile::Create(const std::string& fileName)
{
    std::string content;
    if (!readResourceText(fileName + ".mtl", content)) {
        ZELK_LOG_ERROR("Can't open material file %s", fileName.c_str());
        return nullptr;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(content.c_str(), content.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        reportError("Failed to parse .mtl -> json %s", fileName.c_str());
        ZELK_LOG_ERROR("Failed to parse .mtl -> json %s", fileName.c_str());
        return nullptr;
    }
    std::unique_ptr<MaterialFile> file(new MaterialFile());
    try {
        const JsonValue* name = member(doc, "Name");
        // A file without a name is still known by the name it was asked for.
        file->name = name && name->IsString() ? text(*name) : fileName;
        readInteger(doc, "RenderLevel", file->renderLevel);
        if (const JsonValue* defines = member(doc, "Defines"); defines && defines->IsObject())
            for (const auto& d : defines->GetObject())
                if (d.value.IsTrue())
                    file->defines[upperCase(text(d.name))] = true;
        Root* root = Root::getSingletonPtr();
        file->defines["BAKE_LIGHT"] = root && root->render.enableBakeLight;
        if (const JsonValue* states = member(doc, "RenderStates"))
            file->parseRenderStates(*states);
        if (const JsonValue* properties = member(doc, "Properties"))
            file->parseProperties(*properties);
        const JsonValue* shaders = member(doc, "Shaders");
        const JsonValue* vs = shaders ? member(*shaders, "Vertex") : nullptr;
        const JsonValue* fs = shaders ? member(*shaders, "Fragment") : nullptr;
        if (!vs || !vs->IsString() || !fs || !fs->IsString()) {
            // Without its shaders the material has no program and its draws are skipped.
            ZELK_LOG_ERROR("Failed to parse mtl file %s", fileName.c_str());
            return file.release();
        }
        file->vertexShader = text(*vs);
        file->fragmentShader = text(*fs);
        file->createProgram();
    } catch (const std::exception&) {
        ZELK_LOG_ERROR("Failed to parse mtl file %s", fileName.c_str());
    } catch (const Exception&) {
        ZELK_LOG_ERROR("Failed to parse mtl file %s", fileName.c_str());
    }
    return file.release();
}

void MaterialFile::parseRenderStates(const JsonValue& states)
{
    if (const JsonValue* blend = member(states, "Blend"))
        readBlend(*blend, blendDesc);
    if (const JsonValue* depth = member(states, "DepthStencil"))
        readDepthStencil(*depth, depthStencilDesc);
    if (const JsonValue* raster = member(states, "Raster"))
        readRaster(*raster, rasterizerDesc);
    if (const JsonValue* samplers = member(states, "SampleState"); samplers && samplers->IsObject()) {
        for (int unit = 0; unit < 16; ++unit) {
            const std::string key = std::to_string(unit);
            if (const JsonValue* sampler = member(*samplers, key.c_str()))
                samplerDescs[key] = readSampler(*sampler);
        }
    }
}

void MaterialFile::parseProperties(const JsonValue& properties)
{
    if (const JsonValue* textures = member(properties, "Textures"); textures && textures->IsObject()) {
        for (const auto& t : textures->GetObject()) {
            const std::string textureName = text(t.name);
            const JsonValue* path = member(t.value, "Path");
            if (!path || !path->IsString()) {
                ZELK_LOG_ERROR("Failed to parse mtl file %s", name.c_str());
                continue;
            }
            int64_t unit = 0;
            readInt(t.value, "Unit", unit);
            if (unit > 15 || unit < 0) {
                // Dropped: it must never reach a texture unit outside 0..15.
                ZELK_LOG_ERROR("Texture unit %d for %s is too big. MTL file %s", int(unit),
                               textureName.c_str(), name.c_str());
                continue;
            }
            texturePaths[textureName] = text(*path);
            textureUnits[textureName] = int32_t(unit);
            const JsonValue* sampler = member(t.value, "SampleState");
            samplerDescs[textureName] = sampler ? readSampler(*sampler) : SamplerState::SamplerDesc();
        }
    }
    if (const JsonValue* values = member(properties, "Floats"); values && values->IsObject())
        for (const auto& v : values->GetObject())
            if (v.value.IsNumber())
                floats[text(v.name)] = v.value.GetFloat();
    if (const JsonValue* values = member(properties, "Integers"); values && values->IsObject())
        for (const auto& v : values->GetObject())
            if (v.value.IsInt())
                integers[text(v.name)] = v.value.GetInt();
    if (const JsonValue* values = member(properties, "Vectors"); values && values->IsObject())
        for (const auto& v : values->GetObject())
            vectors[text(v.name)] = getVector(v.value);
    if (const JsonValue* values = member(properties, "Colors"); values && values->IsObject())
        for (const auto& v : values->GetObject())
            readColour(v.value, colors[text(v.name)].values);
}

MaterialFile::VectorValue MaterialFile::getVector(const JsonValue& value)
{
    VectorValue result;
    if (!value.IsArray()) {
        ZELK_LOG_ERROR("Vector should be define as array");
        return result;
    }
    if (value.Size() < 2 || value.Size() > 4) {
        ZELK_LOG_ERROR("Vector size should between [2, 4]");
        return result;
    }
    result.count = value.Size();
    for (uint32_t i = 0; i < result.count; ++i)
        result.values[i] = value[i].IsNumber() ? value[i].GetFloat() : 0.0f;
    return result;
}

void MaterialFile::createProgram()
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    if (!programs)
        return;
    try {
        program = programs->createShaderProgramWithDefines(vertexShader, fragmentShader, defines);
        // The name goes into the shader text as a define: anything but an identifier could break or
        // rewrite the source, so such a name is not defined.
        if (program && isIdentifier(name))
            program->setMacro(name, -1);
        else if (program)
            ZELK_LOG_WARNING("Material name %s is not an identifier; it is not defined in its shaders",
                             name.c_str());
    } catch (const Exception& e) {
        // The material keeps no program and its draws are skipped.
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        program = nullptr;
    }
}

void MaterialFile::reloadProgram()
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    if (!programs)
        return;
    try {
        program = programs->createShaderProgramWithDefines(vertexShader, fragmentShader, defines);
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
    }
}

void MaterialFile::setDefine(const std::string& define, bool on)
{
    defines[upperCase(define)] = on;
}

int32_t MaterialFile::getTextureUnit(const std::string& textureName) const
{
    auto it = textureUnits.find(textureName);
    return it == textureUnits.end() ? -1 : it->second;
}

const SamplerState::SamplerDesc& MaterialFile::getSamplerDesc(const std::string& key) const
{
    static const SamplerState::SamplerDesc defaults;
    auto it = samplerDescs.find(key);
    return it == samplerDescs.end() ? defaults : it->second;
}

// ---------------------------------------------------------------------------------------------
// The material side of material files.

bool Material::initFromMtl(const std::shared_ptr<MaterialFile>& file)
{
    if (!file)
        return false;
    mMaterialFile = file;
    mRenderLevel = file->renderLevel;
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer) {
        delete mBlendState;
        delete mDepthStencilState;
        delete mRasterizerState;
        mBlendState = renderer->createBlendState(file->blendDesc);
        mDepthStencilState = renderer->createDepthStencilState(file->depthStencilDesc);
        mRasterizerState = renderer->createRasterizerState(file->rasterizerDesc);
    }
    mProgram = mResolvedProgram = file->program;
    updateSortKey();

    mShaderParams.reserve(mShaderParams.size() + file->floats.size() + file->integers.size() +
                          file->vectors.size() + file->colors.size() + file->texturePaths.size());
    for (const auto& f : file->floats)
        addShaderParam(f.first, SPT_FLOAT, &f.second, 1, sizeof(float));
    for (const auto& i : file->integers)
        addShaderParam(i.first, SPT_INT, &i.second, 1, sizeof(int32_t));
    for (const auto& v : file->vectors) {
        static const ShaderParamType types[] = {SPT_VEC2, SPT_VEC3, SPT_VEC4};
        addShaderParam(v.first, types[v.second.count - 2], v.second.values, 1,
                       v.second.count * sizeof(float));
    }
    for (const auto& c : file->colors)
        addShaderParam(c.first, SPT_VEC4, c.second.values, 1, 4 * sizeof(float));

    std::map<int32_t, std::string> pathByUnit;
    for (const auto& t : file->texturePaths) {
        const int32_t unit = file->getTextureUnit(t.first);
        auto bound = pathByUnit.find(unit);
        if (bound == pathByUnit.end()) {
            if (renderer)
                mSamplerStates[unit] = renderer->createSamplerState(file->getSamplerDesc(t.first));
            activeTexture(uint32_t(unit), t.second);
            pathByUnit[unit] = t.second;
        } else if (bound->second != t.second) {
            ZELK_LOG_ERROR("Cannot set different texture to the same unit");
            return false;
        }
        addShaderParam(t.first, SPT_SAMPLER, &unit, 1, sizeof(int32_t));
    }
    for (uint32_t unit = 0; unit < kTextureUnits && renderer; ++unit) {
        if (mSamplerStates[unit])
            continue;
        mSamplerStates[unit] = renderer->createSamplerState(file->getSamplerDesc(std::to_string(unit)));
    }
    return true;
}

void Material::modifyShaderParamFromMtlFile(const MaterialParamTable& table)
{
    Root* root = Root::getSingletonPtr();
    if (!root || !root->render.enableNewLighting)
        return;
    for (const auto& entry : table) {
        const std::string& type = entry.second.first;
        const String value(entry.second.second.c_str());
        float floats[4] = {0, 0, 0, 0};
        int32_t integer = 0;
        ShaderParamType paramType;
        const void* bytes = floats;
        uint32_t size = 0;
        if (type == "INT") {
            paramType = SPT_INT;
            integer = StringUtil::ParseInt(value, 0);
            bytes = &integer;
            size = 4;
        } else if (type == "FLOAT") {
            paramType = SPT_FLOAT;
            floats[0] = StringUtil::ParseFloat(value, 0.0f);
            size = 4;
        } else if (type == "VEC2") {
            paramType = SPT_VEC2;
            const Vector2 v = StringUtil::ParseVec2(value);
            floats[0] = v.x;
            floats[1] = v.y;
            size = 8;
        } else if (type == "VEC3") {
            paramType = SPT_VEC3;
            const Vector3 v = StringUtil::ParseVec3(value);
            floats[0] = v.x;
            floats[1] = v.y;
            floats[2] = v.z;
            size = 12;
        } else if (type == "VEC4") {
            paramType = SPT_VEC4;
            const Vector4 v = StringUtil::ParseVec4(value);
            floats[0] = v.x;
            floats[1] = v.y;
            floats[2] = v.z;
            floats[3] = v.w;
            size = 16;
        } else {
            ZELK_LOG_ERROR("Error unsupported ParamType:%s", type.c_str());
            continue;
        }
        if (hasShaderParam(entry.first))
            modifyShaderParam(entry.first, paramType, bytes, 1, size);
    }
}

void Material::reloadShaderProgram()
{
    if (!mMaterialFile)
        return;
    mMaterialFile->reloadProgram();
    // The parameters are mapped to the new program at the next activation.
    mProgram = mMaterialFile->program;
    updateSortKey();
}

void Material::setDefine(const std::string& define, bool on)
{
    if (mMaterialFile)
        mMaterialFile->setDefine(define, on);
}

} // namespace ZELK
