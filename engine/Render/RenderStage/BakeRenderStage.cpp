#include "Render/RenderStage/BakeRenderStage.h"

namespace ZELK {

void BakeRenderStage::render()
{
    setEnable(false);
}

} // namespace ZELK
