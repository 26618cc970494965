#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// Draws the scene forward into the frame's colour target and leaves that target bound for the
// stages after it.
class LDRSceneColorRenderStage : public SimpleRenderStage
{
public:
    LDRSceneColorRenderStage() : SimpleRenderStage(2) {}
    void render() override;

private:
    void renderVolumetricCloud();

    // The volumetric-cloud target has been created by this stage.
    bool mCloudTarget = false;
};

} // namespace ZELK
