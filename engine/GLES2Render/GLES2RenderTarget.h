#pragma once

#include "Render/RenderTarget.h"

namespace ZELK {

// A render target as an OpenGL frame buffer with texture colour attachments.
class GLES2RenderTarget : public RenderTarget
{
public:
    GLES2RenderTarget(const RenderTargetDesc& desc, const RenderTargetSizing& sizing);
    ~GLES2RenderTarget() override;

    Image* readPixels() override;
    void setDebugLabel(const std::string& name) override;
    bool doCreate() override;
    bool doBeginRender(bool clearColour, const ColourValue& colour, bool clearDepth, float depth,
                       bool clearStencil, int32_t stencil) override;
    bool doEndRender() override { return true; }
    void doClear(bool clearColour, const ColourValue& colour, bool clearDepth, float depth, bool clearStencil,
                 int32_t stencil) override;
    void doOnResize(uint32_t width, uint32_t height) override;
    void doClearDepth() override;

    // The frame buffer name; for the default back buffer, the host's.
    uint32_t getFrameBufferName() const { return mFrameBuffer; }
    // Makes this the default back buffer: the frame buffer bound now, which belongs to the host.
    void adoptBoundFrameBuffer();

private:
    void createColourTextures();
    void releaseColourTextures();
    void createDepthStencilView();
    void deleteFrameBuffer();

    static constexpr uint32_t kNoFrameBuffer = 0xFFFFFFFFu;
    uint32_t mFrameBuffer = kNoFrameBuffer;
    bool mHostFrameBuffer = false;
};

// The OpenGL render target manager.
class GLES2RenderTargetManager : public RenderTargetManager
{
protected:
    bool doBeginRenderTarget(uint32_t id, bool clearColour, const ColourValue& colour, bool clearDepth,
                             float depth, bool clearStencil, int32_t stencil) override;
    void doEndRenderTarget(uint32_t id) override;
    RenderTarget* doCreateRenderTarget(const RenderTargetDesc& desc) override;
    // Records the frame buffer bound now as the default back buffer.
    bool doStoreDefaultRenderTarget() override;
    bool doRestoreDefaultRenderTarget() override;
};

} // namespace ZELK
