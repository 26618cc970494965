#include "Tessolator/TessRenderQueue.h"

#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/GizmoTransformRenderable.h"
#include "Render/Material.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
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
    mWorldViewProj = world ? *world * mViewProj : mViewProj;
    submit(batch);
}

void TessQueueBase::borrowUniform(const char* name, ShaderParamType type, const void* value, int32_t count)
{
    mMaterial->addShaderParam(name, type, value, count, 0);
}

void TessQueueBase::submitWithDepthFunc(const TessDraw& batch, RenderState::ComparisonFunc func)
{
    if (!mDepth[0])
        return submit(batch);
    DepthStencilDesc desc = *mDepth[0];
    desc.depthFunc = func;
    mMaterial->setDepthState(desc);
    submit(batch);
}

void TessQueueBase::useDepthState(bool secondary)
{
    const int pair = secondary && mDepth[1] ? 1 : 0;
    if (mDepth[pair])
        mMaterial->setDepthState(*mDepth[pair]);
}

void TessQueueBase::submit(const TessDraw& batch)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !batch.vertexBuffer || batch.vertexCount == 0)
        return;
    if (batch.texture)
        mMaterial->setTexture(0, batch.texture);
    if (!mMaterial->active())
        return;
    mRenderInput->setVertexBuffer(batch.vertexBuffer, batch.stride, batch.indexBuffer, batch.indexCount);
    mRenderInput->vertexCount = batch.vertexCount;
    mRenderInput->topology = batch.topology;
    renderer->render(mRenderInput, true, false);
}

void TessRenderQueue::setProgram(ShaderProgram* program, int32_t level, bool depthOnly)
{
    TessQueueBase::setProgram(program);
    mDepthOnly = depthOnly;
    if (depthOnly)
        return;
    if (isUVAnimGroup())
        borrowUniform("uvTime", SPT_VEC4, mUVTime);
    if (isFrameColorGroup())
        borrowUniform("frameColor", SPT_VEC4, mFrameColor);
    static const int32_t depthMapUnit = 1;
    if (level == 1 || level == 2)
        borrowUniform("texSampler_depthmap", SPT_SAMPLER, &depthMapUnit);
}

bool TessRenderQueue::isUVAnimGroup() const
{
    const int32_t kind = mIndex % 15;
    return kind == 2 || kind == 7 || kind == 9;
}

void TessRenderQueue::beginQueue()
{
    const int32_t level = mIndex / 15;
    if (mDepthOnly || (level != 1 && level != 2))
        return;
    Texture* depth = mDepthMap;
    Root* root = Root::getSingletonPtr();
    SceneManager* scene = SceneManager::Instance();
    if (root && root->getEnableRealtimeShadow() > 0.0f && scene && scene->getShadowDepthTarget())
        depth = scene->getShadowDepthTarget();
    if (depth)
        mMaterial->setTexture(1, depth);
}

