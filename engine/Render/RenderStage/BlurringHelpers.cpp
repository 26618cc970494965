#include "Render/RenderStage/BlurringHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Debug/CPUTimer.h"
#include "Log/Log.h"
#include "Render/Material.h"
#include "Render/RenderStage/RenderStageHelpers.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/ShaderProgram.h"
#include "Render/Texture.h"

namespace ZELK {

namespace {

const int32_t kUnit0 = 0;

// Makes `source` readable at unit 0 of `material` and begins `destination`; null when either
// target is missing.
Texture* beginPass(uint32_t source, uint32_t destination, Material* material)
{
    RenderTargetManager* targets = RenderTargetManager::Instance();
    const RenderTarget* from = targets ? targets->getRenderTargetByID(source) : nullptr;
    Texture* texture = from ? from->getColourTexture(0) : nullptr;
    if (!texture || !material ||
        !targets->beginRenderTarget(destination, false, ColourValue{0, 0, 0, 0}, false, 1.0f, false, 0))
        return nullptr;
    texture->setSamplerState(material->getSamplerState(0), 0);
    return texture;
}

void drawPass(Material* material, Texture* texture, ScreenQuad& quad)
{
    if (!material->active())
        return;
    Renderer::getSingletonPtr()->setTexture(0, texture);
    quad.render();
}

ScreenQuad* quadFor(Material* material)
{
    auto* quad = new ScreenQuad();
    quad->build(material->getProgram(), material);
    return quad;
}

} // namespace

float gaussian(float x, float mean, float deviation)
{
    static const float c = 1.0f / std::sqrt(2.0f * 3.1415927f);
    const float d = x - mean;
    return std::exp(-0.5f * d * d / (deviation * deviation)) * c / deviation;
}

bool calculateBlurringFilter(uint32_t width, uint32_t height, const GaussianFilterParams& p,
                             GaussianFilter& filter)
{
    const float w0 = gaussian(0.0f, p.mean, p.deviation);
    if (!std::isfinite(w0) || !std::isfinite(p.multiplier) || width == 0 || height == 0) {
        // The previous filter stays: weights of NaN would blacken every bloomed pixel.
        ZELK_LOG_ERROR("Gaussian Blurring Parameter Exception!");
        return false;
    }
    const uint32_t taps =
        p.taps < 1 ? 1 : (p.taps > GaussianFilter::kMaxTaps ? GaussianFilter::kMaxTaps : p.taps);
    if (taps != p.taps)
        ZELK_LOG_ERROR("Gaussian Blurring Parameter Exception!");
    GaussianFilter out;
    out.taps = taps;
    out.a[0][2] = out.b[0][2] = w0;
    float total = w0;
    for (uint32_t i = 1; i < taps; ++i) {
        const float x1 = float(2 * i - 1), x2 = float(2 * i);
        const float g1 = gaussian(x1, p.mean, p.deviation), g2 = gaussian(x2, p.mean, p.deviation);
        const float w = g1 + g2;
        const float o = (g1 * x1 + g2 * x2) / w;
        out.a[i][0] = o / float(width);
        out.a[i][2] = w;
        out.b[i][1] = o / float(height);
        out.b[i][2] = w;
        total += 2.0f * w;
    }
    for (uint32_t i = 0; i < taps; ++i) {
        out.a[i][2] = out.a[i][2] * p.multiplier / total;
        out.b[i][2] = out.b[i][2] * p.multiplier / total;
    }
    filter = out;
    return true;
}

GaussianBlurringHelper::GaussianBlurringHelper()
{
    mMaterial = createScreenPassMaterial("MaterialGaussianBlurring", "GaussianBlur", SamplerState::FO_LINEAR);
    mMaterial->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
    mMaterial->addShaderParam("gaussianFilter", SPT_VEC4, mUniform, GaussianFilter::kMaxTaps, 0);
    mQuad = quadFor(mMaterial);
}

GaussianBlurringHelper::~GaussianBlurringHelper()
{
    delete mQuad;
    mMaterial->release();
}

void GaussianBlurringHelper::updateFilter(uint32_t width, uint32_t height, const GaussianFilterParams& p)
{
    if (mCacheValid && width == mWidth && height == mHeight && p.deviation == mParams.deviation &&
        p.mean == mParams.mean && p.multiplier == mParams.multiplier && p.taps == mParams.taps)
        return;
    mCacheValid = true;
    mWidth = width;
    mHeight = height;
    mParams = p;
    if (!calculateBlurringFilter(width, height, p, mFilter) || mFilter.taps == mDefinedTaps)
        return;
    // The pixel stage loops over exactly the taps in use.
    ShaderProgram* program = mMaterial->getProgram();
    Shader* pixel = program ? program->getShader(1) : nullptr;
    if (!pixel)
        return;
    mDefinedTaps = mFilter.taps;
    pixel->setMacro("BLUR_FILTER_NUMBER", int32_t(mFilter.taps));
    pixel->setSource(pixel->getFileName(), nullptr, false);
    program->invalidateLink();
}

void GaussianBlurringHelper::pass(uint32_t source, uint32_t destination,
                                  const float (&table)[GaussianFilter::kMaxTaps][4])
{
    Texture* texture = beginPass(source, destination, mMaterial);
    if (!texture)
        return;
    std::memcpy(mUniform, table, sizeof mUniform);
    drawPass(mMaterial, texture, *mQuad);
    RenderTargetManager::Instance()->endRenderTarget(destination);
}

void GaussianBlurringHelper::render(uint32_t source, uint32_t middle, uint32_t destination,
                                    const GaussianFilterParams& params)
{
    CPUTimerScope scope("GaussianBlurringHelper");
    RenderTargetManager* targets = RenderTargetManager::Instance();
    const RenderTarget* from = targets ? targets->getRenderTargetByID(source) : nullptr;
    if (!from)
        return;
    updateFilter(from->getWidth(), from->getHeight(), params);
    pass(source, middle, mFilter.a);
    pass(middle, destination, mFilter.b);
}

DualKawaseBlurringHelper::DualKawaseBlurringHelper()
{
    mDown = createScreenPassMaterial("DualKawaseBlurDownSample", "DualKawaseBlurDownSample",
                                     SamplerState::FO_LINEAR);
    mUp =
        createScreenPassMaterial("DualKawaseBlurUpSample", "DualKawaseBlurUpSample", SamplerState::FO_LINEAR);
    for (Material* m : {mDown, mUp}) {
        m->addShaderParam("texSampler", SPT_SAMPLER, &kUnit0, 1, 0);
        m->addShaderParam("resolution", SPT_VEC2, mResolution, 1, 0);
        m->addShaderParam("offset", SPT_VEC2, mOffset, 1, 0);
        m->addShaderParam("halfPixel", SPT_VEC2, mHalfPixel, 1, 0);
    }
    // Both programs read the same quad layout, so one render input serves both.
    mQuad = quadFor(mDown);
}

DualKawaseBlurringHelper::~DualKawaseBlurringHelper()
{
    delete mQuad;
    mDown->release();
    mUp->release();
}

void DualKawaseBlurringHelper::renderPass(uint32_t source, uint32_t destination, Material* material,
                                          int32_t offset)
{
    Texture* texture = beginPass(source, destination, material);
    if (!texture)
        return;
    ++mLastPasses;
    // The target knows its size; its colour texture may not have been told.
    const RenderTarget* from = RenderTargetManager::Instance()->getRenderTargetByID(source);
    mResolution[0] = float(std::max(from->getWidth(), 1u));
    mResolution[1] = float(std::max(from->getHeight(), 1u));
    mOffset[0] = mOffset[1] = float(offset);
    mHalfPixel[0] = 0.5f / mResolution[0];
    mHalfPixel[1] = 0.5f / mResolution[1];
    drawPass(material, texture, *mQuad);
    RenderTargetManager::Instance()->endRenderTarget(destination);
}

void DualKawaseBlurringHelper::render(uint32_t source, uint32_t down, uint32_t up, int32_t iterations,
                                      int32_t offset)
{
    CPUTimerScope scope("DualKawaseBlurringHelper::render");
    mLastPasses = 0;
    renderPass(source, down, mDown, offset);
    renderPass(down, up, mUp, offset);
    for (int32_t i = 1; i < iterations; ++i) {
        renderPass(up, down, mDown, offset);
        renderPass(down, up, mUp, offset);
    }
}

} // namespace ZELK
