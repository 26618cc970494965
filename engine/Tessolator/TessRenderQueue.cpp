#include "Tessolator/TessRenderQueue.h"

#include "Log/Log.h"
#include "Render/GizmoTransformRenderable.h"
#include "Render/Material.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Scene/Camera.h"
#include "Tessolator/TessManager.h"

namespace ZELK {

TessQueueBase::TessQueueBase(int32_t index) : mIndex(index)
{
    mMaterial = new Material("TessQueue");
    mMaterial->addRef();
    mMaterial->beginShaderParams(1);
    mMaterial->addShaderParam("matWVP", SPT_MAT4, &mWorldViewProj, 1, 0);
}

TessQueueBase::~TessQueueBase()
{
    delete mRenderInput;
    mMaterial->release();
}

void TessQueueBase::setProgram(ShaderProgram* program)
{
    mProgram = program;
    mMaterial->setProgram(program);
}

void TessQueueBase::setSamplerState(uint32_t unit, const SamplerState::SamplerDesc& desc)
{
    if (unit >= 4)
        return;
    mSamplers[unit] = std::make_unique<SamplerState::SamplerDesc>(desc);
    mMaterial->setSamplerState(unit, desc);
}

void TessQueueBase::setBlendState(const BlendDesc& desc)
{
    mBlend[0] = std::make_unique<BlendDesc>(desc);
    selectSecondaryStates(mSecondarySelected);
}

void TessQueueBase::setSecondaryBlendState(const BlendDesc& desc)
{
    mBlend[1] = std::make_unique<BlendDesc>(desc);
}

void TessQueueBase::setDepthStencilState(const DepthStencilDesc& desc)
{
    mDepth[0] = std::make_unique<DepthStencilDesc>(desc);
    selectSecondaryStates(mSecondarySelected);
}

void TessQueueBase::setSecondaryDepthStencilState(const DepthStencilDesc& desc)
{
    mDepth[1] = std::make_unique<DepthStencilDesc>(desc);
}

void TessQueueBase::setRasterizerState(const RasterizerDesc& desc)
{
    mRasterizer = std::make_unique<RasterizerDesc>(desc);
    mMaterial->setRasterizerState(desc);
}

void TessQueueBase::setRenderInput(const std::vector<RenderInput::VertexElement>& layout)
{
    delete mRenderInput;
    mRenderInput = nullptr;
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer && mProgram)
        mRenderInput = renderer->createRenderInput(layout, mProgram);
}

void TessQueueBase::selectSecondaryStates(bool secondary)
{
    mSecondarySelected = secondary && mBlend[1] && mDepth[1];
    const int pair = mSecondarySelected ? 1 : 0;
    if (mBlend[pair])
        mMaterial->setBlendState(*mBlend[pair]);
    if (mDepth[pair])
        mMaterial->setDepthState(*mDepth[pair]);
}

const SamplerState::SamplerDesc* TessQueueBase::getSamplerDesc(uint32_t unit) const
{
    return unit < 4 ? mSamplers[unit].get() : nullptr;
}

bool TessQueueBase::beginDraw(const Matrix4* viewProj)
{
    if (!mProgram || !mRenderInput) {
        if (!mMissingProgramLogged)
            ZELK_LOG_ERROR("tessellation queue %d has no shader program; its draws are skipped", mIndex);
        mMissingProgramLogged = true;
        return false;
    }
    mViewProj = viewProj ? *viewProj : Camera::getActiveViewProjection();
    return true;
}

void TessQueueBase::draw(const TessDraw& batch, const Matrix4* world)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !batch.vertexBuffer || batch.vertexCount == 0)
        return;
    mWorldViewProj = world ? *world * mViewProj : mViewProj;
    if (batch.texture)
        mMaterial->setTexture(0, batch.texture);
    if (!mMaterial->active())
        return;
    mRenderInput->setVertexBuffer(batch.vertexBuffer, batch.stride, batch.indexBuffer, batch.indexCount);
    mRenderInput->vertexCount = batch.vertexCount;
    mRenderInput->topology = batch.topology;
    renderer->render(mRenderInput, true, false);
}

void TessRenderQueue::setProgram(ShaderProgram* program, int32_t, bool depthOnly)
{
    TessQueueBase::setProgram(program);
    mDepthOnly = depthOnly;
}

void TessRenderQueue::drawOne(TessRenderable& renderable, bool lineMode)
{
    if (!renderable.texture) {
        ZELK_LOG_ERROR("TessRenderQueue::_render texture is null");
        return;
    }
    if (TessManager* manager = TessManager::Instance())
        manager->recordBatch(renderable.kind, renderable.quadCount);
    draw(renderable.describeDraw(lineMode));
}

void WaterRenderQueue::setProgram(ShaderProgram* program, int32_t surfaceKind)
{
    TessQueueBase::setProgram(program);
    mSurfaceKind = surfaceKind;
}

void WaterRenderQueue::drawOne(WaterRenderable& renderable, bool lineMode)
{
    TessDraw batch = renderable.describeDraw(lineMode);
    if (TessManager* manager = TessManager::Instance())
        batch.texture = manager->getWaterNormalTexture();
    draw(batch);
}

void ItemRenderQueue::drawOne(ItemRenderable& item, bool lineMode)
{
    if (item.mesh)
        draw(describeBatch(item, lineMode), &item.worldMatrix);
}

TessDraw describeBatch(const GizmoTransformRenderable& gizmo, bool)
{
    return gizmo.describeDraw();
}

void GizmoTransformRenderQueue::drawOne(GizmoTransformRenderable& gizmo, bool)
{
    const TessDraw batch = gizmo.describeDraw();
    for (int32_t part = 1; part <= int32_t(gizmo.getPartCount()); ++part)
        if (gizmo.isPartDrawn(part)) {
            const Matrix4 world = gizmo.getPartMatrix(part - 1);
            draw(batch, &world);
        }
}

} // namespace ZELK
