#include "GLES2Render/GLES2RenderState.h"

#include "GLES2Render/GLES2Api.h"
#include "GLES2Render/GLES2Renderer.h"
#include "GLES2Render/GLES2Texture.h"
#include "Object/Exception.h"

namespace ZELK {

namespace {

GLenum blendFactor(uint32_t f)
{
    static const GLenum map[] = {GL_ZERO,
                                 GL_ONE,
                                 GL_SRC_ALPHA,
                                 GL_DST_ALPHA,
                                 GL_ONE_MINUS_SRC_ALPHA,
                                 GL_ONE_MINUS_DST_ALPHA,
                                 GL_SRC_COLOR,
                                 GL_DST_COLOR,
                                 GL_ONE_MINUS_SRC_COLOR,
                                 GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_ALPHA_SATURATE};
    return f < 11 ? map[f] : GL_ZERO;
}

GLenum blendOperation(uint32_t op)
{
    switch (op) {
    case BlendDesc::BOP_SUB:
        return GL_FUNC_SUBTRACT;
    case BlendDesc::BOP_REV_SUB:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendDesc::BOP_MIN:
        return GL_MIN;
    case BlendDesc::BOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum comparison(uint32_t f)
{
    switch (f) {
    case RenderState::CF_NEVER:
        return GL_NEVER;
    case RenderState::CF_LESS:
        return GL_LESS;
    case RenderState::CF_LESS_EQUAL:
        return GL_LEQUAL;
    case RenderState::CF_GREATER_EQUAL:
        return GL_GEQUAL;
    case RenderState::CF_GREATER:
        return GL_GREATER;
    case RenderState::CF_ALWAYS:
        return GL_ALWAYS;
    case RenderState::CF_NOT_EQUAL:
        return GL_NOTEQUAL;
    default:
        return GL_EQUAL;
    }
}

GLenum stencilOperation(uint32_t op)
{
    switch (op) {
    case DepthStencilDesc::SOP_ZERO:
        return GL_ZERO;
    case DepthStencilDesc::SOP_REPLACE:
        return GL_REPLACE;
    case DepthStencilDesc::SOP_INCR:
        return GL_INCR;
    case DepthStencilDesc::SOP_DECR:
        return GL_DECR;
    case DepthStencilDesc::SOP_INVERT:
        return GL_INVERT;
    case DepthStencilDesc::SOP_INCR_WRAP:
        return GL_INCR_WRAP;
    case DepthStencilDesc::SOP_DECR_WRAP:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

GLenum addressMode(uint32_t m)
{
    switch (m) {
    case SamplerState::AM_MIRROR:
        return GL_MIRRORED_REPEAT;
    case SamplerState::AM_CLAMP:
    case SamplerState::AM_BORDER:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

void enableCap(GLenum cap, bool on)
{
    if (on)
        ZELK_GL(glEnable(cap));
    else
        ZELK_GL(glDisable(cap));
}

Renderer* renderer()
{
    return Renderer::getSingletonPtr();
}

} // namespace

// ---------------------------------------------------------------------------------------------
GLES2BlendState::GLES2BlendState(const BlendDesc& desc) : BlendState(desc)
{
    updateGLValues();
}

void GLES2BlendState::updateGLValues()
{
    mColorEquation = blendOperation(mDesc.blendOP);
    mAlphaEquation = blendOperation(mDesc.alphaBlendOP);
    mSrcColor = blendFactor(mDesc.srcBlend);
    mDstColor = blendFactor(mDesc.dstBlend);
    mSrcAlpha = blendFactor(mDesc.srcAlphaBlend);
    mDstAlpha = blendFactor(mDesc.dstAlphaBlend);
    mWriteRed = (mDesc.colorWriteMask & CMASK_RED) ? 1 : 0;
    mWriteGreen = (mDesc.colorWriteMask & CMASK_GREEN) ? 1 : 0;
    mWriteBlue = (mDesc.colorWriteMask & CMASK_BLUE) ? 1 : 0;
    mWriteAlpha = (mDesc.colorWriteMask & CMASK_ALPHA) ? 1 : 0;
}

void GLES2BlendState::setDesc(const BlendDesc& desc)
{
    mDesc = desc;
    updateGLValues();
}

void GLES2BlendState::apply()
{
    const BlendDesc* cur = renderer() ? renderer()->getCurrentBlendDesc() : nullptr;
    const BlendDesc& d = mDesc;
    if (!cur || cur->alphaToCoverageEnable != d.alphaToCoverageEnable)
        enableCap(GL_SAMPLE_ALPHA_TO_COVERAGE, d.alphaToCoverageEnable);
    if (!cur || cur->blendEnable != d.blendEnable)
        enableCap(GL_BLEND, d.blendEnable);
    if (!cur || cur->blendOP != d.blendOP || cur->alphaBlendOP != d.alphaBlendOP)
        ZELK_GL(glBlendEquationSeparate(mColorEquation, mAlphaEquation));
    if (!cur || cur->srcBlend != d.srcBlend || cur->dstBlend != d.dstBlend ||
        cur->srcAlphaBlend != d.srcAlphaBlend || cur->dstAlphaBlend != d.dstAlphaBlend)
        ZELK_GL(glBlendFuncSeparate(mSrcColor, mDstColor, mSrcAlpha, mDstAlpha));
    if (!cur || cur->colorWriteMask != d.colorWriteMask)
        ZELK_GL(glColorMask(mWriteRed, mWriteGreen, mWriteBlue, mWriteAlpha));
    if (!cur || cur->blendFactor.r != d.blendFactor.r || cur->blendFactor.g != d.blendFactor.g ||
        cur->blendFactor.b != d.blendFactor.b || cur->blendFactor.a != d.blendFactor.a)
        ZELK_GL(glBlendColor(d.blendFactor.r, d.blendFactor.g, d.blendFactor.b, d.blendFactor.a));
}

// ---------------------------------------------------------------------------------------------
GLES2DepthStencilState::GLES2DepthStencilState(const DepthStencilDesc& desc) : DepthStencilState(desc)
{
    updateGLValues();
}

void GLES2DepthStencilState::updateGLValues()
{
    mDepthWrite = mDesc.writeDepth ? 1 : 0;
    mDepthFunc = comparison(mDesc.depthFunc);
    mFrontFunc = comparison(mDesc.frontStencilFunc);
    mFrontFail = stencilOperation(mDesc.frontStencilFailOP);
    mFrontDepthFail = stencilOperation(mDesc.frontStencilDepthFailOP);
    mFrontPass = stencilOperation(mDesc.frontStencilPassOP);
    mBackFunc = comparison(mDesc.backStencilFunc);
    mBackFail = stencilOperation(mDesc.backStencilFailOP);
    mBackDepthFail = stencilOperation(mDesc.backStencilDepthFailOP);
    mBackPass = stencilOperation(mDesc.backStencilPassOP);
}

void GLES2DepthStencilState::setDesc(const DepthStencilDesc& desc)
{
    mDesc = desc;
    updateGLValues();
}

void GLES2DepthStencilState::apply()
{
    const DepthStencilDesc* cur = renderer() ? renderer()->getCurrentDepthStencilDesc() : nullptr;
    const DepthStencilDesc& d = mDesc;
    if (!cur || cur->depthEnable != d.depthEnable)
        enableCap(GL_DEPTH_TEST, d.depthEnable);
    if (GLStateCache* cache = GLStateCache::instance())
        cache->setDepthMask(mDepthWrite);
    if (!cur || cur->depthFunc != d.depthFunc)
        ZELK_GL(glDepthFunc(mDepthFunc));
    if (!cur || cur->frontStencilFunc != d.frontStencilFunc || cur->frontStencilRef != d.frontStencilRef ||
        cur->frontStencilReadMask != d.frontStencilReadMask)
        ZELK_GL(glStencilFuncSeparate(GL_FRONT, mFrontFunc, d.frontStencilRef, d.frontStencilReadMask));
    if (!cur || cur->frontStencilFailOP != d.frontStencilFailOP ||
        cur->frontStencilDepthFailOP != d.frontStencilDepthFailOP ||
        cur->frontStencilPassOP != d.frontStencilPassOP)
        ZELK_GL(glStencilOpSeparate(GL_FRONT, mFrontFail, mFrontDepthFail, mFrontPass));
    if (!cur || cur->frontStencilWriteMask != d.frontStencilWriteMask)
        ZELK_GL(glStencilMaskSeparate(GL_FRONT, d.frontStencilWriteMask));
    if (!cur || cur->backStencilFunc != d.backStencilFunc || cur->backStencilRef != d.backStencilRef ||
        cur->backStencilReadMask != d.backStencilReadMask)
        ZELK_GL(glStencilFuncSeparate(GL_BACK, mBackFunc, d.backStencilRef, d.backStencilReadMask));
    if (!cur || cur->backStencilFailOP != d.backStencilFailOP ||
        cur->backStencilDepthFailOP != d.backStencilDepthFailOP ||
        cur->backStencilPassOP != d.backStencilPassOP)
        ZELK_GL(glStencilOpSeparate(GL_BACK, mBackFail, mBackDepthFail, mBackPass));
    if (!cur || cur->backStencilWriteMask != d.backStencilWriteMask)
        ZELK_GL(glStencilMaskSeparate(GL_BACK, d.backStencilWriteMask));
    if (!cur || cur->frontStencilEnable != d.frontStencilEnable ||
        cur->backStencilEnable != d.backStencilEnable)
        enableCap(GL_STENCIL_TEST, d.frontStencilEnable || d.backStencilEnable);
}

// ---------------------------------------------------------------------------------------------
GLES2RasterizerState::GLES2RasterizerState(const RasterizerDesc& desc) : RasterizerState(desc)
{
    updateGLValues();
}

void GLES2RasterizerState::updateGLValues()
{
    if (mDesc.polygonMode != PM_FILL)
        ZELK_EXCEPT("GLES2Renderer only support polygon fill mode [PM_FILL]. Check polygonMode property.");
    if (mDesc.shadeModel != SM_GOURAND)
        ZELK_EXCEPT("GLES2Renderer only support smooth shading [SM_SMOOTH]. Check shadeModel property.");
    mFrontFace = mDesc.frontFaceCCW ? GL_CCW : GL_CW;
}

void GLES2RasterizerState::setDesc(const RasterizerDesc& desc)
{
    mDesc = desc;
    updateGLValues();
}

void GLES2RasterizerState::apply()
{
    const RasterizerDesc* cur = renderer() ? renderer()->getCurrentRasterizerDesc() : nullptr;
    const RasterizerDesc& d = mDesc;
    if (!cur || cur->cullMode != d.cullMode) {
        if (d.cullMode == CULL_NONE) {
            ZELK_GL(glDisable(GL_CULL_FACE));
        } else if (d.cullMode == CULL_FRONT || d.cullMode == CULL_BACK) {
            ZELK_GL(glEnable(GL_CULL_FACE));
            ZELK_GL(glCullFace(d.cullMode == CULL_FRONT ? GL_FRONT : GL_BACK));
        }
    }
    if (cur && cur->lineWidth != d.lineWidth)
        ZELK_GL(glLineWidth(d.lineWidth));
    if (!cur || cur->frontFaceCCW != d.frontFaceCCW)
        ZELK_GL(glFrontFace(mFrontFace));
    if (!cur || cur->depthBias != d.depthBias || cur->depthBiasFactor != d.depthBiasFactor) {
        enableCap(GL_POLYGON_OFFSET_FILL, d.depthBias != 0.0f || d.depthBiasFactor != 0.0f);
        ZELK_GL(glPolygonOffset(d.depthBiasFactor, d.depthBias));
    }
    if (!cur || cur->scissorEnable != d.scissorEnable)
        enableCap(GL_SCISSOR_TEST, d.scissorEnable);
}

// ---------------------------------------------------------------------------------------------
GLES2SamplerState::GLES2SamplerState(const SamplerDesc& desc) : SamplerState(desc)
{
    updateGLValues();
}

void GLES2SamplerState::updateGLValues()
{
    if (mDesc.minFilter == FO_NONE) {
        mMinFilter = 0;
    } else {
        const bool linear = mDesc.minFilter == FO_LINEAR || mDesc.minFilter == FO_ANISOTROPIC;
        if (mDesc.mipFilter == FO_NONE)
            mMinFilter = linear ? GL_LINEAR : GL_NEAREST;
        else if (mDesc.mipFilter == FO_LINEAR || mDesc.mipFilter == FO_ANISOTROPIC)
            mMinFilter = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        else
            mMinFilter = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    if (mDesc.magFilter == FO_NONE)
        mMagFilter = 0;
    else
        mMagFilter =
            (mDesc.magFilter == FO_LINEAR || mDesc.magFilter == FO_ANISOTROPIC) ? GL_LINEAR : GL_NEAREST;
    mWrapS = addressMode(mDesc.addrUMode);
    mWrapT = addressMode(mDesc.addrVMode);
    mWrapR = addressMode(mDesc.addrWMode);
}

void GLES2SamplerState::setDesc(const SamplerDesc& desc)
{
    if (hashOf(desc) == mHash)
        return;
    mDesc = desc;
    updateHash();
    updateGLValues();
}

void GLES2SamplerState::apply(Texture* texture, int32_t unit)
{
    if (!texture)
        return;
    const GLenum target = GLES2Texture::targetOf(texture->getTextureType());
    const GLuint name = GLES2Renderer::textureNameToBind(texture);
    // Through the renderer's texture-unit cache, so that the cache never goes stale.
    GLES2Renderer* r = GLES2Renderer::getGLSingletonPtr();
    if (r)
        r->bindTextureName(unit >= 0 ? uint32_t(unit) : r->getActiveTextureUnit(), target, name);
    else
        ZELK_GL(glBindTexture(target, name));
    ZELK_GL(glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(mMinFilter)));
    ZELK_GL(glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(mMagFilter)));
    ZELK_GL(glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(mWrapS)));
    ZELK_GL(glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(mWrapT)));
    ZELK_GL(glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, GLint(mDesc.maxLOD)));
    if (unit > 0) {
        if (r)
            r->setActiveTextureUnit(0);
        else
            ZELK_GL(glActiveTexture(GL_TEXTURE0));
    }
}

} // namespace ZELK
