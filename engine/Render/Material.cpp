#include "Render/Material.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Render/MaterialFile.h"
#include "Render/RenderManager.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {
Material* g_currentMaterial = nullptr;

void releaseTextureUse(Texture* texture)
{
    if (!texture)
        return;
    // Textures made outside the manager (straight from the renderer) belong to their maker.
    TextureManager* textures = TextureManager::Instance();
    if (textures && textures->isManaged(texture))
        textures->releaseTexture(texture);
    else
        texture->removeRef();
}

bool sameSampling(const SamplerState::SamplerDesc& a, const SamplerState::SamplerDesc& b)
{
    return a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.mipFilter == b.mipFilter &&
           a.addrUMode == b.addrUMode && a.addrVMode == b.addrVMode && a.addrWMode == b.addrWMode &&
           a.maxAnisotropy == b.maxAnisotropy && a.cmpFunc == b.cmpFunc &&
           a.borderColor.r == b.borderColor.r && a.borderColor.g == b.borderColor.g &&
           a.borderColor.b == b.borderColor.b && a.borderColor.a == b.borderColor.a && a.minLOD == b.minLOD &&
           a.maxLOD == b.maxLOD && a.mipLODBias == b.mipLODBias;
}

// The shared answer for a parameter the material does not carry.
ShaderProgram::ShaderParam& emptyParam()
{
    static ShaderProgram::ShaderParam empty;
    return empty;
}
} // namespace

Material::Material(const std::string& name) : mName(name)
{
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        mBlendState = renderer->createBlendState(BlendDesc());
        mDepthStencilState = renderer->createDepthStencilState(DepthStencilDesc());
        mRasterizerState = renderer->createRasterizerState(RasterizerDesc());
    }
    createDefaultSamplers();
}

Material::Material(bool, const std::string& name) : mName(name) {}

Material::Material(const Material& source)
    : AllocatedObject<CategorisedAllocPolicy>(), mShaderParams(source.mShaderParams),
      mProgram(source.mProgram), mResolvedProgram(source.mResolvedProgram), mName(source.mName),
      mRenderLevel(source.mRenderLevel), mRenderQueueName(source.mRenderQueueName),
      mMaterialFile(source.mMaterialFile), mOwnerEntity(source.mOwnerEntity)
{
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        if (source.mBlendState)
            mBlendState = renderer->createBlendState(source.mBlendState->getDesc());
        if (source.mDepthStencilState)
            mDepthStencilState = renderer->createDepthStencilState(source.mDepthStencilState->getDesc());
        if (source.mRasterizerState)
            mRasterizerState = renderer->createRasterizerState(source.mRasterizerState->getDesc());
        for (uint32_t unit = 0; unit < kTextureUnits; ++unit) {
            const std::shared_ptr<SamplerState>& sampler = source.mSamplerStates[unit];
            mSamplerStates[unit] =
                renderer->createSamplerState(sampler ? sampler->getDesc() : SamplerState::SamplerDesc());
        }
    }
    for (uint32_t unit = 0; unit < kTextureUnits; ++unit) {
        mTextures[unit] = source.mTextures[unit];
        if (mTextures[unit])
            mTextures[unit]->addRef();
    }
    mPendingTextures = source.mPendingTextures;
    kind.index = source.kind.index;
    std::memcpy(kind.tint, source.kind.tint, sizeof kind.tint);
    kind.fileIndex = source.kind.fileIndex;
    kind.ownerFlags[0] = source.kind.ownerFlags[0];
    kind.ownerFlags[1] = source.kind.ownerFlags[1];
    updateSortKey();
}

Material::~Material()
{
    mShaderParams.clear();
    delete mBlendState;
    delete mDepthStencilState;
    delete mRasterizerState;
    // Each bound texture holds one use on behalf of this material.
    for (Texture*& texture : mTextures) {
        releaseTextureUse(texture);
        texture = nullptr;
    }
}

void Material::createDefaultSamplers()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    for (auto& sampler : mSamplerStates)
        sampler = renderer->createSamplerState(SamplerState::SamplerDesc());
}

