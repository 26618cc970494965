#pragma once

#include "Render/RenderStage.h"

namespace ZELK {

// GUI windows placed in the 3D scene, drawn into the target the scene-colour stage left bound. The
// engine GUI system draws here once it exists.
class SceneUIRenderStage : public SimpleRenderStage
{
public:
    SceneUIRenderStage() : SimpleRenderStage(6) {}
    void render() override;
};

} // namespace ZELK
