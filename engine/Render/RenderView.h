#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class Texture;

// An attachment of a frame buffer: a colour renderbuffer or a depth-stencil buffer.
class RenderView : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum Kind : uint32_t
    {
        RVK_COLOUR = 0,
        RVK_DEPTH_STENCIL = 1
    };

    RenderView(uint32_t kind, uint16_t format) : mKind(kind), mFormat(format) {}
    virtual ~RenderView() = default;
    RenderView(const RenderView&) = delete;
    RenderView& operator=(const RenderView&) = delete;

    virtual uint32_t getKind() const { return mKind; }
    virtual uint16_t getFormat() const { return static_cast<uint16_t>(mFormat); }

protected:
    uint32_t mKind;
    uint32_t mFormat;
};

// A colour renderbuffer.
class RenderTargetView : public RenderView
{
public:
    RenderTargetView(uint16_t format, uint32_t width, uint32_t height)
        : RenderView(RVK_COLOUR, format), mWidth(width), mHeight(height)
    {
    }

    // Attaches to the frame buffer bound now.
    virtual void onAttached(int32_t index) = 0;
    virtual void onDetached() = 0;
    virtual int32_t getAttachmentIndex() const { return mAttachmentIndex; }
    virtual uint32_t getWidth() const { return mWidth; }
    virtual uint32_t getHeight() const { return mHeight; }

protected:
    int32_t mAttachmentIndex = -1;
    uint32_t mWidth;
    uint32_t mHeight;
};

// A depth-stencil renderbuffer, or a depth texture that later passes can sample.
class DepthStencilView : public RenderView
{
public:
    DepthStencilView(uint16_t format, bool asTexture, uint32_t width, uint32_t height)
        : RenderView(RVK_DEPTH_STENCIL, format), mWidth(width), mHeight(height), mAsTexture(asTexture)
    {
    }
    ~DepthStencilView() override;

    // Attaches to the frame buffer bound now.
    virtual void onAttached() = 0;
    virtual void onDetached() = 0;
    virtual uint32_t getWidth() const { return mWidth; }
    virtual uint32_t getHeight() const { return mHeight; }
    // Makes the depth texture from the first depth format the device can create, whatever the
    // view's own format; without one the view has no texture.
    virtual void createTexture();

    bool isTexture() const { return mAsTexture; }
    Texture* getTexture() const { return mTexture; }

protected:
    uint32_t mWidth;
    uint32_t mHeight;
    bool mAsTexture;
    Texture* mTexture = nullptr; // owned
};

} // namespace ZELK
