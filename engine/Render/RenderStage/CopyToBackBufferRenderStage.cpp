#include "Render/RenderStage/CopyToBackBufferRenderStage.h"

#include "Object/Root.h"
#include "Render/RenderTarget.h"

namespace ZELK {

void CopyToBackBufferRenderStage::render()
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (!targets)
        return;
    Root* root = Root::getSingletonPtr();
    if (root && root->render.enableFilterAdditional)
        targets->updateRenderTargetWithFilter(RTI_LDRSceneColorMap, RTI_DefaultBackBuffer, false, false,
                                              false);
    else
        targets->updateRenderTarget(RTI_LDRSceneColorMap, RTI_DefaultBackBuffer, false, false, false);
}

} // namespace ZELK
