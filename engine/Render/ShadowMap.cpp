#include "Render/ShadowMap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Debug/GPUTimer.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/FrameBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderQueue.h"
#include "Render/RenderTarget.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Scene/CameraManager.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessManager.h"
#include "UI/Viewport.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr uint16_t kDepthFormats[] = {PF_D16_UNORM_OES, PF_D16_UNORM, PF_D24_UNORM_S8_UINT, PF_D24_UNORM,
                                      PF_D32_FLOAT};
constexpr uint32_t kDepthUsage = 12;

Root* root()
{
    return Root::getSingletonPtr();
}

int32_t glesVersion()
{
    return root() ? root()->render.glesVersion : 3;
}

float shadowSwitch()
{
    return root() ? root()->getEnableRealtimeShadow() : 0.0f;
}

uint32_t sizeLevel()
{
    const int32_t level = root() ? root()->getRealtimeShadowTexSizeLevel() : 0;
    return uint32_t(std::min(std::max(level, 0), 3));
}

void releaseMaterial(Material*& material)
{
    if (material)
        material->release();
    material = nullptr;
}

Material* newShadowMaterial(const char* name, const char* program)
{
    auto* material = new Material(name);
    material->addRef();
    material->setShaderProgram(program, false);
    return material;
}

Vector3 transformPoint(const Vector3& p, const Matrix4& m)
{
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

Vector3 normalised(const float v[3])
{
    Vector3 d(v[0], v[1], v[2]);
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length > 1e-8f ? d / length : d;
}

void restoreMainViewport()
{
    if (Renderer* renderer = Renderer::getSingletonPtr())
        renderer->setViewport(renderer->getMainViewport());
}

} // namespace

ShadowMap::ShadowMap()
{
    for (size_t i = 1; i < 4; ++i)
        cascadeViewProj[i] = Matrix4();
}

ShadowMap::~ShadowMap()
{
    if (TextureManager* textures = TextureManager::Instance()) {
        if (depthMapArray)
            textures->releaseTexture(depthMapArray);
        if (bakeDepthTexture)
            textures->releaseTexture(bakeDepthTexture);
    }
    for (Texture*& texture : depthTextures) {
        delete texture;
        texture = nullptr;
    }
    for (Material** m : {&shadowMaterial, &shadowSkinnedMaterial, &shadowSkinnedMergeMaterial,
                         &shadowMaterialES3, &shadowSkinnedMaterialES3, &shadowSkinnedMergeMaterialES3})
        releaseMaterial(*m);
    delete frameBuffer;
}

bool ShadowMap::isShadowOn(float s)
{
    return s > 0.0001f * std::max(1.0f, std::fabs(s));
}

bool ShadowMap::isCascaded()
{
    return glesVersion() >= 3 && root() && root()->getEnableRealtimeShadowType() == 3;
}

bool ShadowMap::createMaterials()
{
    if (shadowMaterial && shadowSkinnedMaterial && shadowSkinnedMergeMaterial && shadowMaterialES3 &&
        shadowSkinnedMaterialES3 && shadowSkinnedMergeMaterialES3)
        return true;
    struct Kind
    {
        Material** slot;
        const char* name;
        const char* program;
        int shape; // 0 static, 1 skinned, 2 skinned and merged
    };
    const Kind kinds[] = {
        {&shadowMaterial, "shadowMaterial", "Shadow", 0},
        {&shadowSkinnedMaterial, "shadowSkinnedMaterial", "ShadowSkinned", 1},
        {&shadowSkinnedMergeMaterial, "shadowSkinnedMergeMaterial", "ShadowSkinnedMerge", 2},
        {&shadowMaterialES3, "shadowMaterialES3", "ShadowES3", 0},
        {&shadowSkinnedMaterialES3, "shadowSkinnedMaterialES3", "ShadowSkinnedES3", 1},
        {&shadowSkinnedMergeMaterialES3, "shadowSkinnedMergeMaterialES3", "ShadowSkinnedMergeES3", 2},
    };
    for (const Kind& k : kinds) {
        releaseMaterial(*k.slot);
        Material* m = newShadowMaterial(k.name, k.program);
        m->beginShaderParams(k.shape + 1);
        if (k.shape == 2)
            m->addShaderParam("matVP", SPT_MAT4, &matVP, 1, 0);
        else
            m->addShaderParam("matWVP", SPT_MAT4, &matWVP, 1, 0);
        if (k.shape >= 1)
            m->addShaderParam("boneMatRows", SPT_VEC4, nullptr, 0, 0);
        if (k.shape == 2)
            m->addShaderParam("mergeWorldProj", SPT_MAT4, nullptr, 0, 0);
        *k.slot = m;
    }
    return true;
}

