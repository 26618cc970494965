#include "Render/Renderer.h"

#include "Debug/SwitchableProfiler.h"
#include "Image/Image.h"
#include "Image/PixelFormat.h"
#include "Render/GPUBuffer.h"
#include "Render/RenderStageManager.h"
#include "Render/RenderTarget.h"
#include "Render/ShaderProgramManager.h"
#include "UI/Viewport.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
Renderer* g_renderer = nullptr;

// Inverse of a 4x4 matrix by cofactors; false when it is singular.
bool invert(const float m[16], float inv[16])
{
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f)
        return false;
    for (int i = 0; i < 16; ++i)
        inv[i] /= det;
    return true;
}

// (x, y, z, 1) times m, for row vectors.
void transform(const float m[16], const float p[3], float out[4])
{
    out[0] = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
    out[1] = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
    out[2] = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
    out[3] = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
}
} // namespace

Renderer::Renderer()
{
    g_renderer = this;
}

Renderer::~Renderer()
{
    delete mDefaultRasterizerState;
    delete mDefaultDepthStencilState;
    delete mDefaultBlendState;
    delete mMainViewport;
    if (g_renderer == this)
        g_renderer = nullptr;
}

Renderer* Renderer::getSingletonPtr()
{
    return g_renderer;
}

void Renderer::setRasterizerState(RasterizerState* state)
{
    state->apply();
    if (!mCurrentRasterizerDesc)
        mCurrentRasterizerDesc = std::make_unique<RasterizerDesc>();
    *mCurrentRasterizerDesc = state->getDesc();
}

void Renderer::setDepthStencilState(DepthStencilState* state)
{
    state->apply();
    if (!mCurrentDepthStencilDesc)
        mCurrentDepthStencilDesc = std::make_unique<DepthStencilDesc>();
    *mCurrentDepthStencilDesc = state->getDesc();
}

void Renderer::setBlendState(BlendState* state)
{
    state->apply();
    if (!mCurrentBlendDesc)
        mCurrentBlendDesc = std::make_unique<BlendDesc>();
    *mCurrentBlendDesc = state->getDesc();
}

void* Renderer::findObject(uint32_t id) const
{
    auto it = mObjects.find(id);
    return it == mObjects.end() ? nullptr : it->second;
}

void Renderer::project(float out[3], const float p[3], const float viewProj[16], const Viewport* viewport)
{
    if (!viewport)
        viewport = mMainViewport;
    if (!viewport || viewport->getWidth() == 0 || viewport->getHeight() == 0)
        return;
    float clip[4];
    transform(viewProj, p, clip);
    const float nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    out[0] = viewport->getLeft() + viewport->getWidth() * (nx + 1.0f) * 0.5f;
    out[1] = viewport->getTop() + viewport->getHeight() * (1.0f - ny) * 0.5f;
    out[2] = (nz + 1.0f) * 0.5f;
}

void Renderer::unproject(float out[3], const float s[3], const float viewProj[16], const Viewport* viewport)
{
    if (!viewport)
        viewport = mMainViewport;
    float inv[16];
    if (!viewport || viewport->getWidth() == 0 || viewport->getHeight() == 0 || !invert(viewProj, inv))
        return;
    const float ndc[3] = {(s[0] - viewport->getLeft()) / viewport->getWidth() * 2.0f - 1.0f,
                          1.0f - (s[1] - viewport->getTop()) / viewport->getHeight() * 2.0f,
                          // project maps depth to [0, 1]; undo that so the two stay inverse.
                          s[2] * 2.0f - 1.0f};
    float r[4];
    transform(inv, ndc, r);
    out[0] = r[0] / r[3];
    out[1] = r[1] / r[3];
    out[2] = r[2] / r[3];
}

Texture* Renderer::createTextureFromImage(const Image& image, uint32_t usage)
{
    if (image.getHeight() == 1 || image.hasFlag(Image::IF_CUBEMAP) || image.hasFlag(Image::IF_3D))
        return nullptr;
    uint16_t format = image.getFormat();
    if (format == PF_BGR8_UNORM)
        format = PF_RGB8_UNORM;
    else if (format == PF_BGRA8_UNORM)
        format = PF_RGBA8_UNORM;
    const uint32_t mipmaps = image.getNumMipmaps() ? image.getNumMipmaps() : 1;
    // The image's own byte count: the accounted mip-chain size can exceed the bytes it holds.
    const Buffer data(image.getSize(), image.getData(), false);
    return createTexture2D(format, usage, image.getWidth(), image.getHeight(), mipmaps, data);
}

void Renderer::delayHandleTick()
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function,
                             "ZELK::Renderer::delayHandleTick");
    if (ShaderProgramManager* manager = ShaderProgramManager::getSingletonPtr())
        manager->delayHandleShaderQueue();
}

bool Renderer::renderScene()
{
    SwitchableProfiler scope(__FILE__, __LINE__, SwitchableProfiler::function, "ZELK::Renderer::renderScene");
    resetTextureUnitCache();
    if (RenderStageManager* stages = RenderStageManager::Instance())
        stages->render();
    // Whatever a stage left bound, the host finds its own frame buffer bound after the frame.
    if (RenderTargetManager* targets = RenderTargetManager::Instance())
        targets->restoreDefaultRenderTarget();
    GPUBuffer::releaseDelayed();
    return true;
}

void Renderer::resetTextureUnitCache()
{
    for (int i = 0; i < kTextureUnits; ++i) {
        mBoundTextures[i] = 0;
        mBoundTargets[i] = 0;
    }
}

void Renderer::holdRenderInput(RenderInput* input)
{
    if (input == mHeldInput)
        return;
    releaseHeldInput();
    mHeldInput = input;
}

void Renderer::releaseHeldInput()
{
    if (mHeldInput && mHeldProgram)
        mHeldInput->unbind();
    mHeldInput = nullptr;
    mHeldProgram = nullptr;
}

bool Renderer::bindForDraw(RenderInput* input, bool useSecondIndices)
{
    const bool held = input == mHeldInput && !useSecondIndices;
    if (held && mHeldProgram == input->referenceProgram)
        return true;
    input->bind(useSecondIndices);
    // Another input's draw unbinds what the held one had bound.
    mHeldProgram = held ? input->referenceProgram : nullptr;
    return held;
}

} // namespace ZELK
