#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// The post-processing chain over the scene colour. No effect of the chain is drawn yet.
class PostProcessRenderStage : public SimpleRenderStage
{
public:
    PostProcessRenderStage() : SimpleRenderStage(5) {}
    void render() override;
};

} // namespace ZELK
