#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// Copies the frame's scene colour into the host's frame buffer.
class CopyToBackBufferRenderStage : public SimpleRenderStage
{
public:
    CopyToBackBufferRenderStage() : SimpleRenderStage(9) {}
    void render() override;
};

} // namespace ZELK