void TessRenderQueue::drawOne(TessRenderable& renderable, bool lineMode)
{
    if (!renderable.texture) {
        ZELK_LOG_ERROR("TessRenderQueue::_render texture is null");
        return;
    }
    TessManager* manager = TessManager::Instance();
    if (manager)
        manager->recordBatch(renderable.kind, renderable.quadCount);
    if (!mDepthOnly) {
        const int32_t frame = manager ? manager->getUVFrameCounter() : 0;
        if (isUVAnimGroup())
            renderable.uvAnimation(frame, mUVTime);
        if (isFrameColorGroup())
            renderable.frameColour(frame, mFrameColor);
    }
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

ModelPlacement placeModel(const Matrix4& world, bool handView, const Matrix4& viewProj,
                          const Matrix4& handViewMatrix, const Matrix4& secondProjection,
                          const float (&sceneFog)[3][4])
{
    ModelPlacement p;
    std::copy(&sceneFog[0][0], &sceneFog[0][0] + 12, &p.fog[0][0]);
    if (handView) {
        p.worldViewProj = world * handViewMatrix * secondProjection;
        std::fill(p.fog[2], p.fog[2] + 4, 0.0f);
    } else
        p.worldViewProj = world * viewProj;
    return p;
}

template <class R> LitModelQueue<R>::LitModelQueue(int32_t index) : TessQueue<R>(index)
{
    const SceneLiveValues& scene = SceneManager::liveValues();
    this->borrowUniform("matWorld", SPT_MAT4, &mWorld);
    this->borrowUniform("fogParam", SPT_VEC4, mFog, 3);
    this->borrowUniform("mainLightDir", SPT_VEC3, scene.mainLightDir);
    this->borrowUniform("mainLightColor", SPT_VEC4, scene.mainLightColor);
    this->borrowUniform("subLightDir", SPT_VEC3, scene.subLightDir);
    this->borrowUniform("subLightColor", SPT_VEC4, scene.subLightColor);
    this->borrowUniform("brightness", SPT_VEC4, mBrightness);
    this->borrowUniform("ambient", SPT_VEC4, scene.ambientColor);
}

template <class R> void LitModelQueue<R>::beginQueue()
{
    mWorld = Matrix4::IDENTITY;
    std::fill(mBrightness, mBrightness + 4, 1.0f);
    std::copy(&SceneManager::liveValues().fogParams[0][0], &SceneManager::liveValues().fogParams[0][0] + 12,
              &mFog[0][0]);
}

template <class R> void LitModelQueue<R>::place(const Matrix4* world, bool handView, const float* brightness)
{
    mWorld = world ? *world : Matrix4::IDENTITY;
    const Camera* camera = Camera::getActiveCamera();
    const TessManager* manager = TessManager::Instance();
    const ModelPlacement p = placeModel(
        mWorld, handView, this->mViewProj, manager ? manager->firstPersonViewMatrix : Matrix4::IDENTITY,
        camera ? camera->getProjectionMatrix2() : Matrix4::IDENTITY, SceneManager::liveValues().fogParams);
    this->mWorldViewProj = p.worldViewProj;
    std::copy(&p.fog[0][0], &p.fog[0][0] + 12, &mFog[0][0]);
    std::copy(brightness, brightness + 4, mBrightness);
}

template class LitModelQueue<SkinedRenderable>;
template class LitModelQueue<ItemRenderable>;

SkinedRenderQueue::SkinedRenderQueue(int32_t index) : LitModelQueue(index)
{
    borrowUniform("boneMatRows", SPT_VEC4, mNoBones, 1);
}

void SkinedRenderQueue::bindBones(const SkinedRenderable& renderable)
{
    // The rows live in the owner's array; the count follows the owner's bones at every draw.
    if (renderable.boneRows && renderable.boneCount > 0)
        mMaterial->modifyShaderParam("boneMatRows", SPT_VEC4, renderable.boneRows, renderable.boneCount * 3,
                                     0);
    else
        mMaterial->modifyShaderParam("boneMatRows", SPT_VEC4, mNoBones, 1, 0);
}

void SkinedRenderQueue::drawOne(SkinedRenderable& renderable, bool lineMode)
{
    place(renderable.worldMatrix, renderable.handView != 0, renderable.brightness);
    bindBones(renderable);
    submit(renderable.describeDraw(lineMode));
}

void ItemRenderQueue::drawOne(ItemRenderable& item, bool lineMode)
{
    if (!item.mesh)
        return;
    place(&item.worldMatrix, item.firstPerson != 0, item.colour);
    submit(describeBatch(item, lineMode));
}

void EnchantMatrices::read()
{
    if (const TessManager* manager = TessManager::Instance())
        std::copy(manager->enchantMatrices, manager->enchantMatrices + 2, matrices);
}

EnchantItemRenderQueue::EnchantItemRenderQueue(int32_t index) : ItemRenderQueue(index)
{
    borrowUniform("matTexture1", SPT_MAT4, &mEnchant.matrices[0]);
    borrowUniform("matTexture2", SPT_MAT4, &mEnchant.matrices[1]);
}

void EnchantItemRenderQueue::beginQueue()
{
    ItemRenderQueue::beginQueue();
    mEnchant.read();
}

void EnchantItemRenderQueue::drawOne(ItemRenderable& item, bool lineMode)
{
    useDepthState(item.queueKind == 4);
    if (!item.mesh)
        return;
    place(&item.worldMatrix, item.firstPerson != 0, item.colour);
    TessDraw batch = describeBatch(item, lineMode);
    batch.texture = item.glintTexture;
    submit(batch);
}

EnchantSkinedRenderQueue::EnchantSkinedRenderQueue(int32_t index) : SkinedRenderQueue(index)
{
    borrowUniform("matTexture1", SPT_MAT4, &mEnchant.matrices[0]);
    borrowUniform("matTexture2", SPT_MAT4, &mEnchant.matrices[1]);
    borrowUniform("texAtlas", SPT_VEC4, mAtlas);
}

void EnchantSkinedRenderQueue::beginQueue()
{
    SkinedRenderQueue::beginQueue();
    mEnchant.read();
    std::fill(mAtlas, mAtlas + 4, 1.0f);
}

void EnchantSkinedRenderQueue::drawOne(SkinedRenderable& renderable, bool lineMode)
{
    useDepthState(renderable.kind == 6);
    std::copy(renderable.atlasRect, renderable.atlasRect + 4, mAtlas);
    SkinedRenderQueue::drawOne(renderable, lineMode);
}

void GizmoQueueUniforms::borrowGizmoUniforms(TessQueueBase& queue)
{
    queue.borrowUniform("matWorld", SPT_MAT4, &mGizmoWorld);
    queue.borrowUniform("matView", SPT_MAT4, &mGizmoView);
    queue.borrowUniform("matProj", SPT_MAT4, &mGizmoProj);
    queue.borrowUniform("lightPos", SPT_VEC3, mLightPos);
    queue.borrowUniform("objectColor", SPT_VEC3, mObjectColor);
    queue.borrowUniform("scale", SPT_FLOAT, &mScale);
    queue.borrowUniform("alpha", SPT_FLOAT, &mAlpha);
}

TessDraw describeBatch(const GizmoTransformRenderable& gizmo, bool)
{
    return gizmo.describeDraw();
}

GizmoTransformRenderQueue::GizmoTransformRenderQueue(int32_t index) : TessQueue(index)
{
    borrowGizmoUniforms(*this);
}

void GizmoTransformRenderQueue::beginQueue()
{
    // The width the last drawn gizmo left reaches the rasterizer now, at the start of a render.
    if (mRasterizer && mRasterizer->lineWidth != mNextLineWidth) {
        mRasterizer->lineWidth = mNextLineWidth;
        mMaterial->setRasterizerState(*mRasterizer);
    }
}

void GizmoTransformRenderQueue::drawOne(GizmoTransformRenderable& gizmo, bool)
{
    mGizmoView = gizmo.viewMatrix;
    mGizmoProj = gizmo.projMatrix;
    std::copy(&gizmo.lightPos.x, &gizmo.lightPos.x + 3, mLightPos);
    mScale = gizmo.scale;
    const TessDraw batch = gizmo.describeDraw();
    const Matrix4 viewProj = mGizmoView * mGizmoProj;
    for (int32_t part = 1; part <= int32_t(gizmo.getPartCount()); ++part) {
        if (!gizmo.isPartDrawn(part))
            continue;
        mNextLineWidth = gizmo.lineWidth;
        mGizmoWorld = gizmo.getPartMatrix(size_t(part - 1));
        const auto& colours = gizmo.getPartColors();
        if (size_t(part - 1) < colours.size())
            std::copy(&colours[size_t(part - 1)].x, &colours[size_t(part - 1)].x + 3, mObjectColor);
        mWorldViewProj = mGizmoWorld * viewProj;
        mAlpha = kHiddenAlpha;
        submitWithDepthFunc(batch, RenderState::CF_GREATER);
        mAlpha = 1.0f;
        submitWithDepthFunc(batch, RenderState::CF_LESS_EQUAL);
    }
}

GizmoRenderQueue::GizmoRenderQueue(int32_t index) : TessQueue(index)
{
    borrowGizmoUniforms(*this);
}

void GizmoRenderQueue::drawOne(GizmoRenderable& gizmo, bool lineMode)
{
    if (gizmo.quadCount == 0)
        return;
    gizmo.drawn = 1;
    mGizmoView = gizmo.matrices[0];
    mGizmoProj = gizmo.matrices[1];
    std::copy(gizmo.lightPos, gizmo.lightPos + 3, mLightPos);
    mScale = gizmo.scale;
    mAlpha = 1.0f;
    const TessDraw batch = gizmo.describeDraw(lineMode);
    for (const GizmoRenderable::Instance& instance : gizmo.instances) {
        mGizmoWorld = instance.world;
        std::copy(instance.colour, instance.colour + 3, mObjectColor);
        mWorldViewProj = mGizmoWorld * mGizmoView * mGizmoProj;
        submitWithDepthFunc(batch, RenderState::CF_GREATER);
        submitWithDepthFunc(batch, RenderState::CF_LESS);
    }
}

} // namespace ZELK