void ShadowMap::init(Camera* camera)
{
    if (!shadowQueue)
        if (SceneManager* scene = SceneManager::Instance())
            shadowQueue = scene->findRenderQueueByName("RealShadow");
    if (!isShadowOn(shadowSwitch()) || !camera)
        return;
    createMaterials();

    frustums.assign(size_t(cascadeCount), Frustum());
    for (Frustum& f : frustums) {
        f.fov = camera->getFov() + 0.2f;
        f.aspect = camera->getAspectRatio();
    }
    const float n = camera->getNearClip(), far = camera->getFarClip();
    frustums[0].nearClip = n;
    for (size_t j = 1; j < frustums.size(); ++j) {
        const float t = float(j) / float(cascadeCount);
        const float d = splitLambda * n * std::pow(far / n, t) + (1.0f - splitLambda) * (n + t * (far - n));
        frustums[j].nearClip = d;
        frustums[j - 1].farClip = d * 1.005f;
    }
    frustums.back().farClip = far;

    Renderer* renderer = Renderer::getSingletonPtr();
    if (!frameBuffer && renderer)
        frameBuffer = renderer->createFrameBuffer();

    const uint32_t level = sizeLevel();
    const bool cascaded = isCascaded();
    if (level != currentLevel || cascaded != currentCascaded) {
        if (cascaded) {
            TextureManager* textures = TextureManager::Instance();
            if (textures) {
                if (depthMapArray)
                    textures->releaseTexture(depthMapArray);
                depthMapArray = textures->create2DArray("depthMapArray", PF_D16_UNORM_OES, 0, mapSizes[level],
                                                        mapSizes[level], uint32_t(cascadeCount));
            }
        } else if (!depthTextures[level]) {
            createLevelTexture(level);
        }
        currentLevel = level;
        currentCascaded = cascaded;
    }
    releaseUnusedLevels();
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->createCamera("LightCamera", Camera::PM_ORTHOGRAPHIC, false);
}

void ShadowMap::createLevelTexture(uint32_t level)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return;
    Texture* texture = nullptr;
    for (uint16_t format : kDepthFormats) {
        Buffer empty;
        texture = renderer->createTexture2D(format, kDepthUsage, mapSizes[level], mapSizes[level], 0, empty);
        if (texture && texture->isCreated()) {
            ZELK_LOG_DEBUG("ShadowMap TryFormat: %d GLES Version: %d", int(format), glesVersion());
            depthFormat = format;
            break;
        }
        delete texture;
        texture = nullptr;
    }
    if (!texture)
        return;
    SamplerState::SamplerDesc desc;
    desc.minFilter = desc.magFilter = SamplerState::FO_POINT;
    desc.mipFilter = SamplerState::FO_NONE;
    desc.addrUMode = desc.addrVMode = SamplerState::AM_CLAMP;
    desc.addrWMode = SamplerState::AM_WRAP;
    desc.cmpFunc = RenderState::CF_NEVER;
    texture->setSamplerState(renderer->createSamplerState(desc), 1);
    ZELK_LOG_DEBUG("ShadowMap::init, level:%d handle:%d", int(level), int(texture->getHandle()));
    texture->addRef();
    depthTextures[level] = texture;
}

void ShadowMap::releaseUnusedLevels()
{
    for (uint32_t level = 0; level < 4; ++level) {
        Texture*& texture = depthTextures[level];
        if (level != currentLevel && texture && texture->getRefCount() == 1) {
            delete texture;
            texture = nullptr;
        }
    }
}

void ShadowMap::render()
{
    init(Camera::getActiveCamera());
    if (!isCascaded()) {
        produceDepthmap();
        return;
    }
    SceneManager* scene = SceneManager::Instance();
    updateCascades(Camera::getActiveCamera(), scene ? scene->getDepthMapCamera() : nullptr);
    produceCascadeDepthmap();
}

void ShadowMap::updateCascades(Camera* camera, Camera* depthMapCamera)
{
    if (!camera || frustums.empty())
        return;
    const float nearClip = camera->getNearClip(), farClip = camera->getFarClip();
    for (Frustum& f : frustums) {
        camera->setNearClip(f.nearClip);
        camera->setFarClip(f.farClip);
        camera->update();
        std::copy(camera->getFrustumCorners(), camera->getFrustumCorners() + 8, f.corners);
    }
    camera->setNearClip(nearClip);
    camera->setFarClip(farClip);
    camera->update();
    if (depthMapCamera)
        fitCascadeCameras(depthMapCamera);
    const Matrix4& p = camera->getProjectionMatrix();
    std::fill(std::begin(splitDepths), std::end(splitDepths), 0.0f);
    for (size_t i = 0; i < frustums.size() && i < 4; ++i) {
        const float f = frustums[i].farClip;
        splitDepths[i] = (0.5f * p[3][2] - 0.5f * f * p[2][2]) / f + 0.5f;
    }
}

