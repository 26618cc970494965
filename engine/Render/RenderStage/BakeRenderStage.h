#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// Light-map baking on request. The bake passes are not drawn yet: a requested bake switches the
// stage off again at once.
class BakeRenderStage : public SimpleRenderStage
{
public:
    BakeRenderStage() : SimpleRenderStage(1) {}
    void render() override;
};

} // namespace ZELK
