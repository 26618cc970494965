#include "GLES2Render/GLES2FrameBuffer.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Log/Log.h"
#include "Render/RenderState.h"
#include "Render/Texture.h"
#include "UI/DebugRenderSwitch.h"

namespace ZELK {

namespace {
bool attachmentFor(uint32_t kind, uint32_t& point)
{
    if (kind <= 3)
        point = GL_COLOR_ATTACHMENT0 + kind;
    else if (kind == FrameBuffer::FBA_DEPTH)
        point = GL_DEPTH_ATTACHMENT;
    else if (kind == FrameBuffer::FBA_DEPTH_STENCIL)
        point = GL_DEPTH_STENCIL_ATTACHMENT;
    else
        return false;
    return true;
}

// Through the renderer's texture-unit cache, so that it does not go stale.
void unbindTexture2D()
{
    GLES2Renderer* renderer = GLES2Renderer::getGLSingletonPtr();
    if (renderer && renderer->getActiveTextureUnit() < uint32_t(Renderer::kTextureUnits))
        renderer->bindTextureName(renderer->getActiveTextureUnit(), GL_TEXTURE_2D, 0);
    else
        ZELK_GL(glBindTexture(GL_TEXTURE_2D, 0));
}
} // namespace

GLES2FrameBuffer::GLES2FrameBuffer() : mAttachmentPoint(GL_COLOR_ATTACHMENT0)
{
    ZELK_GL(glGenFramebuffers(1, &mFrameBuffer));
}

GLES2FrameBuffer::~GLES2FrameBuffer()
{
    if (mFrameBuffer)
        ZELK_GL(glDeleteFramebuffers(1, &mFrameBuffer));
    if (mDepthRenderbuffer)
        ZELK_GL(glDeleteRenderbuffers(1, &mDepthRenderbuffer));
}

void GLES2FrameBuffer::clear(uint32_t flags, const float colour[4], float depth, int32_t stencil)
{
    if (DebugRenderSwitch::instance().suppressColourClear)
        flags &= ~uint32_t(FBC_COLOUR);
    if (!flags)
        return;
    GLStateCache* cache = GLStateCache::instance();
    GLbitfield bits = 0;
    if ((flags & FBC_COLOUR) && cache) {
        cache->setClearColor(colour[0], colour[1], colour[2], colour[3]);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    bool restoreDepthMask = false;
    if ((flags & FBC_DEPTH) && cache) {
        Renderer* renderer = Renderer::getSingletonPtr();
        const DepthStencilDesc* current = renderer ? renderer->getCurrentDepthStencilDesc() : nullptr;
        // glClear honours the depth write mask.
        if (current && !current->writeDepth) {
            cache->setDepthMask(1);
            restoreDepthMask = true;
        }
        cache->setClearDepth(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & FBC_STENCIL) && cache) {
        cache->setClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        ZELK_GL(glClear(bits));
    if (restoreDepthMask)
        cache->setDepthMask(0);
}

void GLES2FrameBuffer::bind()
{
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer));
}

void GLES2FrameBuffer::unbind()
{
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
}

void GLES2FrameBuffer::checkStatus(Texture* texture, uint32_t attachment, const char* function)
{
    GLenum status = GL_FRAMEBUFFER_COMPLETE;
    ZELK_GL(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return;
    if (const auto& sampler = texture->getSamplerState())
        ZELK_LOG_ERROR("mip filter: %d", int(sampler->getDesc().mipFilter));
    ZELK_LOG_ERROR("framebuff bind error %d, attach:%d, handle:%d, %s - %s", int(status), int(attachment),
                   int(texture->getHandle()), texture->getName().c_str(), function);
}

void GLES2FrameBuffer::attachTexture2D(Texture* texture, uint32_t attachment)
{
    GLenum error = GL_NO_ERROR;
    unbindTexture2D();
    ZELK_GL(error = glGetError());
    if (error != GL_NO_ERROR)
        ZELK_LOG_ERROR("[] -> %d GLES2FrameBuffer::attachTexture glBindTexture Failed !", int(error));
    ZELK_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture->getHandle(), 0));
    ZELK_GL(error = glGetError());
    if (error != GL_NO_ERROR)
        ZELK_LOG_ERROR("[] -> %d GLES2FrameBuffer::attachTexture glFramebufferTexture2D Failed !",
                       int(error));
}

void GLES2FrameBuffer::attachTexture(Texture* texture)
{
    if (!texture)
        return;
    attachTexture2D(texture, mAttachmentPoint);
    checkStatus(texture, mAttachmentPoint, "GLES2FrameBuffer::attachTexture");
}

void GLES2FrameBuffer::attachTextureColor0(Texture* texture)
{
    if (!texture)
        return;
    attachTexture2D(texture, mColor0AttachmentPoint);
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    ZELK_GL(glDrawBuffers(1, &drawBuffer));
    checkStatus(texture, mColor0AttachmentPoint, "GLES2FrameBuffer::attachTexture");
}

void GLES2FrameBuffer::attachTextureLayer(Texture* texture, uint32_t layer)
{
    if (!texture)
        return;
    ZELK_GL(
        glFramebufferTextureLayer(GL_FRAMEBUFFER, mAttachmentPoint, texture->getHandle(), 0, GLint(layer)));
    checkStatus(texture, mAttachmentPoint, "GLES2FrameBuffer::attachTextureLayer");
}

void GLES2FrameBuffer::createDepthRenderbuffer(uint32_t width, uint32_t height)
{
    if (mDepthRenderbuffer)
        ZELK_GL(glDeleteRenderbuffers(1, &mDepthRenderbuffer));
    mDepthRenderbuffer = 0;
    ZELK_GL(glGenRenderbuffers(1, &mDepthRenderbuffer));
    ZELK_GL(glBindRenderbuffer(GL_RENDERBUFFER, mDepthRenderbuffer));
    ZELK_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(width), GLsizei(height)));
    ZELK_GL(
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthRenderbuffer));
}

void GLES2FrameBuffer::setAttachmentPoint(uint32_t kind)
{
    attachmentFor(kind, mAttachmentPoint);
}

void GLES2FrameBuffer::setColor0AttachmentPoint(uint32_t kind)
{
    attachmentFor(kind, mColor0AttachmentPoint);
}

} // namespace ZELK
