#pragma once

#include <cstdint>
#include <memory>

#include "Render/RenderStage.h"

namespace ZELK {

class Viewport;

// The editor overlay (the "Editor" queue) in a small square viewport at the main viewport's corner:
// a side of the shorter main-viewport side divided by the divisor.
class EditorRenderStage : public RenderStage
{
public:
    explicit EditorRenderStage(uint32_t divisor);
    ~EditorRenderStage() override;

    void render() override;
    bool initialize() override;
    void destroy() override;

    const Viewport* getViewport() const { return mViewport.get(); }

private:
    std::unique_ptr<Viewport> mViewport;
    uint32_t mDivisor;
};

} // namespace ZELK
