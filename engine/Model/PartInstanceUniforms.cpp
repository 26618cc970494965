#include "Model/PartInstanceUniforms.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Model/PartBatchRenderer.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderState.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {

// The camera-bound values are the engine-wide copies of the active camera's, so the material
// follows whichever camera is active and never points into a destroyed one.
const float* activeViewProjection()
{
    return reinterpret_cast<const float*>(&Camera::getActiveViewProjection());
}

// Borrows a value by address.
void borrow(Material* m, const std::string& name, ShaderParamType type, const void* value, int32_t count = 1)
{
    m->addShaderParam(name, type, value, count, 0);
}

// Stores a constant in the material.
void constant(Material* m, const std::string& name, ShaderParamType type, const void* value)
{
    m->addShaderParam(name, type, value, 1, shaderParamElementSize(type));
}

void sampler(Material* m, const std::string& name, int32_t unit)
{
    constant(m, name, SPT_SAMPLER, &unit);
}

std::string element(const char* array, int index, const char* member)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s[%d]%s", array, index, member);
    return text;
}

// Unit 0 samples the material layer array: linear minification, point magnification, wrapping.
SamplerState::SamplerDesc layerSampler()
{
    SamplerState::SamplerDesc desc;
    desc.minFilter = SamplerState::FO_LINEAR;
    desc.magFilter = SamplerState::FO_POINT;
    desc.mipFilter = SamplerState::FO_POINT;
    desc.addrUMode = desc.addrVMode = desc.addrWMode = SamplerState::AM_WRAP;
    desc.maxAnisotropy = 16;
    desc.cmpFunc = RenderState::CF_NEVER;
    desc.borderColor = ColourValue{0.0f, 0.0f, 0.0f, 1.0f};
    desc.minLOD = static_cast<uint32_t>(-1000);
    desc.maxLOD = 1000;
    desc.mipLODBias = 0.0f;
    return desc;
}

void bindLayerTexture(Material* m)
{
    m->setSamplerState(0, layerSampler());
    if (PartBatchRenderer* parts = PartBatchRenderer::Instance())
        m->setTexture(0, parts->getMaterialLayerTexture());
}

void bindSpotLike(Material* m, const char* array, const SceneLiveValues::SpotLight& light)
{
    borrow(m, element(array, 0, ".position"), SPT_VEC3, light.position);
    borrow(m, element(array, 0, ".direction"), SPT_VEC3, light.direction);
    borrow(m, element(array, 0, ".color"), SPT_VEC3, light.color);
    borrow(m, element(array, 0, ".intensity"), SPT_FLOAT, &light.intensity);
    borrow(m, element(array, 0, ".constant"), SPT_FLOAT, &light.constant);
    borrow(m, element(array, 0, ".linear"), SPT_FLOAT, &light.linear);
    borrow(m, element(array, 0, ".quadratic"), SPT_FLOAT, &light.quadratic);
    borrow(m, element(array, 0, ".cutOff"), SPT_FLOAT, &light.cutOff);
    borrow(m, element(array, 0, ".outerCutOff"), SPT_FLOAT, &light.outerCutOff);
}

const float* isCube()
{
    static const float kZero = 0.0f;
    PartBatchRenderer* parts = PartBatchRenderer::Instance();
    return parts ? parts->getIsCube() : &kZero;
}

} // namespace

