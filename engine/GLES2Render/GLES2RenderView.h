#pragma once

#include "Render/RenderView.h"

namespace ZELK {

// A colour renderbuffer.
class GLES2RenderTargetView : public RenderTargetView
{
public:
    // Raises the engine's fatal error when no renderbuffer can be made.
    GLES2RenderTargetView(uint16_t format, uint32_t width, uint32_t height);
    ~GLES2RenderTargetView() override;

    // Attaches as colour attachment 0 of the bound frame buffer, whatever the index.
    void onAttached(int32_t index) override;
    void onDetached() override;

private:
    uint32_t mRenderbuffer = 0;
};

// A depth-stencil renderbuffer or depth texture.
class GLES2DepthStencilView : public DepthStencilView
{
public:
    GLES2DepthStencilView(uint16_t format, bool asTexture, uint32_t width, uint32_t height);
    ~GLES2DepthStencilView() override;

    void onAttached() override;
    void onDetached() override;

private:
    uint32_t mRenderbuffer = 0;
};

} // namespace ZELK