Material* Material::CreateFromTemplate(const std::string& templateName, const std::string& instanceName)
{
    RenderManager* manager = RenderManager::Instance();
    return manager ? manager->createFromTemplate(templateName, instanceName) : nullptr;
}

Material* Material::clone(const std::string& name) const
{
    Material* copy = new Material(*this);
    copy->addRef();
    copy->mName = name;
    copy->setSceneUniforms();
    return copy;
}

Material* Material::getCurrent()
{
    return g_currentMaterial;
}

void Material::clearCurrent()
{
    Material* previous = g_currentMaterial;
    g_currentMaterial = nullptr;
    if (previous)
        previous->release();
}

bool Material::active()
{
    updateFromOwner();
    if (!mProgram)
        return false;
    try {
        mProgram->bind();
    } catch (const Exception& e) {
        ZELK_LOG_ERROR("%s", e.getMessage().c_str());
        return false;
    }
    if (!mProgram->isLinked())
        return false;
    rebindIfNeeded();
    mProgram->bindUniforms(mShaderParams);
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return false;
    if (mDepthStencilState)
        renderer->setDepthStencilState(mDepthStencilState);
    if (mRasterizerState)
        renderer->setRasterizerState(mRasterizerState);
    if (mBlendState)
        renderer->setBlendState(mBlendState);
    if (!mPendingTextures.empty())
        loadDownloadedTextures();
    checkTextureSamplerState();
    for (uint32_t unit = 0; unit < kTextureUnits; ++unit)
        if (mTextures[unit])
            renderer->setTexture(unit, mTextures[unit]);
    if (g_currentMaterial != this) {
        addRef();
        Material* previous = g_currentMaterial;
        g_currentMaterial = this;
        if (previous)
            previous->release();
    }
    return true;
}

void Material::setTextureSampler(uint32_t unit, Texture* texture)
{
    if (mSamplerStates[unit])
        texture->setSamplerState(mSamplerStates[unit], int32_t(unit));
}

void Material::setTexture(uint32_t unit, Texture* texture)
{
    if (unit >= kTextureUnits || !texture || mTextures[unit] == texture)
        return;
    // A texture still downloading is bound without a sampler; it is loaded at the first
    // activation after its download.
    forgetPendingTexture(unit);
    if (texture->load())
        setTextureSampler(unit, texture);
    else if (texture->getLoadState() == Resource::LOADSTATE_DOWNLOADING)
        mPendingTextures[texture->getName()] = unit;
    texture->addRef();
    releaseTextureUse(mTextures[unit]);
    mTextures[unit] = texture;
    updateSortKey();
}

void Material::forgetPendingTexture(uint32_t unit)
{
    for (auto it = mPendingTextures.begin(); it != mPendingTextures.end();)
        it = it->second == unit ? mPendingTextures.erase(it) : std::next(it);
}

void Material::loadDownloadedTextures()
{
    for (auto it = mPendingTextures.begin(); it != mPendingTextures.end();) {
        Texture* texture = mTextures[it->second];
        if (texture && texture->getLoadState() == Resource::LOADSTATE_DOWNLOADING) {
            ++it;
            continue;
        }
        if (texture && texture->load())
            setTextureSampler(it->second, texture);
        it = mPendingTextures.erase(it);
    }
}

void Material::activeTexture(uint32_t unit, const std::string& name)
{
    TextureManager* textures = TextureManager::Instance();
    if (!textures || unit >= kTextureUnits)
        return;
    Texture* texture = textures->createTexture(name, kTextureUsage);
    setTexture(unit, texture);
    // The unit holds its own use; the lookup's one is handed back.
    releaseTextureUse(texture);
}

void Material::clearTexture(uint32_t unit)
{
    if (unit >= kTextureUnits || !mTextures[unit])
        return;
    forgetPendingTexture(unit);
    releaseTextureUse(mTextures[unit]);
    mTextures[unit] = nullptr;
    updateSortKey();
}

void Material::setBlendState(const BlendDesc& desc)
{
    if (mBlendState)
        mBlendState->setDesc(desc);
    else if (Renderer* renderer = Renderer::getSingletonPtr())
        mBlendState = renderer->createBlendState(desc);
    updateSortKey();
}