void ShadowMap::fitCascadeCameras(Camera* depthMapCamera)
{
    CameraManager* cameras = CameraManager::Instance();
    Camera* light = cameras ? cameras->findCamera("LightCamera") : nullptr;
    if (!light)
        return;
    const Matrix4& view = depthMapCamera->getViewMatrix();
    Matrix4 inverseView = view;
    inverseView.inverse();
    for (size_t i = 0; i < frustums.size() && i < 4; ++i) {
        Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (const Vector3& corner : frustums[i].corners) {
            const Vector3 p = transformPoint(corner, view);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        light->setNearClip(hi.z * (hi.z >= 0.0f ? -10.0f : -0.1f));
        light->setFarClip(lo.z * (lo.z >= 0.0f ? -0.1f : -10.0f));
        light->setOrthographicSize((hi.y - lo.y) * 0.5f);
        light->setAspectRatio((hi.x - lo.x) / (hi.y - lo.y));
        light->setDirection(depthMapCamera->getDirection());
        light->setUp(depthMapCamera->getUp());
        light->setPosition(transformPoint({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f}, inverseView));
        light->update();
        cascadeViewProj[i] = light->getViewProjectionMatrix();
    }
}

void ShadowMap::updateDepthMapCamera()
{
    SceneManager* scene = SceneManager::Instance();
    Camera* camera = scene ? scene->getDepthMapCamera() : nullptr;
    if (!camera || !root())
        return;
    SceneLiveValues& live = SceneManager::liveValues();
    const bool newLighting = glesVersion() >= 3 && root()->render.enableNewLighting;
    const Vector3 direction = normalised(newLighting ? live.dirLightDirection : live.mainLightDir);
    const float d =
        float(root()->getRealtimeShadowCamHighestLevel() - root()->getRealtimeShadowCamLowestLevel());
    camera->setPosition(mainPlayerPos + direction * d * 0.5f);
    camera->setTarget(mainPlayerPos);
    camera->setFarClip(d);
    camera->update();
}

void ShadowMap::applyDepthStates(Renderer* renderer)
{
    if (root() && root()->getRealtimeShadowCullFront()) {
        RasterizerDesc desc;
        desc.cullMode = RasterizerDesc::CULL_FRONT;
        RasterizerState* state = renderer->createRasterizerState(desc);
        renderer->setRasterizerState(state);
        delete state;
    }
    DepthStencilState* state = renderer->createDepthStencilState(DepthStencilDesc());
    renderer->setDepthStencilState(state);
    delete state;
}

Material* ShadowMap::shadowMaterialFor(Material* source, bool& skinned, bool& merged)
{
    const bool es3 = glesVersion() >= 3;
    skinned = source->hasShaderParam("boneMatRows");
    merged = skinned && source->hasShaderParam("merge_worldProj");
    if (merged)
        return es3 ? shadowSkinnedMergeMaterialES3 : shadowSkinnedMergeMaterial;
    if (skinned)
        return es3 ? shadowSkinnedMaterialES3 : shadowSkinnedMaterial;
    return es3 ? shadowMaterialES3 : shadowMaterial;
}

void ShadowMap::drawEntry(Renderable* entry, const Matrix4& lightViewProj)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    Material* source = entry->getMaterial();
    if (!renderer || !source || !entry->renderInput)
        return;
    source->addRef();
    bool skinned = false, merged = false;
    Material* shadow = shadowMaterialFor(source, skinned, merged);
    if (shadow) {
        if (merged) {
            const ShaderProgram::ShaderParam& p = source->getShaderParam("merge_worldProj");
            shadow->modifyShaderParam("mergeWorldProj", SPT_MAT4, p.value, p.count, 0);
            matVP = lightViewProj;
        } else {
            const auto* world = static_cast<const Matrix4*>(source->findShaderParamValue("matWorld"));
            matWVP = world ? *world * lightViewProj : lightViewProj;
        }
        if (skinned) {
            const ShaderProgram::ShaderParam& p = source->getShaderParam("boneMatRows");
            shadow->modifyShaderParam("boneMatRows", SPT_VEC4, p.value, p.count, 0);
        }
        if (shadow->active())
            renderer->render(entry->renderInput, true, false);
    }
    source->release();
}

