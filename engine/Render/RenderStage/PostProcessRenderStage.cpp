#include "Render/RenderStage/PostProcessRenderStage.h"

namespace ZELK {

void PostProcessRenderStage::render() {}

} // namespace ZELK
