#include "Render/RenderStage/RenderStageHelpers.h"

#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"

#include <string>

namespace ZELK {

Material* createScreenPassMaterial(const char* name, const char* program, SamplerState::FilterOption filter)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    Material* material = new Material(std::string(name));
    material->addRef();
    material->setProgram(programs ? programs->getShaderProgram(program) : nullptr);
    material->updateSortKey();
    DepthStencilDesc depth = material->getDepthState()->getDesc();
    depth.depthEnable = false;
    depth.writeDepth = false;
    material->setDepthState(depth);
    SamplerState::SamplerDesc sampler = material->getSamplerState(0)->getDesc();
    sampler.minFilter = sampler.magFilter = filter;
    sampler.mipFilter = SamplerState::FO_NONE;
    sampler.addrUMode = sampler.addrVMode = SamplerState::AM_CLAMP;
    material->setSamplerState(0, sampler);
    return material;
}

namespace {

const int32_t kUnits[2] = {0, 1};

const RenderSettings* renderSettings()
{
    Root* root = Root::getSingletonPtr();
    return root ? &root->render : nullptr;
}

Texture* colourOf(uint32_t target)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    const RenderTarget* t = targets ? targets->getRenderTargetByID(target) : nullptr;
    return t ? t->getColourTexture(0) : nullptr;
}

void linearUnit(Material* material, uint32_t unit)
{
    SamplerState::SamplerDesc sampler = material->getSamplerState(unit)->getDesc();
    sampler.minFilter = sampler.magFilter = SamplerState::FO_LINEAR;
    sampler.mipFilter = SamplerState::FO_NONE;
    sampler.addrUMode = sampler.addrVMode = SamplerState::AM_CLAMP;
    material->setSamplerState(unit, sampler);
}

} // namespace

BloomHelper::BloomHelper()
{
    const RenderSettings* s = renderSettings();
    mDeferredBrightPass = s && s->deferredRendering;
    mBrightPass = createScreenPassMaterial("MaterialBrightPass",
                                           mDeferredBrightPass ? "PPBrightPassES3" : "PPBrightPass",
                                           SamplerState::FO_LINEAR);
    mBrightPass->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
    if (mDeferredBrightPass)
        mBrightPass->addShaderParam("bloomFlagTexture", SPT_SAMPLER, &kUnits[1], 1, 0);
    mBrightPass->addShaderParam("bloomParam", SPT_VEC3, mBloom, 1, 0);
    mComposition =
        createScreenPassMaterial("MaterialBloomComposition", "PPLDRComposition", SamplerState::FO_LINEAR);
    linearUnit(mComposition, 1);
    mComposition->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
    mComposition->addShaderParam("texSampler2", SPT_SAMPLER, &kUnits[1], 1, 0);
    mComposition->addShaderParam("bloomParam", SPT_VEC3, mBloom, 1, 0);
    mComposition->addShaderParam("isAttenuation", SPT_FLOAT, &mAttenuation, 1, 0);
    mBrightQuad = std::make_unique<ScreenQuad>();
    mBrightQuad->build(mBrightPass->getProgram(), mBrightPass);
    mCompositionQuad = std::make_unique<ScreenQuad>();
    mCompositionQuad->build(mComposition->getProgram(), mComposition);
    mGaussianBlur = std::make_unique<GaussianBlurringHelper>();
    mDualKawaseBlur = std::make_unique<DualKawaseBlurringHelper>();
}

BloomHelper::~BloomHelper()
{
    mBrightQuad.reset();
    mCompositionQuad.reset();
    mBrightPass->release();
    mComposition->release();
    if (mTargets)
        if (RenderTargetManager* targets = RenderTargetManager::Instance())
            targets->destroyBloomRT();
}

bool BloomHelper::ensureTargets()
{
    // A failure is tried again at the next use.
    if (!mTargets)
        if (RenderTargetManager* targets = RenderTargetManager::Instance())
            mTargets = targets->initBloomRT();
    return mTargets;
}