void ShadowMap::finishPass(bool clearDepth)
{
    frameBuffer->unbind();
    restoreMainViewport();
    if (RenderTargetManager* targets = RenderTargetManager::Instance())
        targets->beginRenderTarget(targets->getCurrentTargetID(), true, ColourValue{0, 0, 0, 1}, clearDepth,
                                   1.0f, false, 0);
}

void ShadowMap::produceDepthmap()
{
    if (shadowSwitch() <= 0.0f || !frameBuffer || currentLevel > 3) {
        if (shadowQueue)
            shadowQueue->clearRenderables();
        return;
    }
    GPUTimerScope timer("(rs)produceDepthmap");
    Renderer* renderer = Renderer::getSingletonPtr();
    SceneManager* scene = SceneManager::Instance();
    Camera* camera = scene ? scene->getDepthMapCamera() : nullptr;
    const uint32_t level = currentLevel;
    const uint32_t mask = root() ? root()->getRealtimeShadowOpenMask() : 3;
    frameBuffer->bind();
    frameBuffer->setAttachmentPoint(depthFormat == PF_D24_UNORM_S8_UINT ? FrameBuffer::FBA_DEPTH_STENCIL
                                                                        : FrameBuffer::FBA_DEPTH);
    frameBuffer->attachTexture(depthTextures[level]);
    const float white[4] = {1, 1, 1, 0};
    frameBuffer->clear(FrameBuffer::FBC_COLOUR | FrameBuffer::FBC_DEPTH | FrameBuffer::FBC_STENCIL, white,
                       1.0f, 0);
    renderer->setViewportRect(0, 0, int32_t(mapSizes[level]), int32_t(mapSizes[level]));
    const Matrix4 lightViewProj = camera ? camera->getViewProjectionMatrix() : Matrix4();
    SceneLiveValues& live = SceneManager::liveValues();
    live.lightSpaceMatrices[0] = lightViewProj;
    live.shadowMapSizes[level] = float(mapSizes[level]);

    if (mask & 1)
        if (TessManager* tess = TessManager::Instance())
            tess->renderDepthMap(&lightViewProj);
    if (mask & 2) {
        applyDepthStates(renderer);
        for (auto& callback : depthCallbacks)
            callback.second(camera);
        if (shadowQueue) {
            for (Renderable* entry : shadowQueue->getRenderables())
                if (entry->renderInput)
                    drawEntry(entry, lightViewProj);
            shadowQueue->clearRenderables();
        }
    }
    finishPass(false);
}

void ShadowMap::produceCascadeDepthmap()
{
    if (shadowSwitch() <= 0.0f || !frameBuffer || !depthMapArray || currentLevel > 3) {
        if (shadowQueue)
            shadowQueue->clearRenderables();
        return;
    }
    GPUTimerScope timer("(rs)produceDepthmap");
    Renderer* renderer = Renderer::getSingletonPtr();
    const uint32_t size = mapSizes[currentLevel];
    frameBuffer->bind();
    frameBuffer->setAttachmentPoint(FrameBuffer::FBA_DEPTH);
    frameBuffer->attachTextureLayer(depthMapArray, 0);
    const float clearColour[4] = {0, 0, 0, 0};
    frameBuffer->clear(FrameBuffer::FBC_COLOUR | FrameBuffer::FBC_DEPTH | FrameBuffer::FBC_STENCIL,
                       clearColour, 1.0f, 0);
    renderer->setViewportRect(0, 0, int32_t(size), int32_t(size));
    SceneLiveValues& live = SceneManager::liveValues();
    live.shadowMapSizes[currentLevel] = float(size);
    applyDepthStates(renderer);
    for (uint32_t h = 0; h < cascadeCount && h < 4; ++h) {
        frameBuffer->attachTextureLayer(depthMapArray, h);
        live.lightSpaceMatrices[h] = cascadeViewProj[h];
        frameBuffer->clear(FrameBuffer::FBC_DEPTH, clearColour, 1.0f, 0);
        if (!shadowQueue)
            continue;
        // Each layer is drawn from its own fitted light camera, the matrix its shading reads.
        for (Renderable* entry : shadowQueue->getRenderables())
            if (entry->getMaterial() && entry->getMaterial()->hasShaderParam("matWorld"))
                drawEntry(entry, cascadeViewProj[h]);
    }
    if (shadowQueue)
        shadowQueue->clearRenderables();
    finishPass(true);
}

