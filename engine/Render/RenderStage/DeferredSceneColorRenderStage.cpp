#include "Render/RenderStage/DeferredSceneColorRenderStage.h"

#include "Render/RenderTarget.h"

namespace ZELK {

void DeferredSceneColorRenderStage::render() {}

bool DeferredSceneColorRenderStage::initialize()
{
    if (mInitialised)
        return true;
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!targets || !targets->initDeferredRenderRT())
        return false;
    mInitialised = true;
    return true;
}

void DeferredSceneColorRenderStage::destroy()
{
    if (!mInitialised)
        return;
    if (RenderTargetManager* targets = RenderTargetManager::Instance())
        targets->destroyDeferredRenderRT();
    mInitialised = false;
}

} // namespace ZELK