void Material::setDepthState(const DepthStencilDesc& desc)
{
    if (mDepthStencilState)
        mDepthStencilState->setDesc(desc);
    else if (Renderer* renderer = Renderer::getSingletonPtr())
        mDepthStencilState = renderer->createDepthStencilState(desc);
}

void Material::setRasterizerState(const RasterizerDesc& desc)
{
    if (mRasterizerState)
        mRasterizerState->setDesc(desc);
    else if (Renderer* renderer = Renderer::getSingletonPtr())
        mRasterizerState = renderer->createRasterizerState(desc);
}

void Material::setSamplerState(uint32_t unit, const SamplerState::SamplerDesc& desc)
{
    // A new object rather than a changed one: a texture that holds the old object would otherwise
    // look up to date and keep its old GL sampling.
    Renderer* renderer = Renderer::getSingletonPtr();
    if (unit < kTextureUnits && renderer)
        mSamplerStates[unit] = renderer->createSamplerState(desc);
}

void Material::setSamplerStateObject(uint32_t unit, const std::shared_ptr<SamplerState>& sampler)
{
    if (unit < kTextureUnits)
        mSamplerStates[unit] = sampler;
}

std::shared_ptr<SamplerState> Material::getSamplerState(uint32_t unit) const
{
    return unit < kTextureUnits ? mSamplerStates[unit] : nullptr;
}

bool Material::setShaderProgram(const std::string& name, bool rebind)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    ShaderProgram* program = programs ? programs->getShaderProgram(name) : nullptr;
    if (!mProgram) {
        mProgram = program;
        mResolvedProgram = program;
        updateSortKey();
        return program != nullptr;
    }
    if (!program)
        return false;
    mProgram = program;
    if (rebind && mProgram != mResolvedProgram)
        rebindShaderParams();
    updateSortKey();
    return true;
}

void Material::setProgram(ShaderProgram* program)
{
    mProgram = program;
    // Parameters added before the first program find their uniforms by name now.
    if (!mResolvedProgram)
        rebindShaderParams();
    updateSortKey();
}

void Material::updateSortKey()
{
    auto low = [this](uint32_t unit) -> uint32_t {
        return mTextures[unit] ? (mTextures[unit]->getHandle() & 0xFFu) : 0u;
    };
    uint32_t key = low(1) | (low(0) << 8) | (low(2) << 16);
    if (mProgram)
        key |= mProgram->getId() << 24;
    // The blend flag shares bit 24 with the lowest bit of the program id.
    if (mBlendState && mBlendState->getDesc().blendEnable)
        key |= 0x01000000u;
    mSortKey = key;
}

int32_t Material::physicsIndexOf(const std::string& name) const
{
    return mProgram ? mProgram->getParamPhysicsIndex(name) : -1;
}

ShaderProgram::ShaderParam* Material::findParamByIndex(int32_t physicIdx)
{
    for (ShaderProgram::ShaderParam& param : mShaderParams)
        if (param.physicIdx == physicIdx)
            return &param;
    return nullptr;
}

void Material::rebindIfNeeded()
{
    if (mProgram != mResolvedProgram)
        rebindShaderParams();
}

void Material::beginShaderParams(size_t count)
{
    mShaderParams.clear();
    mShaderParams.reserve(count);
}

void Material::addShaderParam(const std::string& name, ShaderParamType type, const void* value, int32_t count,
                              uint32_t size)
{
    addShaderParamIndex(name, type, value, count, size);
}

int32_t Material::addShaderParamIndex(const std::string& name, ShaderParamType type, const void* value,
                                      int32_t count, uint32_t size)
{
    rebindIfNeeded();
    ShaderProgram::ShaderParam param;
    param.name = name;
    param.type = type;
    param.count = count;
    param.physicIdx = physicsIndexOf(name);
    param.setValue(value, size);
    mShaderParams.push_back(std::move(param));
    return int32_t(mShaderParams.size() - 1);
}

