#pragma once

#include <memory>

#include "Render/RenderStage.h"

namespace ZELK {

class Material;
class ScreenQuad;

// The 2D user interface (the "UI" queue) over the scene colour, then the bloom. With the main-UI
// switch on the UI is drawn at 1280 x 720 and blended over a half-size copy of the scene colour.
class UIRenderStage : public RenderStage
{
public:
    UIRenderStage();
    ~UIRenderStage() override;

    void render() override;
    bool initialize() override;
    void destroy() override;

private:
    void renderMainUI(class RenderQueue* queue);

    std::unique_ptr<ScreenQuad> mQuad;
    Material* mMaterial = nullptr;
};

} // namespace ZELK
