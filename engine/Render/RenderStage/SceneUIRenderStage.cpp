#include "Render/RenderStage/SceneUIRenderStage.h"

namespace ZELK {

void SceneUIRenderStage::render() {}

} // namespace ZELK
