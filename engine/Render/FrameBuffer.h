#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class DepthStencilView;
class RenderTargetView;
class Texture;

// Anything a frame buffer keeps alive for its user.
class FrameBufferAuxiliary
{
public:
    virtual ~FrameBufferAuxiliary() = default;
};

// A free-standing frame buffer for special passes (shadow maps and the like). It owns its views
// and its auxiliary object. Attach calls need the frame buffer bound; unbind leaves frame buffer
// 0 bound, so callers begin the render-target manager's current target again afterwards.
class FrameBuffer : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum ClearFlags : uint32_t
    {
        FBC_COLOUR = 1,
        FBC_DEPTH = 2,
        FBC_STENCIL = 4
    };
    // Attachment kinds: 0..3 colour attachments, 4 depth, 5 depth-stencil.
    enum AttachmentKind : uint32_t
    {
        FBA_COLOUR0 = 0,
        FBA_DEPTH = 4,
        FBA_DEPTH_STENCIL = 5
    };
    static constexpr uint32_t kColourSlots = 4;

    FrameBuffer() = default;
    virtual ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    virtual void clear(uint32_t flags, const float colour[4], float depth, int32_t stencil) = 0;
    virtual void bind() = 0;
    virtual void unbind() = 0;
    // Replaces (and deletes) the view in the slot.
    virtual void attachRenderTargetView(uint32_t index, RenderTargetView* view);
    virtual void detachRenderTargetView(uint32_t index);
    virtual void attachDepthStencilView(DepthStencilView* view);
    virtual void detachDepthStencilView();
    virtual void attachTexture(Texture* texture) = 0;
    virtual void attachTextureLayer(Texture* texture, uint32_t layer) = 0;
    virtual void attachTextureColor0(Texture* texture) = 0;
    virtual void createDepthRenderbuffer(uint32_t width, uint32_t height) = 0;
    virtual RenderTargetView* getRenderTargetView(uint32_t index) const;
    virtual DepthStencilView* getDepthStencilView() const { return mDepthStencilView; }
    virtual void setAuxiliary(FrameBufferAuxiliary* object);
    virtual FrameBufferAuxiliary* getAuxiliary() const { return mAuxiliary; }
    virtual void setAttachmentPoint(uint32_t kind) = 0;
    virtual void setColor0AttachmentPoint(uint32_t kind) = 0;

protected:
    RenderTargetView* mColourViews[kColourSlots] = {};
    DepthStencilView* mDepthStencilView = nullptr;
    FrameBufferAuxiliary* mAuxiliary = nullptr;
};

} // namespace ZELK
