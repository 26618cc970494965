#pragma once

#include <memory>

#include "Render/RenderStage.h"
#include "Render/ScreenQuad.h"

namespace ZELK {

class Material;

// The post-processing chain over the scene colour, in place: the bloom pass, the vignette and the
// screenshots the scripts asked for. Each single-pass effect draws into the half-size scratch
// target, which is copied back into the scene colour.
class PostProcessRenderStage : public RenderStage
{
public:
    PostProcessRenderStage() : RenderStage(5) {}
    ~PostProcessRenderStage() override;

    void render() override;
    bool initialize() override;
    void destroy() override;

    const float* getScreenSize() const { return mScreenSize; }

private:
    // Draws one full-screen effect into the scratch target and copies it back.
    void renderSinglePass(Material* material, ScreenQuad& quad);
    void renderVignette(float strength);
    void saveScreenShots();

    float mScreenSize[2] = {0, 0};
    float mVignetteStrength = 0.0f;
    Material* mVignette = nullptr;
    std::unique_ptr<ScreenQuad> mVignetteQuad;
};

} // namespace ZELK
