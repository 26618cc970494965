#include "Render/RenderStage/LDRSceneColorRenderStage.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Object/Root.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Scene/QueryObject.h"
#include "Scene/SceneManager.h"
#include "UI/Viewport.h"

namespace ZELK {

void LDRSceneColorRenderStage::renderVolumetricCloud()
{
    CPUTimerScope scope("(RT)VolumetricCloud");
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Root* root = Root::getSingletonPtr();
    const bool clouds = root && root->render.enableVolumetricCloud && root->render.curQualityLevel != 0;
    if (clouds) {
        if (!mCloudTarget) {
            // Not retried: a failed creation has been reported once.
            targets->initVolumetricCloudRT();
            mCloudTarget = true;
        }
        targets->beginRenderTarget(RTI_VolumetricCloud, true, ColourValue{0, 0, 0, 0}, true, 1.0f, false, 0);
        targets->endRenderTarget(RTI_VolumetricCloud);
    } else if (mCloudTarget) {
        targets->destroyVolumetricCloudRT();
        mCloudTarget = false;
    }
}

void LDRSceneColorRenderStage::render()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!targets || !renderer)
        return;
    if (Viewport* main = renderer->getMainViewport())
        main->setDimensions(main->getLeft(), main->getTop(), renderer->getWidth(), renderer->getHeight());
    renderVolumetricCloud();

    targets->beginRenderTarget(RTI_LDRSceneColorMap, true, RenderTargetManager::sceneClearColour(), true,
                               1.0f, false, 0);
    SceneManager* scene = SceneManager::Instance();
    if (!scene)
        return;
    Root* root = Root::getSingletonPtr();
    if (root && root->render.viewportLod) {
        const ColourValue transparent{0, 0, 0, 0};
        scene->renderSceneBeforeViewportLOD();
        targets->beginRenderTarget(RTI_LDRSceneColorMap_Viewport, true, transparent, true, 1.0f, false, 0);
        scene->renderSceneInViewportLOD();
        targets->updateRenderTargetWithDepth(RTI_LDRSceneColorMap_Viewport, RTI_LDRSceneColorMap, false,
                                             false, false);
        targets->beginRenderTarget(RTI_LDRSceneColorMap_Viewport, true, transparent, true, 1.0f, false, 0);
        targets->beginRenderTarget(RTI_LDRSceneColorMap, false, transparent, false, 1.0f, false, 0);
        scene->renderSceneAfterViewportLOD();
    } else {
        scene->renderScene();
    }
    if (QueryObjectManager* helpers = QueryObjectManager::instance()) {
        CPUTimerScope cpu("(RT)QueryObject_AfterEffectDistortion");
        GPUTimerScope gpu("(RT)QueryObject_AfterEffectDistortion");
        helpers->render(QueryObject::RM_AFTER_DISTORTION);
    }
}

} // namespace ZELK
