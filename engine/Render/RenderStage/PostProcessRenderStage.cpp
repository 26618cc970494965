#include "Render/RenderStage/PostProcessRenderStage.h"

#include "Debug/CPUTimer.h"
#include "Image/Image.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"
#include "Util/WorkerThread.h"

namespace ZELK {

namespace {

const int32_t kUnits[2] = {0, 1};

Texture* sceneColour()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    const RenderTarget* t = targets ? targets->getRenderTargetByID(RTI_LDRSceneColorMap) : nullptr;
    return t ? t->getColourTexture(0) : nullptr;
}

} // namespace

PostProcessRenderStage::~PostProcessRenderStage()
{
    destroy();
}

bool PostProcessRenderStage::initialize()
{
    if (mInitialised)
        return true;
    mVignette = createScreenPassMaterial("MaterialVignetteComposition", "Vignette", SamplerState::FO_LINEAR);
    SamplerState::SamplerDesc sampler = mVignette->getSamplerState(0)->getDesc();
    mVignette->setSamplerState(1, sampler);
    mVignette->addShaderParam("Mask", SPT_SAMPLER, &kUnits[0], 1, 0);
    mVignette->addShaderParam("ScnSamp", SPT_SAMPLER, &kUnits[1], 1, 0);
    mVignette->addShaderParam("Strength", SPT_FLOAT, &mVignetteStrength, 1, 0);
    mVignetteQuad = std::make_unique<ScreenQuad>();
    mVignetteQuad->build(mVignette->getProgram(), mVignette);
    mInitialised = true;
    return true;
}

void PostProcessRenderStage::destroy()
{
    if (!mInitialised)
        return;
    mVignetteQuad.reset();
    mVignette->release();
    mVignette = nullptr;
    mInitialised = false;
}

void PostProcessRenderStage::renderSinglePass(Material* material, ScreenQuad& quad)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!targets->beginRenderTarget(RTI_LDRSceneColorMap_Half, false, ColourValue{0, 0, 0, 0}, false, 1.0f,
                                    false, 0))
        return;
    if (material->active())
        quad.render();
    targets->endRenderTarget(RTI_LDRSceneColorMap_Half);
    targets->updateRenderTarget(RTI_LDRSceneColorMap_Half, RTI_LDRSceneColorMap, false, false, false);
}

void PostProcessRenderStage::renderVignette(float strength)
{
    CPUTimerScope scope("VignetteStage");
    Texture* scene = sceneColour();
    TextureManager* textures = TextureManager::Instance();
    Texture* mask = textures ? textures->getDefaultWhite() : nullptr;
    if (!scene || !mask)
        return;
    mVignetteStrength = strength;
    // The mask is white: the falloff itself is the program's.
    mVignette->setTexture(0, mask);
    mVignette->setTexture(1, scene);
    renderSinglePass(mVignette, *mVignetteQuad);
    mVignette->clearTexture(1);
}

void PostProcessRenderStage::saveScreenShots()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    RenderTarget* target = targets->getRenderTargetByID(RTI_LDRSceneColorMap);
    Image* image = target ? target->readPixels() : nullptr;
    auto requests =
        std::make_shared<std::vector<ScreenShotInfo>>(Root::getSingletonPtr()->takeScreenShotInfos());
    if (!image)
        return;
    // The job owns the capture and the requests; it touches nothing else of the engine.
    getDefaultWorkerThread()->post([image, requests] {
        for (const ScreenShotInfo& shot : *requests) {
            const std::string path(shot.fileName.c_str());
            const bool fullSize = shot.a == 0 || (uint32_t(shot.a) == image->getWidth() &&
                                                  uint32_t(shot.b) == image->getHeight());
            if (!fullSize) {
                ZELK_LOG_WARNING("ScreenShot to file '%s' [%d x %d] skipped: only the captured size %u x %u "
                                 "is written",
                                 path.c_str(), shot.a, shot.b, image->getWidth(), image->getHeight());
                continue;
            }
            if (image->saveToFile(path, Image::getImageFormatByExt(path), 0))
                ZELK_LOG_DEBUG("ScreenShot to file '%s' [%d x %d] success", path.c_str(), shot.a, shot.b);
        }
        image->release();
    });
}

void PostProcessRenderStage::render()
{
    CPUTimerScope scope("ZELK::PostProcessRenderStage::render");
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Root* root = Root::getSingletonPtr();
    const RenderTarget* scene = targets ? targets->getRenderTargetByID(RTI_LDRSceneColorMap) : nullptr;
    if (!scene || !root)
        return;
    mScreenSize[0] = float(scene->getWidth());
    mScreenSize[1] = float(scene->getHeight());
    if (RenderStageManager* stages = RenderStageManager::Instance())
        stages->bloomRender(false);
    if (mInitialised && root->getStrength() > 0.0f)
        renderVignette(root->getStrength());
    if (root->getScreenShotInfoSize() > 0)
        saveScreenShots();
    if (SceneManager* sceneManager = SceneManager::Instance())
        if (RenderQueue* bloom = sceneManager->findRenderQueueByName("Bloom"))
            bloom->clearRenderables();
}

} // namespace ZELK
