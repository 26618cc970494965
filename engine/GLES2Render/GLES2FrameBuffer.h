#pragma once

#include "Render/FrameBuffer.h"

namespace ZELK {

// An OpenGL frame buffer object for special passes.
class GLES2FrameBuffer : public FrameBuffer
{
public:
    GLES2FrameBuffer();
    ~GLES2FrameBuffer() override;

    void clear(uint32_t flags, const float colour[4], float depth, int32_t stencil) override;
    void bind() override;
    // Leaves frame buffer 0 bound.
    void unbind() override;
    void attachTexture(Texture* texture) override;
    void attachTextureLayer(Texture* texture, uint32_t layer) override;
    void attachTextureColor0(Texture* texture) override;
    void createDepthRenderbuffer(uint32_t width, uint32_t height) override;
    void setAttachmentPoint(uint32_t kind) override;
    void setColor0AttachmentPoint(uint32_t kind) override;

    uint32_t getName() const { return mFrameBuffer; }

private:
    // Unbinds the 2D texture unit and attaches the texture's level 0, logging GL errors on the way.
    void attachTexture2D(Texture* texture, uint32_t attachment);
    // Logs an incomplete frame buffer after an attachment.
    void checkStatus(Texture* texture, uint32_t attachment, const char* function);

    uint32_t mFrameBuffer = 0;
    uint32_t mDepthRenderbuffer = 0;
    uint32_t mAttachmentPoint;
    uint32_t mColor0AttachmentPoint = 0;
};

} // namespace ZELK
