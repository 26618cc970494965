#include "Render/RenderStage/UIRenderStage.h"

#include "Debug/CPUTimer.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderQueue.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/Texture.h"
#include "Scene/SceneManager.h"
#include "UI/Viewport.h"

namespace ZELK {

UIRenderStage::UIRenderStage() : RenderStage(6) {}

UIRenderStage::~UIRenderStage()
{
    destroy();
}

bool UIRenderStage::initialize()
{
    if (mInitialised)
        return true;
    mMaterial = createScreenPassMaterial("MaterialBlendUI", "Blend_UI", SamplerState::FO_POINT);
    // The second unit samples like the first, but smoothly.
    SamplerState::SamplerDesc sampler = mMaterial->getSamplerState(0)->getDesc();
    sampler.minFilter = sampler.magFilter = SamplerState::FO_LINEAR;
    mMaterial->setSamplerState(1, sampler);
    mQuad = std::make_unique<ScreenQuad>();
    mQuad->build(mMaterial->getProgram(), nullptr);
    static const int32_t kUnits[] = {0, 1};
    mMaterial->beginShaderParams(2);
    mMaterial->addShaderParam("texSampler0", SPT_SAMPLER, &kUnits[0], 1, 0);
    mMaterial->addShaderParam("texSampler1", SPT_SAMPLER, &kUnits[1], 1, 0);
    mInitialised = true;
    return true;
}

void UIRenderStage::renderMainUI(RenderQueue* queue)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    const RenderTarget* half = targets->getRenderTargetByID(RTI_LDRSceneColorMap_Half);
    const RenderTarget* mainUI = targets->getRenderTargetByID(RTI_MainUI);
    Viewport* viewport = renderer->getMainViewport();
    if (!half || !mainUI || !viewport)
        return;
    {
        CPUTimerScope scope("(RT)UIRenderStage1");
        targets->beginRenderTarget(RTI_MainUI, true, ColourValue{0, 0, 0, 0}, true, 1.0f, false, 0);
        viewport->setDimensions(viewport->getLeft(), viewport->getTop(), mainUI->getWidth(),
                                mainUI->getHeight());
        renderer->setViewport(viewport);
        queue->renderQueue(false);
        queue->clearRenderables();
        targets->endRenderTarget(RTI_MainUI);
        viewport->setDimensions(viewport->getLeft(), viewport->getTop(), half->getWidth(), half->getHeight());
        renderer->setViewport(viewport);
    }
    CPUTimerScope scope("(RT)UIRenderStage blend");
    targets->updateRenderTarget(RTI_LDRSceneColorMap, RTI_LDRSceneColorMap_Half, false, false, false);
    targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue(), false, 1.0f, false, 0);
    mMaterial->clearTexture(0);
    mMaterial->clearTexture(1);
    mMaterial->setTexture(0, half->getColourTexture(0));
    mMaterial->setTexture(1, mainUI->getColourTexture(0));
    mQuad->draw(mMaterial);
    targets->endRenderTarget(RTI_LDRSceneColorMap);
}

void UIRenderStage::render()
{
    SceneManager* scene = SceneManager::Instance();
    RenderQueue* queue = scene ? scene->findRenderQueueByName("UI") : nullptr;
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!queue || !targets || !Renderer::getSingletonPtr())
        return;
    Root* root = Root::getSingletonPtr();
    if (root && root->render.enableMainUI && mMaterial) {
        renderMainUI(queue);
    } else {
        CPUTimerScope scope("(RT)UIRenderStage");
        targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue(), true, 1.0f, false, 0);
        queue->renderQueue(false);
        queue->clearRenderables();
        targets->endRenderTarget(RTI_LDRSceneColorMap);
    }
    if (RenderStageManager* stages = RenderStageManager::Instance())
        stages->bloomRender(true);
}

void UIRenderStage::destroy()
{
    if (!mInitialised)
        return;
    if (mMaterial)
        mMaterial->release();
    mMaterial = nullptr;
    mQuad.reset();
    mInitialised = false;
}

} // namespace ZELK