ShaderProgram::ShaderParam& Material::getShaderParam(const std::string& name)
{
    rebindIfNeeded();
    if (!mProgram) {
        for (ShaderProgram::ShaderParam& param : mShaderParams)
            if (param.name == name)
                return param;
        return emptyParam();
    }
    ShaderProgram::ShaderParam* param = findParamByIndex(physicsIndexOf(name));
    return param ? *param : emptyParam();
}

bool Material::modifyShaderParam(const std::string& name, ShaderParamType type, const void* value,
                                 int32_t count, uint32_t size)
{
    ShaderProgram::ShaderParam& param = getShaderParam(name);
    if (&param == &emptyParam())
        return false;
    param.name = name;
    param.type = type;
    param.setValue(value, size);
    param.count = count;
    return true;
}

void Material::removeShaderParam(const std::string& name)
{
    for (auto it = mShaderParams.begin(); it != mShaderParams.end(); ++it) {
        if (it->name == name) {
            mShaderParams.erase(it);
            return;
        }
    }
}

bool Material::hasShaderParam(const std::string& name)
{
    rebindIfNeeded();
    int32_t index = -1;
    return mProgram && mProgram->hasUniform(name, index) && findParamByIndex(index) != nullptr;
}

void* Material::findShaderParamValue(const std::string& name)
{
    ShaderProgram::ShaderParam& param = getShaderParam(name);
    return &param == &emptyParam() ? nullptr : param.value;
}

void* Material::_getShaderParamValuePtr(const std::string& name)
{
    void* value = findShaderParamValue(name);
    if (!value)
        ZELK_LOG_ERROR("Failed to find shader param %s", name.c_str());
    return value;
}

void Material::_setShaderParamValue(const std::string& name, const void* source, uint32_t bytes)
{
    ShaderProgram::ShaderParam& param = getShaderParam(name);
    if (&param == &emptyParam() || !param.value) {
        ZELK_LOG_ERROR("Failed to find shader param %s", name.c_str());
        return;
    }
    // Never write past the parameter's own storage when it owns it.
    if (param.valueSize && bytes > param.valueSize)
        bytes = param.valueSize;
    std::memcpy(param.value, source, bytes);
}

float Material::getShaderParamFloat(const std::string& name)
{
    const void* value = _getShaderParamValuePtr(name);
    return value ? *static_cast<const float*>(value) : 0.0f;
}

Vector2 Material::getShaderParamVector2(const std::string& name)
{
    const float* v = static_cast<const float*>(_getShaderParamValuePtr(name));
    return v ? Vector2(v[0], v[1]) : Vector2();
}

Vector3 Material::getShaderParamVector3(const std::string& name)
{
    const float* v = static_cast<const float*>(_getShaderParamValuePtr(name));
    return v ? Vector3(v[0], v[1], v[2]) : Vector3();
}

Vector4 Material::getShaderParamVector4(const std::string& name)
{
    const float* v = static_cast<const float*>(_getShaderParamValuePtr(name));
    return v ? Vector4(v[0], v[1], v[2], v[3]) : Vector4();
}

void Material::setShaderParamFloat(const std::string& name, float value)
{
    _setShaderParamValue(name, &value, sizeof value);
}

void Material::setShaderParamVector2(const std::string& name, const Vector2& value)
{
    const float v[2] = {value.x, value.y};
    _setShaderParamValue(name, v, sizeof v);
}

void Material::setShaderParamVector3(const std::string& name, const Vector3& value)
{
    const float v[3] = {value.x, value.y, value.z};
    _setShaderParamValue(name, v, sizeof v);
}

void Material::setShaderParamVector4(const std::string& name, const Vector4& value)
{
    const float v[4] = {value.x, value.y, value.z, value.w};
    _setShaderParamValue(name, v, sizeof v);
}

void Material::bindShaderParams(bool bindOnly)
{
    if (!mProgram)
        return;
    rebindIfNeeded();
    for (ShaderProgram::ShaderParam& param : mShaderParams) {
        if (bindOnly)
            mProgram->bindUniformValue(param.physicIdx, param.value, param.type, param.count);
        else
            mProgram->setUniform(param.physicIdx, param.value, param.type, param.count);
    }
}

