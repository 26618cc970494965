#include "GLES2Render/GLES2RenderView.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2PixelFormat.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Render/Texture.h"

namespace ZELK {

namespace {
uint32_t makeRenderbuffer(uint16_t format, uint32_t width, uint32_t height)
{
    GLuint name = 0;
    ZELK_GL(glGenRenderbuffers(1, &name));
    ZELK_GL(glBindRenderbuffer(GL_RENDERBUFFER, name));
    ZELK_GL(glRenderbufferStorage(GL_RENDERBUFFER, GLES2PixelUtil::getGLInternalFormat(format),
                                  GLsizei(width), GLsizei(height)));
    ZELK_GL(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    return name;
}
} // namespace

GLES2RenderTargetView::GLES2RenderTargetView(uint16_t format, uint32_t width, uint32_t height)
    : RenderTargetView(format, width, height)
{
    mRenderbuffer = makeRenderbuffer(format, width, height);
    if (mRenderbuffer == 0 && !graphicsApiDisabled)
        __ZelkThrowException("Create GLES2RenderTargetView failed.", __FILE__, __LINE__);
}

GLES2RenderTargetView::~GLES2RenderTargetView()
{
    if (mRenderbuffer)
        ZELK_GL(glDeleteRenderbuffers(1, &mRenderbuffer));
}

void GLES2RenderTargetView::onAttached(int32_t index)
{
    mAttachmentIndex = index;
    ZELK_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mRenderbuffer));
}

void GLES2RenderTargetView::onDetached()
{
    mAttachmentIndex = -1;
}

GLES2DepthStencilView::GLES2DepthStencilView(uint16_t format, bool asTexture, uint32_t width, uint32_t height)
    : DepthStencilView(format, asTexture, width, height)
{
    if (asTexture)
        createTexture();
    else
        mRenderbuffer = makeRenderbuffer(format, width, height);
}

GLES2DepthStencilView::~GLES2DepthStencilView()
{
    if (mRenderbuffer)
        ZELK_GL(glDeleteRenderbuffers(1, &mRenderbuffer));
}

void GLES2DepthStencilView::onAttached()
{
    const uint16_t format = getFormat();
    if (!PixelUtil::isDepth(format))
        return;
    const bool stencil = PixelUtil::hasStencil(format);
    if (mAsTexture && mTexture) {
        ZELK_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                       mTexture->getHandle(), 0));
        GLenum status = GL_FRAMEBUFFER_COMPLETE;
        ZELK_GL(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
        if (status == GL_FRAMEBUFFER_COMPLETE) {
            if (stencil)
                ZELK_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                  mRenderbuffer));
            return;
        }
        ZELK_LOG_ERROR("framebuff bind error %d %s - GLES2DepthStencilView::onAttached", int(status),
                       mTexture->getName().c_str());
    } else if (!mAsTexture) {
        ZELK_GL(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mRenderbuffer));
    }
    if (stencil)
        ZELK_GL(
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mRenderbuffer));
}

void GLES2DepthStencilView::onDetached()
{
    ZELK_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0));
    ZELK_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
}

} // namespace ZELK
