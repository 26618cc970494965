#include "GLES2Render/GLES2RenderTarget.h"

#include <cstdio>
#include <new>
#include <vector>

#include "Debug/CPUTimer.h"
#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2PixelFormat.h"
#include "GLES2Render/GLES2RenderView.h"
#include "GLES2Render/GLES2Renderer.h"
#include "Image/Image.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"
#include "UI/DebugRenderSwitch.h"

namespace ZELK {

namespace {
RenderSettings* settings()
{
    Root* root = Root::getSingletonPtr();
    return root ? &root->render : nullptr;
}

bool isPackedType(GLenum type)
{
    return type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_SHORT_4_4_4_4 ||
           type == GL_UNSIGNED_SHORT_5_5_5_1 || type == GL_UNSIGNED_SHORT_5_6_5;
}
} // namespace

GLES2RenderTarget::GLES2RenderTarget(const RenderTargetDesc& desc, const RenderTargetSizing& sizing)
    : RenderTarget(desc, sizing)
{
    createColourTextures();
    if (mHasDepth)
        createDepthStencilView();
}

GLES2RenderTarget::~GLES2RenderTarget()
{
    deleteFrameBuffer();
    releaseColourTextures();
}

void GLES2RenderTarget::createColourTextures()
{
    TextureManager* textures = TextureManager::Instance();
    if (!textures)
        return;
    for (uint32_t slot = 0; slot < mColourCount; ++slot) {
        char name[32];
        std::snprintf(name, sizeof name, "rt%d_mrt%d", int(mId), int(slot));
        mColourTextures[slot] = textures->createTexture(name, 0x24);
    }
}

void GLES2RenderTarget::releaseColourTextures()
{
    TextureManager* textures = TextureManager::Instance();
    for (Texture*& texture : mColourTextures) {
        if (texture && textures)
            textures->releaseTexture(texture);
        texture = nullptr;
    }
}

void GLES2RenderTarget::createDepthStencilView()
{
    RenderSettings* root = settings();
    const uint16_t format = root && root->caps.depth24 ? PF_D24_UNORM : PF_D16_UNORM;
    const bool lodDepth =
        root && root->viewportLod && (mId == RTI_LDRSceneColorMap || mId == RTI_LDRSceneColorMap_Viewport);
    delete mDepthStencilView;
    mDepthStencilView = new GLES2DepthStencilView(format, mDepthAsTexture || lodDepth, mWidth, mHeight);
}

void GLES2RenderTarget::deleteFrameBuffer()
{
    // The default back buffer belongs to the host.
    if (mFrameBuffer != kNoFrameBuffer && !mHostFrameBuffer)
        ZELK_GL(glDeleteFramebuffers(1, &mFrameBuffer));
    if (!mHostFrameBuffer)
        mFrameBuffer = kNoFrameBuffer;
}

void GLES2RenderTarget::adoptBoundFrameBuffer()
{
    GLint bound = 0;
    ZELK_GL(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound));
    mFrameBuffer = uint32_t(bound);
    mHostFrameBuffer = true;
}

Image* GLES2RenderTarget::readPixels()
{
    std::vector<uint8_t> rgba(size_t(mWidth) * mHeight * 4);
    ZELK_GL(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    ZELK_GL(glReadPixels(0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    Image* image = new Image(rgba.data(), mWidth, mHeight, 1, PF_RGBA8_UNORM, 1, 1);
    SceneManager* scene = SceneManager::Instance();
    if (scene && scene->isBakeEnabled())
        return image;
    Image* rgb = new Image(nullptr, mWidth, mHeight, 1, PF_RGB8_UNORM, 1, 1);
    PixelUtil::BulkPixelConversion(image->getPixelBox(0, 0), rgb->getPixelBox(0, 0));
    delete image;
    return rgb;
}

void GLES2RenderTarget::setDebugLabel(const std::string& name)
{
    if (hasObjectLabel() && mFrameBuffer != kNoFrameBuffer)
        ZELK_GL(glObjectLabel(GL_FRAMEBUFFER, mFrameBuffer, GLsizei(name.size()), name.c_str()));
}

bool GLES2RenderTarget::doCreate()
{
    RenderSettings* root = settings();
    ZELK_GL(glGenFramebuffers(1, &mFrameBuffer));
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer));
    for (uint32_t slot = 0; slot < mColourCount; ++slot) {
        Texture* texture = mColourTextures[slot];
        if (!texture)
            continue;
        const uint16_t format = mFormats[slot];
        GLenum type = GLES2PixelUtil::getGLOriginDataType(format);
        if (root && root->graphicsApiVersion == 2 && !isPackedType(type))
            type = GL_UNSIGNED_BYTE;
        // Storage only; the texture module owns the GL object and marks the texture loaded.
        texture->create2D(format, 0x24, mWidth, mHeight, 1, nullptr, 0, true);
        GLES2Renderer* renderer = GLES2Renderer::getGLSingletonPtr();
        if (renderer)
            renderer->bindTextureName(0, GL_TEXTURE_2D, texture->getHandle());
        ZELK_GL(glTexImage2D(GL_TEXTURE_2D, 0, GLint(GLES2PixelUtil::getGLInternalFormat(format)),
                             GLsizei(mWidth), GLsizei(mHeight), 0, GLES2PixelUtil::getGLOriginFormat(format),
                             type, nullptr));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        ZELK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        ZELK_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + slot, GL_TEXTURE_2D,
                                       texture->getHandle(), 0));
    }
    if (mColourCount > 1) {
        GLenum buffers[kMaxColours];
        for (uint32_t slot = 0; slot < mColourCount; ++slot)
            buffers[slot] = GL_COLOR_ATTACHMENT0 + slot;
        ZELK_GL(glDrawBuffers(GLsizei(mColourCount), buffers));
    }
    if (mDepthStencilView)
        mDepthStencilView->onAttached();
    GLenum status = 0;
    ZELK_GL(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        ZELK_LOG_ERROR("Create RenderTarget Failed !");
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    return complete;
}