void Material::rebindShaderParams()
{
    if (!mProgram || !mResolvedProgram) {
        // Parameters resolved against no program take the new program's indices by name.
        for (ShaderProgram::ShaderParam& param : mShaderParams)
            param.physicIdx = physicsIndexOf(param.name);
        mResolvedProgram = mProgram;
        return;
    }
    if (mProgram->getParamNames().empty())
        mProgram->copyParamPhysicsIndices(*mResolvedProgram);
    std::map<int32_t, int32_t> indexMap;
    for (const ShaderProgram::ShaderParam& param : mShaderParams)
        indexMap[param.physicIdx] = param.physicIdx;
    const std::vector<std::string> oldNames = mResolvedProgram->getParamNames();
    for (const std::string& name : oldNames) {
        const int32_t oldIndex = mResolvedProgram->getParamPhysicsIndex(name);
        const int32_t newIndex = mProgram->getParamPhysicsIndex(name);
        if (findParamByIndex(oldIndex))
            indexMap[oldIndex] = newIndex;
    }
    for (ShaderProgram::ShaderParam& param : mShaderParams)
        param.physicIdx = indexMap[param.physicIdx];
    mResolvedProgram = mProgram;
}

bool Material::checkTextureSamplerState()
{
    bool unchanged = true;
    for (uint32_t unit = 0; unit < kTextureUnits; ++unit) {
        Texture* texture = mTextures[unit];
        if (!texture)
            continue;
        const std::shared_ptr<SamplerState>& held = texture->getSamplerState();
        if (!held) {
            ZELK_LOG_INFO("texture prt is nullptr, path: [%s]", texture->getName().c_str());
            continue;
        }
        const std::shared_ptr<SamplerState>& own = mSamplerStates[unit];
        if (own && !sameSampling(held->getDesc(), own->getDesc())) {
            texture->setSamplerState(own, int32_t(unit));
            unchanged = false;
        }
    }
    return unchanged;
}

