#include "Render/RenderStage/EditorRenderStage.h"

#include <algorithm>

#include "Debug/CPUTimer.h"
#include "Render/RenderQueue.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Scene/SceneManager.h"
#include "UI/Viewport.h"

namespace ZELK {

EditorRenderStage::EditorRenderStage(uint32_t divisor) : RenderStage(7), mDivisor(divisor ? divisor : 1) {}

EditorRenderStage::~EditorRenderStage()
{
    destroy();
}

bool EditorRenderStage::initialize()
{
    if (mInitialised)
        return true;
    mViewport = std::make_unique<Viewport>(0, 0, 0, 0);
    mInitialised = true;
    return true;
}

void EditorRenderStage::render()
{
    SceneManager* scene = SceneManager::Instance();
    RenderQueue* queue = scene ? scene->findRenderQueueByName("Editor") : nullptr;
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    Viewport* main = renderer ? renderer->getMainViewport() : nullptr;
    if (!queue || !targets || !main || !mViewport)
        return;
    CPUTimerScope scope("(RT)EditorRenderStage");
    targets->beginRenderTarget(RTI_LDRSceneColorMap, false, ColourValue(), true, 1.0f, false, 0);
    const uint32_t side = std::min(main->getWidth(), main->getHeight()) / mDivisor;
    mViewport->setDimensions(main->getLeft(), main->getTop(), side, side);
    renderer->setViewport(mViewport.get());
    queue->renderQueue(false);
    queue->clearRenderables();
    targets->endRenderTarget(RTI_LDRSceneColorMap);
    renderer->setViewport(main);
}

void EditorRenderStage::destroy()
{
    mInitialised = false;
}

} // namespace ZELK
