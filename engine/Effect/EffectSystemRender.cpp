// The effect system manager's drawing side: the renderable pools that layers borrow from each
// frame, and the main pass that uploads and draws what they wrote.

#include <algorithm>
#include <cstring>

#include "Effect/EffectMaterial.h"
#include "Effect/EffectRenderable.h"
#include "Effect/EffectSystemManager.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Math/Matrix4.h"
#include "Render/RenderInput.h"
#include "Render/RenderState.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgram.h"
#include "Render/ShaderProgramManager.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {

constexpr uint32_t kSharedRenderables = 96, kSharedQuads = 512;
constexpr uint32_t kMergeRenderables = 1024, kMergeQuads = 48;

ShaderProgram* effectProgram()
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    return programs ? programs->getShaderProgram("Effect") : nullptr;
}

BlendDesc blendDesc(BlendDesc::BlendFactor dst, BlendDesc::BlendFactor srcAlpha,
                    BlendDesc::BlendFactor dstAlpha)
{
    BlendDesc desc;
    desc.blendEnable = true;
    desc.srcBlend = BlendDesc::BF_SRC_ALPHA;
    desc.dstBlend = dst;
    desc.srcAlphaBlend = srcAlpha;
    desc.dstAlphaBlend = dstAlpha;
    return desc;
}

void setUniform(ShaderProgram* program, const char* name, const void* value, ShaderParamType type)
{
    const int32_t at = program->getParamPhysicsIndex(name);
    if (at >= 0)
        program->setUniform(at, value, type, 1);
}

} // namespace

EffectSystemManager::MaterialKey EffectSystemManager::makeKey(Texture* texture, uint32_t renderGroup,
                                                              uint32_t alphaMode,
                                                              const EffectMaterial* material)
{
    MaterialKey key{};
    key[0] = uint8_t(~renderGroup);
    key[1] = uint8_t(alphaMode);
    if (material)
        key[2] = uint8_t((material->mUseBloom ? 1 : 0) | (material->mDistortionEnable ? 2 : 0) |
                         (material->mIsSky ? 4 : 0));
    std::memcpy(key.data() + 8, &texture, sizeof texture);
    return key;
}

void EffectSystemManager::createRenderablePool(uint32_t count, uint32_t quads,
                                               std::deque<RenderablePtr>& pool)
{
    for (uint32_t i = 0; i < count; ++i) {
        auto r = std::make_shared<EffectRenderable>();
        r->createVertexPool(quads * 4);
        r->createIndexPool(quads * 6);
        pool.push_back(std::move(r));
    }
}

void EffectSystemManager::initRenderResources()
{
    if (mInitialised)
        return;
    Renderer* renderer = Renderer::getSingletonPtr();
    if (ShaderProgram* program = effectProgram(); renderer && program)
        mRenderInput = renderer->createRenderInput(
            {{VS_POSITION, PF_RGB32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}, {VS_TEXCOORD, PF_RG32_FLOAT}},
            program);
    if (renderer) {
        mBlendAlpha = renderer->createBlendState(
            blendDesc(BlendDesc::BF_INV_SRC_ALPHA, BlendDesc::BF_SRC_ALPHA, BlendDesc::BF_INV_SRC_ALPHA));
        mBlendAdditive =
            renderer->createBlendState(blendDesc(BlendDesc::BF_ONE, BlendDesc::BF_ONE, BlendDesc::BF_ZERO));
        DepthStencilDesc depth;
        depth.writeDepth = false;
        mDepthState = renderer->createDepthStencilState(depth);
        RasterizerDesc raster;
        raster.cullMode = RasterizerDesc::CULL_NONE;
        mRasterizerState = renderer->createRasterizerState(raster);
    }
    createRenderablePool(kSharedRenderables, kSharedQuads, mFreeRenderables);
    createRenderablePool(kMergeRenderables, kMergeQuads, mFreeMergeRenderables);
    mInitialised = true;
    if (SceneManager* scene = SceneManager::Instance())
        mEffectQueue = scene->findRenderQueueByName("Effect");
    if (mEffectQueue)
        mEffectQueue->setBeginListener(&mManualRender);
}

void EffectSystemManager::releaseRenderResources()
{
    if (!mInitialised)
        return;
    if (mEffectQueue && mEffectQueue->getBeginListener() == &mManualRender)
        mEffectQueue->setBeginListener(nullptr);
    mEffectQueue = nullptr;
    delete mRasterizerState;
    delete mDepthState;
    delete mBlendAdditive;
    delete mBlendAlpha;
    delete mRenderInput;
    mRasterizerState = nullptr;
    mDepthState = nullptr;
    mBlendAdditive = mBlendAlpha = nullptr;
    mRenderInput = nullptr;
    mFreeRenderables.clear();
    mFreeMergeRenderables.clear();
    mSharedRenderables.clear();
    mMergeRenderables.clear();
    mUsedRenderables.clear();
    mInitialised = false;
}

