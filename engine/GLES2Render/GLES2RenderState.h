#pragma once

#include <cstdint>

#include "Render/RenderState.h"

namespace ZELK {

// Each GL state keeps the GL enumerants of its description; apply issues only the GL calls whose
// settings differ from the renderer's current description of that kind (all of them when the
// renderer has none yet).

class GLES2BlendState : public BlendState
{
public:
    explicit GLES2BlendState(const BlendDesc& desc);
    void apply() override;
    void setDesc(const BlendDesc& desc) override;

private:
    void updateGLValues();

    uint32_t mColorEquation, mAlphaEquation;
    uint32_t mSrcColor, mDstColor, mSrcAlpha, mDstAlpha;
    uint8_t mWriteRed, mWriteGreen, mWriteBlue, mWriteAlpha;
};

class GLES2DepthStencilState : public DepthStencilState
{
public:
    explicit GLES2DepthStencilState(const DepthStencilDesc& desc);
    void apply() override;
    void setDesc(const DepthStencilDesc& desc) override;

private:
    void updateGLValues();

    uint8_t mDepthWrite;
    uint32_t mDepthFunc;
    uint32_t mFrontFunc, mFrontFail, mFrontDepthFail, mFrontPass;
    uint32_t mBackFunc, mBackFail, mBackDepthFail, mBackPass;
};

class GLES2RasterizerState : public RasterizerState
{
public:
    // Raises unless the polygon mode is fill and the shade model smooth.
    explicit GLES2RasterizerState(const RasterizerDesc& desc);
    void apply() override;
    void setDesc(const RasterizerDesc& desc) override;

private:
    void updateGLValues();

    uint32_t mFrontFace;
};

class GLES2SamplerState : public SamplerState
{
public:
    explicit GLES2SamplerState(const SamplerDesc& desc);
    void apply(Texture* texture, int32_t unit) override;
    void setDesc(const SamplerDesc& desc) override;

private:
    void updateGLValues();

    uint32_t mMinFilter, mMagFilter, mWrapS, mWrapT, mWrapR;
};

} // namespace ZELK
