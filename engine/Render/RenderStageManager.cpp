#include "Render/RenderStageManager.h"

#include <cstdio>

#include "Debug/CPUTimer.h"
#include "Object/Root.h"
#include "Render/RenderStage.h"
#include "Render/RenderStage/BakeRenderStage.h"
#include "Render/RenderStage/BloomBlockRenderStage.h"
#include "Render/RenderStage/CopyToBackBufferRenderStage.h"
#include "Render/RenderStage/DeferredSceneColorRenderStage.h"
#include "Render/RenderStage/EditorRenderStage.h"
#include "Render/RenderStage/LDRSceneColorRenderStage.h"
#include "Render/RenderStage/PostProcessRenderStage.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderStage/SceneUIRenderStage.h"
#include "Render/RenderStage/UIRenderStage.h"
#include "Render/RenderTarget.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {
RenderSettings* settings()
{
    Root* root = Root::getSingletonPtr();
    return root ? &root->render : nullptr;
}

constexpr int32_t kDeferredStage = 3;
constexpr int32_t kForwardStage = 2;
} // namespace

RenderStageManager::RenderStageManager()
{
    add(new BakeRenderStage(), "BakeRenderStage", false);
    add(new LDRSceneColorRenderStage(), "LDRSceneColorRenderStage", true);
    add(new DeferredSceneColorRenderStage(), "DeferredSceneColorRenderStage", false);
    add(new SceneUIRenderStage(), "SceneUIRenderStage", true);
    add(new BloomBlockRenderStage(), "BloomBlockRenderStage", true);
    add(new PostProcessRenderStage(), "PostProcessRenderStage", true);
    add(new UIRenderStage(), "UIRenderStage", true);
    add(new EditorRenderStage(4), "EditorRenderStage", true);
    add(new CopyToBackBufferRenderStage(), "CopyToBackBufferRenderStage", true);
}

RenderStageManager::~RenderStageManager()
{
    for (RenderStage* stage : mStages)
        delete stage;
    mStages.clear();
    mBloomHelper.reset();
}

void RenderStageManager::add(RenderStage* stage, const char* name, bool enable)
{
    if (enable)
        stage->setEnable(true);
    else
        stage->setDisabledQuietly();
    stage->setName(name);
    mStages.push_back(stage);
}

bool RenderStageManager::initialize()
{
    RenderSettings* root = settings();
    const bool deferred = root && root->deferredRendering;
    if (RenderStage* stage = getRenderStageByID(kDeferredStage))
        stage->setEnable(deferred);
    if (RenderStage* stage = getRenderStageByID(kForwardStage))
        stage->setEnable(!deferred);
    for (RenderStage* stage : mStages)
        if (stage->isEnabled())
            stage->initialize();
    if (!mBloomHelper)
        mBloomHelper = std::make_unique<BloomHelper>();
    return true;
}

RenderStage* RenderStageManager::getRenderStageByID(int32_t id) const
{
    for (RenderStage* stage : mStages)
        if (stage->getId() == id)
            return stage;
    return nullptr;
}

void RenderStageManager::setDeferred(bool enable)
{
    if (RenderStage* stage = getRenderStageByID(kDeferredStage))
        stage->setEnable(enable);
    if (RenderStage* stage = getRenderStageByID(kForwardStage))
        stage->setEnable(!enable);
}

void RenderStageManager::render()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (targets)
        targets->flushDestroyedRenderTargets();
    RenderSettings* root = settings();
    if (root && root->directClientRender) {
        SceneManager* scene = SceneManager::Instance();
        if (DirectClientScene* client = scene ? scene->getDirectClientScene() : nullptr)
            client->render(client->prepareRender(Root::getSingletonPtr()));
        for (RenderStage* stage : mStages)
            if (stage->getName() == "UIRenderStage" && stage->isEnabled())
                stage->render();
        if (targets) {
            if (root->enableFilterAdditional)
                targets->updateRenderTargetWithFilter(RTI_LDRSceneColorMap, RTI_DefaultBackBuffer, false,
                                                      false, false);
            else
                targets->updateRenderTarget(RTI_LDRSceneColorMap, RTI_DefaultBackBuffer, true, true, true);
        }
        return;
    }
    const bool timing = CPUTimer::IsEnabledForFrame();
    for (size_t i = 0; i < mStages.size(); ++i) {
        RenderStage* stage = mStages[i];
        if (!stage->isEnabled())
            continue;
        if (timing) {
            char label[96];
            std::snprintf(label, sizeof label, "(RT-Stages %d)%s", int(i), stage->getName().c_str());
            CPUTimer::StartForLua(label);
        }
        stage->render();
        if (timing)
            CPUTimer::Stop();
    }
}

void RenderStageManager::bloomRender(bool)
{
    CPUTimerScope scope("bloomRender");
    RenderSettings* root = settings();
    if (!root || !root->enableBloom || !mBloomHelper)
        return;
    mBloomHelper->setBloomParam(root->bloomValues[0], root->bloomValues[1], root->bloomValues[2]);
    if (root->bloomBlurMode == BloomHelper::BLUR_DUAL_KAWASE)
        mBloomHelper->setDualKawaseBlurParam(root->dualKawaseIterations, root->dualKawaseOffset);
    else
        mBloomHelper->setGaussianBlurParam(root->gaussianDeviation, root->gaussianMultiplier,
                                           root->gaussianSamples);
    mBloomHelper->render(false);
}

} // namespace ZELK
