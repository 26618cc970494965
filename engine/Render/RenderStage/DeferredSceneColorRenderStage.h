#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// The scene colour through a G-buffer, instead of the forward stage while deferred rendering is
// on. It creates its two-colour G-buffer; the geometry and lighting passes are not drawn yet.
class DeferredSceneColorRenderStage : public RenderStage
{
public:
    DeferredSceneColorRenderStage() : RenderStage(3) {}
    ~DeferredSceneColorRenderStage() override { destroy(); }
    void render() override;
    bool initialize() override;
    void destroy() override;
};

} // namespace ZELK