uint32_t BloomHelper::blurBrightPass(uint32_t source)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    Texture* texture = colourOf(source);
    if (!ensureTargets() || !renderer || !texture ||
        !targets->beginRenderTarget(RTI_BrightPassMap, false, ColourValue{0, 0, 0, 0}, false, 1.0f, false, 0))
        return source;
    texture->setSamplerState(mBrightPass->getSamplerState(0), 0);
    if (mBrightPass->active()) {
        renderer->setTexture(0, texture);
        if (mDeferredBrightPass) {
            const RenderSettings* s = renderSettings();
            TextureManager* textures = TextureManager::Instance();
            Texture* flags = source == RTI_LDRSceneColorMap && s && s->enableFullscreenBloom && textures
                                 ? textures->getDefaultWhite()
                                 : colourOf(RTI_GBuffer);
            renderer->setTexture(1, flags);
        }
        mBrightQuad->render();
    }
    targets->endRenderTarget(RTI_BrightPassMap);
    switch (mBlurMode) {
    case BLUR_GAUSSIAN: {
        GaussianFilterParams params = mGaussian;
        params.mean = 0.0f;
        mGaussianBlur->render(RTI_BrightPassMap, RTI_BrightPassMap_VBlur, RTI_BrightPassMap_HBlur, params);
        return RTI_BrightPassMap_HBlur;
    }
    case BLUR_DUAL_KAWASE:
        mDualKawaseBlur->render(RTI_BrightPassMap, RTI_BrightPassMap_DownBlur, RTI_BrightPassMap_UpBlur,
                                mDualKawase[0], mDualKawase[1]);
        return RTI_BrightPassMap_UpBlur;
    default:
        return RTI_BrightPassMap;
    }
}

void BloomHelper::compose(uint32_t scene, uint32_t blurred)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    Texture* sceneColour = colourOf(scene);
    Texture* bloom = colourOf(blurred);
    if (!renderer || !sceneColour || !bloom)
        return;
    mComposition->clearTexture(0);
    mComposition->clearTexture(1);
    sceneColour->setSamplerState(mComposition->getSamplerState(0), 0);
    bloom->setSamplerState(mComposition->getSamplerState(1), 1);
    if (!mComposition->active())
        return;
    renderer->setTexture(0, sceneColour);
    renderer->setTexture(1, bloom);
    mCompositionQuad->render();
}

void BloomHelper::render(bool force)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!ensureTargets())
        return;
    uint32_t source = RTI_LDRSceneColorMap;
    const RenderSettings* s = renderSettings();
    SceneManager* scene = SceneManager::Instance();
    RenderQueue* bloomQueue = scene ? scene->findRenderQueueByName("Bloom") : nullptr;
    if (force || !s || (!s->enableFullscreenBloom && !s->deferredRendering)) {
        // Only what the "Bloom" queue holds glows.
        if (targets->beginRenderTarget(RTI_BrightPassMap_Extract, true, ColourValue{0, 0, 0, 0}, false, 1.0f,
                                       false, 0)) {
            if (bloomQueue)
                bloomQueue->renderQueue(false);
            targets->endRenderTarget(RTI_BrightPassMap_Extract);
        }
        source = RTI_BrightPassMap_Extract;
    }
    const uint32_t blurred = blurBrightPass(source);
    if (targets->beginRenderTarget(RTI_LDRSceneColorMap_Half, false, ColourValue{0, 0, 0, 0}, false, 1.0f,
                                   false, 0)) {
        compose(RTI_LDRSceneColorMap, blurred);
        targets->endRenderTarget(RTI_LDRSceneColorMap_Half);
        targets->updateRenderTarget(RTI_LDRSceneColorMap_Half, RTI_LDRSceneColorMap, false, false, false);
    }
    if (bloomQueue)
        bloomQueue->clearRenderables();
}

void BloomHelper::renderToTarget(uint32_t source, uint32_t scene, uint32_t destination)
{
    const uint32_t blurred = blurBrightPass(source);
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (targets &&
        targets->beginRenderTarget(destination, false, ColourValue{0, 0, 0, 0}, false, 1.0f, false, 0))
        compose(scene, blurred);
}

} // namespace ZELK