void bindInstanceUniformsES3(Material* m)
{
    if (!m)
        return;
    SceneLiveValues& live = SceneManager::liveValues();
    const Root* root = Root::getSingletonPtr();
    static const float kNoShadow = 0.0f;
    const int32_t sizeLevel = root ? std::clamp(root->getRealtimeShadowTexSizeLevel(), 0, 3) : 0;
    m->beginShaderParams(35);
    borrow(m, "matViewProj", SPT_MAT4, activeViewProjection());
    borrow(m, "isCube", SPT_FLOAT, isCube());
    borrow(m, "imageSize", SPT_FLOAT, &live.imageSizes[sizeLevel]);
    borrow(m, "shadowIntensity", SPT_FLOAT,
           root ? root->getRealtimeShadowIntensityLevelAddress() : &kNoShadow);
    borrow(m, "farBounds", SPT_VEC4, live.farBounds);
    sampler(m, "texSamplerMapArray", 1);
    sampler(m, "texSampler_reflect", 2);
    sampler(m, "texSampler_reflect_mask", 3);
    borrow(m, "fogParam", SPT_VEC4, live.fogParams, 3);
    borrow(m, "lightSpaceMatrix", SPT_MAT4, live.lightSpaceMatrices, 4);
    borrow(m, "viewPos", SPT_VEC3, Camera::getActivePosition());
    borrow(m, "ambientLight.equatorColor", SPT_VEC3, live.ambientEquatorColor);
    borrow(m, "ambientLight.skyColor", SPT_VEC3, live.ambientSkyColor);
    borrow(m, "ambientLight.intensity", SPT_FLOAT, &live.ambientIntensity);
    borrow(m, "dirLight.direction", SPT_VEC3, live.dirLightDirection);
    borrow(m, "dirLight.color", SPT_VEC3, live.dirLightColor);
    borrow(m, "dirLight.intensity", SPT_FLOAT, &live.dirLightIntensity);
    for (int i = 0; i < 4; ++i) {
        const SceneLiveValues::PointLight& light = live.pointLights[i];
        borrow(m, element("pointLights", i, ".position"), SPT_VEC3, light.position);
        borrow(m, element("pointLights", i, ".color"), SPT_VEC3, light.color);
        borrow(m, element("pointLights", i, ".intensity"), SPT_FLOAT, &light.intensity);
        borrow(m, element("pointLights", i, ".constant"), SPT_FLOAT, &light.constant);
        borrow(m, element("pointLights", i, ".linear"), SPT_FLOAT, &light.linear);
        borrow(m, element("pointLights", i, ".quadratic"), SPT_FLOAT, &light.quadratic);
    }
    bindSpotLike(m, "spotLights", live.spotLight);
    bindSpotLike(m, "areaLights", live.areaLight);
    borrow(m, element("areaLights", 0, ".size"), SPT_VEC2, live.areaLight.size);
    borrow(m, element("areaLights", 0, ".viewMatrix"), SPT_MAT4, &live.areaLightView);
    borrow(m, "blinn", SPT_INT, &live.blinn);
    borrow(m, "hdr", SPT_INT, &live.hdr);
    borrow(m, "reinhard", SPT_INT, &live.reinhard);
    borrow(m, "exposure", SPT_FLOAT, &live.exposure);
    borrow(m, "gamma", SPT_FLOAT, &live.gamma);
    const float roughness = 0.9f, metalness = 0.0f;
    constant(m, "material.roughness", SPT_FLOAT, &roughness);
    constant(m, "material.metalness", SPT_FLOAT, &metalness);
    borrow(m, "useShadow", SPT_FLOAT, root ? root->getEnableRealtimeShadowAddress() : &kNoShadow);
    sampler(m, "uMaterialLayerTexture", 0);

    bindLayerTexture(m);
    SamplerState::SamplerDesc shadow = layerSampler();
    shadow.magFilter = SamplerState::FO_LINEAR;
    shadow.mipFilter = SamplerState::FO_NONE;
    shadow.addrUMode = shadow.addrVMode = SamplerState::AM_BORDER;
    shadow.borderColor = ColourValue{1.0f, 1.0f, 1.0f, 1.0f};
    m->setSamplerState(1, shadow);
    sampler(m, "texSampler_depthmap", 1);
    m->release();
}

void bindInstanceUniformsLow(Material* m)
{
    if (!m)
        return;
    SceneLiveValues& live = SceneManager::liveValues();
    m->beginShaderParams(9);
    borrow(m, "isCube", SPT_FLOAT, isCube());
    borrow(m, "matViewProj", SPT_MAT4, activeViewProjection());
    borrow(m, "fogParam", SPT_VEC4, live.fogParams, 3);
    borrow(m, "uViewPosition", SPT_VEC3, Camera::getActivePosition());
    borrow(m, "uLightDirection", SPT_VEC3, live.mainLightDir);
    borrow(m, "uLightStrength", SPT_VEC4, live.mainLightColor);
    borrow(m, "uAmbientStrength", SPT_VEC4, live.ambientColor);
    borrow(m, "uAmbientFactor", SPT_FLOAT, &live.ambientStrength);
    sampler(m, "uMaterialLayerTexture", 0);
    bindLayerTexture(m);
    m->release();
}

} // namespace ZELK