void ShadowMap::renderBakeShadow()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    SceneManager* scene = SceneManager::Instance();
    Camera* camera = scene ? scene->getDepthMapCamera() : nullptr;
    if (!renderer || !camera || !root())
        return;
    static bool created = false;
    if (!created) {
        created = true;
        createMaterials();
        if (!frameBuffer)
            frameBuffer = renderer->createFrameBuffer();
        Buffer empty;
        Texture* texture =
            renderer->createTexture2D(PF_D32_FLOAT, kDepthUsage, kBakeMapSize, kBakeMapSize, 0, empty);
        if (bakeDepthTexture)
            if (TextureManager* textures = TextureManager::Instance())
                textures->releaseTexture(bakeDepthTexture);
        bakeDepthTexture = texture;
        if (texture)
            texture->addRef();
    }
    if (!frameBuffer)
        return;
    frameBuffer->bind();
    frameBuffer->setAttachmentPoint(FrameBuffer::FBA_DEPTH);
    frameBuffer->attachTexture(bakeDepthTexture);
    const float white[4] = {1, 1, 1, 0};
    frameBuffer->clear(FrameBuffer::FBC_COLOUR | FrameBuffer::FBC_DEPTH | FrameBuffer::FBC_STENCIL, white,
                       1.0f, 0);

    // The bake looks straight down over the whole scene; the settings it changes are put back.
    SceneLiveValues& live = SceneManager::liveValues();
    const float orthoSize = camera->getOrthographicSize();
    const int32_t highest = root()->getRealtimeShadowCamHighestLevel();
    const int32_t lowest = root()->getRealtimeShadowCamLowestLevel();
    float lightDirection[3];
    std::copy(live.dirLightDirection, live.dirLightDirection + 3, lightDirection);
    const Box bounds = mBakeBounds ? mBakeBounds() : Box();
    const Vector3 extent = bounds.isNull() ? Vector3() : bounds.getMaximum() - bounds.getMinimum();
    const float sb = 0.375f * std::sqrt(extent.x * extent.x + extent.y * extent.y + extent.z * extent.z);
    camera->setOrthographicSize(sb);
    root()->setRealtimeShadowCamHighestLevel(int32_t(sb));
    root()->setRealtimeShadowCamLowestLevel(int32_t(-sb));
    live.dirLightDirection[0] = 0.0f;
    live.dirLightDirection[1] = 1.0f;
    live.dirLightDirection[2] = 0.0f;
    updateDepthMapCamera();
    bakeViewProj = camera->getViewProjectionMatrix();
    renderer->setViewportRect(0, 0, int32_t(kBakeMapSize), int32_t(kBakeMapSize));

    if (RenderQueue* queue = scene->findRenderQueueByName("Bake")) {
        Material* shadow = glesVersion() > 2 ? shadowMaterialES3 : shadowMaterial;
        for (Renderable* entry : queue->getRenderables()) {
            Material* source = entry->getMaterial();
            if (!source || !source->hasShaderParam("matWorld") || !entry->renderInput)
                continue;
            if (source->hasShaderParam("boneMatRows")) {
                static bool reported = false;
                if (!reported)
                    ZELK_LOG_ERROR("Dynamic objects should not bake");
                reported = true;
                continue;
            }
            matWVP = *static_cast<const Matrix4*>(source->findShaderParamValue("matWorld")) * bakeViewProj;
            if (shadow && shadow->active())
                renderer->render(entry->renderInput, true, false);
        }
    }
    frameBuffer->unbind();
    restoreMainViewport();
    camera->setOrthographicSize(orthoSize);
    root()->setRealtimeShadowCamHighestLevel(highest);
    root()->setRealtimeShadowCamLowestLevel(lowest);
    std::copy(lightDirection, lightDirection + 3, live.dirLightDirection);
    updateDepthMapCamera();
}

Texture* ShadowMap::getDepthTexture() const
{
    TextureManager* textures = TextureManager::Instance();
    if (!isShadowOn(shadowSwitch()))
        return textures ? textures->getDefaultWhite() : nullptr;
    if (isCascaded())
        return depthMapArray;
    return depthTextures[sizeLevel()];
}

Texture* ShadowMap::getBakeShadowTexture() const
{
    Texture* texture = bakeDepthTexture;
    if (!texture)
        if (TextureManager* textures = TextureManager::Instance())
            texture = textures->getDefaultWhite();
    if (texture)
        texture->addRef();
    return texture;
}

void ShadowMap::addDepthCallback(const std::string& name, DepthCallback callback)
{
    depthCallbacks[name] = std::move(callback);
}

void ShadowMap::removeDepthCallback(const std::string& name)
{
    depthCallbacks.erase(name);
}

} // namespace ZELK