EffectRenderable* EffectSystemManager::getRenderable(Texture* texture, uint32_t renderGroup,
                                                     uint32_t alphaMode, EffectMaterial* material,
                                                     uint32_t vertexCount, uint32_t indexCount,
                                                     bool mergeable)
{
    const MaterialKey key = makeKey(texture, renderGroup, alphaMode, material);
    if (!mergeable) {
        for (auto [it, end] = mSharedRenderables.equal_range(key); it != end; ++it)
            if (it->second->hasRoom(vertexCount, indexCount)) {
                it->second->mSortDistance = 1000.0f;
                return it->second.get();
            }
    }
    std::deque<RenderablePtr>& pool = mergeable ? mFreeMergeRenderables : mFreeRenderables;
    if (pool.empty()) {
        static bool reported = false;
        if (!reported)
            ZELK_LOG_ERROR("Effect renderable exhausted. Later same error will be omitted");
        reported = true;
        return nullptr;
    }
    RenderablePtr r = std::move(pool.front());
    pool.pop_front();
    (mergeable ? mMergeRenderables : mSharedRenderables).emplace(key, r);
    mUsedRenderables.push_back(r);
    r->bindMaterial(texture, int32_t(renderGroup), int32_t(alphaMode), material);
    r->resetCounters();
    return r.get();
}

void EffectSystemManager::recycleRenderables()
{
    for (auto& entry : mSharedRenderables)
        mFreeRenderables.push_back(std::move(entry.second));
    for (auto& entry : mMergeRenderables)
        mFreeMergeRenderables.push_back(std::move(entry.second));
    mSharedRenderables.clear();
    mMergeRenderables.clear();
    mUsedRenderables.clear();
}

void EffectSystemManager::mergeRenderable(EffectRenderable& target, const EffectRenderable& source)
{
    target.setColorFactor(source.getColorFactor());
    target.setTintColor(source.getTintColor());
    uint32_t base = 0;
    EffectVertexFmt* v = nullptr;
    uint16_t* i = nullptr;
    if (source.m_VertexNum < 4 || !target.getLockPtr(4, 6, base, v, i)) {
        ZELK_LOG_ERROR("EffectLayer2DBillBoard: Failed to getLockPtr");
        return;
    }
    std::memcpy(v, source.getVertices(), 4 * sizeof(EffectVertexFmt));
    const uint16_t b = uint16_t(base);
    const uint16_t order[6] = {
        b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
    std::memcpy(i, order, sizeof order);
}

std::vector<EffectSystemManager::RenderablePtr> EffectSystemManager::buildDrawList()
{
    std::vector<RenderablePtr> list;
    for (const auto& entry : mSharedRenderables)
        list.push_back(entry.second);
    std::vector<std::pair<MaterialKey, RenderablePtr>> quads(mMergeRenderables.begin(),
                                                             mMergeRenderables.end());
    std::stable_sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) {
        return a.second->mSortDistance > b.second->mSortDistance;
    });
    std::vector<size_t> starts;
    for (size_t k = 0; k < quads.size(); ++k)
        if (k == 0 || quads[k].first != quads[k - 1].first)
            starts.push_back(k);
    starts.push_back(quads.size());
    // Only the nearest runs are drawn when a frame holds more than the batch limit.
    constexpr size_t kMaxBoundaries = 512;
    const size_t first = starts.size() > kMaxBoundaries ? starts.size() - kMaxBoundaries : 0;
    for (size_t run = first; run + 1 < starts.size(); ++run) {
        const size_t begin = starts[run], n = starts[run + 1] - begin;
        RenderablePtr target = quads[begin].second;
        size_t from = begin + 1;
        if (n > kMergeQuads) {
            const EffectRenderable& head = *quads[begin].second;
            target = std::make_shared<EffectRenderable>();
            target->bindMaterial(head.getTexture(), int32_t(head.mRenderGroup), int32_t(head.mBlendKind),
                                 head.getMaterial());
            target->mAttachFlag = head.mAttachFlag;
            target->mSortDistance = head.mSortDistance;
            target->createVertexPool(uint32_t(n * 4));
            target->createIndexPool(uint32_t(n * 6));
            from = begin;
        }
        for (size_t k = from; k < begin + n; ++k)
            mergeRenderable(*target, *quads[k].second);
        list.push_back(std::move(target));
    }
    return list;
}

void EffectSystemManager::renderEffects(bool uiPass, const Matrix4* viewProj, bool uiDepth)
{
    (void)uiDepth;
    if (!mRenderEnabled) {
        recycleRenderables();
        return;
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    ShaderProgram* program = effectProgram();
    if (!mUsedRenderables.empty() && renderer && program && mRenderInput) {
        Matrix4 wvp = Matrix4::IDENTITY;
        if (viewProj)
            wvp = *viewProj;
        else if (const Camera* camera = Camera::getActiveCamera())
            wvp = camera->getViewProjectionMatrix();
        const int32_t unit = 0;
        renderer->setDepthStencilState(mDepthState);
        renderer->setRasterizerState(mRasterizerState);
        for (const RenderablePtr& r : buildDrawList()) {
            r->flushSortedQuads();
            if (r->m_VertexNum == 0)
                continue;
            const float alpha[4] = {std::abs(r->getColorFactor()), 1, 1, 1};
            program->bind();
            setUniform(program, "matWVP", &wvp, SPT_MAT4);
            setUniform(program, "texSampler", &unit, SPT_SAMPLER);
            setUniform(program, "alpha", alpha, SPT_VEC4);
            program->bindUniforms();
            r->uploadBuffers();
            if (r->mBlendKind == 0)
                renderer->setBlendState(mBlendAlpha);
            else if (r->mBlendKind == 1)
                renderer->setBlendState(mBlendAdditive);
            renderer->setTexture(0, r->getTexture());
            mRenderInput->setVertexBuffer(r->getVertexBuffer(), sizeof(EffectVertexFmt), r->getIndexBuffer(),
                                          r->m_IndexNum);
            mRenderInput->vertexCount = r->m_VertexNum;
            renderer->render(mRenderInput, true, false);
        }
    }
    if (uiPass || !mDistortionEnabled)
        recycleRenderables();
}

} // namespace ZELK