bool GLES2RenderTarget::doBeginRender(bool clearColour, const ColourValue& colour, bool clearDepth,
                                      float depth, bool clearStencil, int32_t stencil)
{
    {
        const bool timing = CPUTimer::IsEnabledForFrame();
        if (timing) {
            char label[48];
            std::snprintf(label, sizeof label, "(RT-glBindFramebuffer %d)", int(mId));
            CPUTimer::StartForLua(label);
        }
        ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer));
        if (timing)
            CPUTimer::Stop();
    }
    if (mSetViewportOnBind)
        ZELK_GL(glViewport(0, 0, GLsizei(mWidth), GLsizei(mHeight)));
    doClear(clearColour, colour, clearDepth, depth, clearStencil, stencil);
    return true;
}

void GLES2RenderTarget::doClear(bool clearColour, const ColourValue& colour, bool clearDepth, float depth,
                                bool clearStencil, int32_t stencil)
{
    GLStateCache* cache = GLStateCache::instance();
    if (!cache)
        return;
    if (DebugRenderSwitch::instance().suppressColourClear)
        clearColour = false;
    GLbitfield bits = 0;
    if (clearColour) {
        cache->setClearColor(colour.r, colour.g, colour.b, 0.0f);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    cache->setDepthMask(clearDepth ? 1 : 0);
    if (clearDepth) {
        cache->setClearDepth(depth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    cache->setStencilMask(clearStencil ? 0xFFFFFFFFu : 0u);
    if (clearStencil) {
        cache->setClearStencil(stencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
        ZELK_GL(glClear(bits));
    // The masks changed above; the default depth-stencil state puts them back.
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer && renderer->getDefaultDepthStencilState())
        renderer->setDepthStencilState(renderer->getDefaultDepthStencilState());
}

void GLES2RenderTarget::doClearDepth()
{
    if (GLStateCache* cache = GLStateCache::instance()) {
        cache->setClearDepth(1.0f);
        cache->setDepthMask(1);
    }
    ZELK_GL(glClear(GL_DEPTH_BUFFER_BIT));
}

void GLES2RenderTarget::doOnResize(uint32_t width, uint32_t height)
{
    if (mId == RTI_DefaultBackBuffer) {
        mWidth = width;
        mHeight = height;
        return;
    }
    RenderTargetManager* manager = RenderTargetManager::Instance();
    const RenderTargetSizing sizing = manager ? manager->getSizing() : RenderTargetSizing();
    if (!resizeTo(width, height, sizing))
        return;
    deleteFrameBuffer();
    releaseColourTextures();
    delete mDepthStencilView;
    mDepthStencilView = nullptr;
    createColourTextures();
    if (mHasDepth)
        createDepthStencilView();
    if (!create())
        ZELK_LOG_ERROR("doOnResize Create Failed ! %u %u -> %u %u ", mWidth, mHeight, width, height);
}

// ---------------------------------------------------------------------------------------------

bool GLES2RenderTargetManager::doBeginRenderTarget(uint32_t id, bool clearColour, const ColourValue& colour,
                                                   bool clearDepth, float depth, bool clearStencil,
                                                   int32_t stencil)
{
    RenderTarget* target = getRenderTargetByID(id);
    return target && target->doBeginRender(clearColour, colour, clearDepth, depth, clearStencil, stencil);
}

void GLES2RenderTargetManager::doEndRenderTarget(uint32_t id)
{
    if (RenderTarget* target = getRenderTargetByID(id))
        target->doEndRender();
}

RenderTarget* GLES2RenderTargetManager::doCreateRenderTarget(const RenderTargetDesc& desc)
{
    GLES2RenderTarget* target = nullptr;
    try {
        target = new GLES2RenderTarget(desc, getSizing());
    } catch (const std::bad_alloc&) {
        ZELK_LOG_ERROR("Allocate GLES2RenderTarget Failed !");
        return nullptr;
    }
    if (!target->create()) {
        ZELK_LOG_ERROR("GLES2RenderTarget::create Failed !");
        delete target;
        return nullptr;
    }
    storeTarget(target);
    return target;
}

bool GLES2RenderTargetManager::doStoreDefaultRenderTarget()
{
    RenderTargetDesc desc;
    desc.id = RTI_DefaultBackBuffer;
    desc.flags = RTCF_Scale;
    desc.formats[0] = PF_RGBA8_UNORM;
    desc.hasDepth = true;
    GLES2RenderTarget* target = nullptr;
    try {
        target = new GLES2RenderTarget(desc, getSizing());
    } catch (const std::bad_alloc&) {
        ZELK_LOG_ERROR("ZelkNew RTI_DefaultBackBuffer Failed !");
        return false;
    }
    target->adoptBoundFrameBuffer();
    storeTarget(target);
    return true;
}

bool GLES2RenderTargetManager::doRestoreDefaultRenderTarget()
{
    auto* target = static_cast<GLES2RenderTarget*>(getRenderTargetByID(RTI_DefaultBackBuffer));
    if (!target) {
        ZELK_LOG_ERROR("Could not found RenderTarget[RTI_DefaultBackBuffer]");
        return false;
    }
    ZELK_GL(glBindFramebuffer(GL_FRAMEBUFFER, target->getFrameBufferName()));
    return true;
}

} // namespace ZELK
