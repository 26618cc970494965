#pragma once

#include <memory>

#include "Render/RenderStage.h"

namespace ZELK {

class Material;
class ScreenQuad;

// On request, for one frame: the bloom of the scene colour's blocks, composed back into the scene
// colour.
class BloomBlockRenderStage : public RenderStage
{
public:
    BloomBlockRenderStage();
    ~BloomBlockRenderStage() override;

    void render() override;
    bool initialize() override;
    void destroy() override;

    // Draws the block bloom in the next frame.
    void request() { mRequested = true; }

private:
    bool mRequested = false;
    bool mTarget = false;
    Material* mMaterial = nullptr;
    std::unique_ptr<ScreenQuad> mQuad;
};

} // namespace ZELK