bool Material::setSceneUniforms()
{
    static const int32_t kUnits[] = {0, 1, 2, 3, 4, 5, 6, 7};
    SceneLiveValues& scene = SceneManager::liveValues();
    Root* root = Root::getSingletonPtr();
    static RenderSettings fallback;
    RenderSettings& settings = root ? root->render : fallback;

    auto borrow = [this](const char* name, ShaderParamType type, const void* value, int32_t count = 1) {
        addShaderParam(name, type, value, count, 0);
    };
    borrow("texSampler", SPT_SAMPLER, &kUnits[0]);
    borrow("texSampler_noise", SPT_SAMPLER, &kUnits[4]);
    borrow("texSampler_depthMap", SPT_SAMPLER, &kUnits[1]);
    borrow("viewPos", SPT_VEC3, scene.viewPosition);
    borrow("fogParam", SPT_VEC4, scene.fogParams, 3);
    borrow("mainLightDir", SPT_VEC3, scene.mainLightDir);
    borrow("mainLightColor", SPT_VEC4, scene.mainLightColor);
    borrow("ambientColor", SPT_VEC4, scene.ambientColor);
    borrow("ambientStrength", SPT_FLOAT, &scene.ambientStrength);
    borrow("subLightDir", SPT_VEC3, scene.subLightDir);
    borrow("subLightColor", SPT_VEC4, scene.subLightColor);
    borrow("ambient", SPT_VEC4, scene.ambient);
    borrow("useSpecular", SPT_FLOAT, &settings.useSpecular);
    borrow("lightSpaceMatrix", SPT_MAT4, &scene.lightSpaceMatrices[0]);
    borrow("lightMap", SPT_SAMPLER, &kUnits[6]);
    borrow("lightMapIntensity", SPT_FLOAT, &scene.lightMapIntensity);

    if (settings.curQualityLevel == 0) {
        borrow("texSampler_01", SPT_SAMPLER, &kUnits[2]);
        borrow("texSampler_02", SPT_SAMPLER, &kUnits[3]);
        borrow("texSampler_03", SPT_SAMPLER, &kUnits[4]);
        return true;
    }
    const int32_t sizeIndex = settings.shadowSizeIndex;
    borrow("imageSize", SPT_FLOAT, &scene.imageSizes[sizeIndex >= 0 && sizeIndex < 4 ? sizeIndex : 0]);
    borrow("shadowIntensity", SPT_FLOAT, &settings.shadowIntensity);
    borrow("farBounds", SPT_VEC4, scene.farBounds);
    borrow("texSamplerMapArray", SPT_SAMPLER, &kUnits[1]);
    borrow("texSampler_reflect", SPT_SAMPLER, &kUnits[2]);
    borrow("texSampler_reflect_mask", SPT_SAMPLER, &kUnits[3]);
    modifyShaderParam("lightSpaceMatrix", SPT_MAT4, &scene.lightSpaceMatrices[0], 4, 0);
    borrow("ambientLight.equatorColor", SPT_VEC3, scene.ambientEquatorColor);
    borrow("ambientLight.skyColor", SPT_VEC3, scene.ambientSkyColor);
    borrow("ambientLight.intensity", SPT_FLOAT, &scene.ambientIntensity);
    borrow("dirLight.direction", SPT_VEC3, scene.dirLightDirection);
    borrow("dirLight.color", SPT_VEC3, scene.dirLightColor);
    borrow("dirLight.intensity", SPT_FLOAT, &scene.dirLightIntensity);
    char element[32];
    auto member = [&element](const char* array, int index, const char* field) {
        std::snprintf(element, sizeof element, array, index);
        return std::string(element) + field;
    };
    for (int i = 0; i < 4; ++i) {
        SceneLiveValues::PointLight& light = scene.pointLights[i];
        borrow(member("pointLights[%d]", i, ".position").c_str(), SPT_VEC3, light.position);
        borrow(member("pointLights[%d]", i, ".color").c_str(), SPT_VEC3, light.color);
        borrow(member("pointLights[%d]", i, ".intensity").c_str(), SPT_FLOAT, &light.intensity);
        borrow(member("pointLights[%d]", i, ".constant").c_str(), SPT_FLOAT, &light.constant);
        borrow(member("pointLights[%d]", i, ".linear").c_str(), SPT_FLOAT, &light.linear);
        borrow(member("pointLights[%d]", i, ".quadratic").c_str(), SPT_FLOAT, &light.quadratic);
    }
    auto spot = [&](const char* array, SceneLiveValues::SpotLight& light) {
        borrow(member(array, 0, ".position").c_str(), SPT_VEC3, light.position);
        borrow(member(array, 0, ".direction").c_str(), SPT_VEC3, light.direction);
        borrow(member(array, 0, ".color").c_str(), SPT_VEC3, light.color);
        borrow(member(array, 0, ".intensity").c_str(), SPT_FLOAT, &light.intensity);
        borrow(member(array, 0, ".constant").c_str(), SPT_FLOAT, &light.constant);
        borrow(member(array, 0, ".linear").c_str(), SPT_FLOAT, &light.linear);
        borrow(member(array, 0, ".quadratic").c_str(), SPT_FLOAT, &light.quadratic);
        borrow(member(array, 0, ".cutOff").c_str(), SPT_FLOAT, &light.cutOff);
        borrow(member(array, 0, ".outerCutOff").c_str(), SPT_FLOAT, &light.outerCutOff);
    };
    spot("spotLights[%d]", scene.spotLight);
    spot("areaLights[%d]", scene.areaLight);
    borrow(member("areaLights[%d]", 0, ".size").c_str(), SPT_VEC2, scene.areaLight.size);
    borrow(member("areaLights[%d]", 0, ".viewMatrix").c_str(), SPT_MAT4, &scene.areaLightView);
    borrow("blinn", SPT_INT, &scene.blinn);
    borrow("hdr", SPT_INT, &scene.hdr);
    borrow("reinhard", SPT_INT, &scene.reinhard);
    borrow("exposure", SPT_FLOAT, &scene.exposure);
    borrow("gamma", SPT_FLOAT, &scene.gamma);
    return true;
}

} // namespace ZELK
