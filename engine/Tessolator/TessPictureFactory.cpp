#include "Tessolator/TessPictureFactory.h"

#include <mutex>

#include "Image/PixelFormat.h"
#include "Render/FrameBuffer.h"
#include "Render/RenderTarget.h"
#include "Render/RenderView.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Render/Texture.h"
#include "Scene/Camera.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
// A render-target texture that is also sampled.
constexpr uint32_t kPictureUsage = 44;
} // namespace

TessPictureFactory::~TessPictureFactory()
{
    mRenderInput.reset();
    delete mBlendState;
    delete mDepthStencilState;
    delete mRasterizerState;
    mSampler.reset();
}

void TessPictureFactory::setProgram(ShaderProgram* program)
{
    mProgram = program;
    mWvpIndex = program ? program->getParamPhysicsIndex("matWVP") : -1;
    mSamplerIndex = program ? program->getParamPhysicsIndex("texSampler_texture") : -1;
}

void TessPictureFactory::createBlendState(const BlendDesc& desc)
{
    delete mBlendState;
    mBlendState = Renderer::getSingletonPtr()->createBlendState(desc);
}

void TessPictureFactory::createDepthStencilState(const DepthStencilDesc& desc)
{
    delete mDepthStencilState;
    mDepthStencilState = Renderer::getSingletonPtr()->createDepthStencilState(desc);
}

void TessPictureFactory::createRasterizerState(const RasterizerDesc& desc)
{
    delete mRasterizerState;
    mRasterizerState = Renderer::getSingletonPtr()->createRasterizerState(desc);
}

void TessPictureFactory::createRenderInput(const std::vector<RenderInput::VertexElement>& vertexElements)
{
    mRenderInput.reset(Renderer::getSingletonPtr()->createRenderInput(vertexElements, mProgram));
}

void TessPictureFactory::createSamplerState(const SamplerState::SamplerDesc& desc)
{
    mSampler = Renderer::getSingletonPtr()->createSamplerState(desc);
}

Texture* TessPictureFactory::renderPicture(const std::vector<PictureItem>& items,
                                           const std::vector<Renderable*>& renderables, const Camera& camera,
                                           Texture* texture)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    std::lock_guard<std::mutex> lock(renderer->getMutex());
    if (!texture)
        texture =
            renderer->createTexture2D(PF_RGBA8_UNORM, kPictureUsage, kPictureSize, kPictureSize, 1, Buffer());

    // The frame buffer owns the depth view, so both go when the picture is done.
    const uint32_t previousFrameBuffer = renderer->getCurrentFrameBuffer();
    std::unique_ptr<FrameBuffer> frame(renderer->createFrameBuffer());
    frame->bind();
    frame->setAttachmentPoint(FrameBuffer::FBA_COLOUR0);
    frame->attachTexture(texture);
    frame->attachDepthStencilView(
        renderer->createDepthStencilView(PF_D16_UNORM, false, kPictureSize, kPictureSize));

    renderer->setBlendState(mBlendState);
    renderer->setDepthStencilState(mDepthStencilState);
    renderer->setRasterizerState(mRasterizerState);
    renderer->setViewportRect(0, 0, int32_t(kPictureSize), int32_t(kPictureSize));
    const float transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    frame->clear(FrameBuffer::FBC_COLOUR | FrameBuffer::FBC_DEPTH | FrameBuffer::FBC_STENCIL, transparent,
                 1.0f, 0);

    if (!items.empty() && mProgram && mRenderInput) {
        mProgram->bind();
        const int32_t unit = 0;
        mProgram->setUniform(mWvpIndex, &camera.getViewProjectionMatrix(), SPT_MAT4, 1);
        mProgram->setUniform(mSamplerIndex, &unit, SPT_SAMPLER, 1);
        mProgram->bindUniforms();
        const Texture* bound = nullptr;
        for (const PictureItem& item : items) {
            if (item.quadCount == 0)
                continue;
            if (item.texture != bound) {
                renderer->setTexture(0, item.texture);
                if (mSampler && item.texture)
                    mSampler->apply(item.texture, 0);
                bound = item.texture;
            }
            mRenderInput->setVertexBuffer(item.vertexBuffer, kVertexStride, item.indexBuffer,
                                          6u * item.quadCount);
            mRenderInput->vertexCount = 4u * item.quadCount;
            mRenderInput->topology = PT_TRIANGLE_LIST;
            renderer->render(mRenderInput.get(), true, false);
        }
    }
    for (Renderable* renderable : renderables)
        renderable->render(renderer);

    // Go back to the target that was being drawn, or to the frame buffer bound before.
    frame.reset();
    RenderTargetManager* targets = RenderTargetManager::Instance();
    if (targets && targets->getCurrentTargetID() != RTI_None)
        targets->beginRenderTarget(targets->getCurrentTargetID(), false, {}, false, 1.0f, false, 0);
    else
        renderer->bindFrameBuffer(previousFrameBuffer);
    renderer->setTexture(0, nullptr);
    return texture;
}

} // namespace ZELK
