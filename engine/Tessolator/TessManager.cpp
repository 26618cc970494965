#include "Tessolator/TessManager.h"

#include "Tessolator/TessCloudObjects.h"

#include <algorithm>

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/GizmoTransformRenderable.h"
#include "Render/RenderTarget.h"
#include "Render/Renderer.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/Camera.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessBaseRenderer.h"
#include "Tessolator/TessObject.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

using Sampler = SamplerState::SamplerDesc;
using SS = SamplerState;
using RS = RenderState;

struct Scope
{
    explicit Scope(const char* label) : cpu(label), gpu(label) {}
    CPUTimerScope cpu;
    GPUTimerScope gpu;
};

RenderSettings* settings()
{
    Root* root = Root::getSingletonPtr();
    return root ? &root->render : nullptr;
}

bool cameraListOn()
{
    const RenderSettings* s = settings();
    return s && s->cameraListRender;
}

Sampler sampler(SS::FilterOption min, SS::FilterOption mag, SS::FilterOption mip, SS::AddressMode uv,
                SS::AddressMode w = SS::AM_WRAP)
{
    Sampler d;
    d.minFilter = min;
    d.magFilter = mag;
    d.mipFilter = mip;
    d.addrUMode = d.addrVMode = uv;
    d.addrWMode = w;
    return d;
}

BlendDesc blend(bool on, BlendDesc::BlendFactor src, BlendDesc::BlendFactor dst,
                BlendDesc::BlendFactor srcAlpha, BlendDesc::BlendFactor dstAlpha, uint8_t mask = CMASK_ALL)
{
    BlendDesc d;
    d.blendEnable = on;
    d.srcBlend = src;
    d.dstBlend = dst;
    d.srcAlphaBlend = srcAlpha;
    d.dstAlphaBlend = dstAlpha;
    d.colorWriteMask = mask;
    return d;
}

BlendDesc alphaBlend(BlendDesc::BlendFactor srcAlpha = BlendDesc::BF_SRC_ALPHA,
                     BlendDesc::BlendFactor dstAlpha = BlendDesc::BF_INV_SRC_ALPHA)
{
    return blend(true, BlendDesc::BF_SRC_ALPHA, BlendDesc::BF_INV_SRC_ALPHA, srcAlpha, dstAlpha);
}

BlendDesc blendOff()
{
    return blend(false, BlendDesc::BF_ONE, BlendDesc::BF_ZERO, BlendDesc::BF_ONE, BlendDesc::BF_ZERO);
}

BlendDesc colourWritesOff()
{
    return blend(false, BlendDesc::BF_ONE, BlendDesc::BF_ZERO, BlendDesc::BF_ONE, BlendDesc::BF_ZERO, 0);
}

DepthStencilDesc depth(bool test, bool write, RS::ComparisonFunc func)
{
    DepthStencilDesc d;
    d.depthEnable = test;
    d.writeDepth = write;
    d.depthFunc = func;
    return d;
}

RasterizerDesc raster(RasterizerDesc::CullMode cull, float lineWidth = 1.0f)
{
    RasterizerDesc d;
    d.polygonMode = RasterizerDesc::PM_FILL;
    d.cullMode = cull;
    d.lineWidth = lineWidth;
    d.depthClipEnable = true;
    return d;
}

ShaderProgram* program(const std::string& name)
{
    ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr();
    return programs && !name.empty() ? programs->findShaderProgram(name) : nullptr;
}

// The state set of one tessellated kind (blend and depth absent where the kind has none).
struct TessKindStates
{
    const char* program;
    SS::FilterOption mip;
    SS::AddressMode address;
    int blend;     // 0 none, 1 colour writes off, 2 multiply, 3 alpha, 4 additive colour
    int depth;     // 0 none, 1 test no write LESS, 2 test no write LESS_EQUAL, 3 test write LESS_EQUAL
    int secondary; // 0 none, 1 alpha blend + test no write LESS_EQUAL, 2 alpha blend only
    bool rasterizer;
};

constexpr TessKindStates kTessKindStates[14] = {
    {"Tess_Solid", SS::FO_LINEAR, SS::AM_WRAP, 0, 0, 0, false},
    {"Tess_Solid", SS::FO_NONE, SS::AM_WRAP, 0, 0, 0, false},
    {"Tess_UV_Anim", SS::FO_LINEAR, SS::AM_WRAP, 0, 0, 0, false},
    {"Tess_Solid", SS::FO_LINEAR, SS::AM_WRAP, 0, 0, 0, true},
    {"Tess_Pure_Color", SS::FO_LINEAR, SS::AM_WRAP, 0, 0, 0, false},
    {"Tess_Solid", SS::FO_LINEAR, SS::AM_WRAP, 0, 1, 0, true},
    {"Tess_Solid", SS::FO_NONE, SS::AM_BORDER, 1, 0, 1, true},
    {"Tess_Transparent_UV_Anim", SS::FO_NONE, SS::AM_CLAMP, 1, 3, 1, true},
    {"Tess_Transparent", SS::FO_NONE, SS::AM_CLAMP, 2, 2, 0, true},
    {"Tess_Transparent_UV_Anim", SS::FO_NONE, SS::AM_CLAMP, 3, 1, 0, true},
    {"Tess_Solid", SS::FO_LINEAR, SS::AM_CLAMP, 4, 2, 0, true},
    {"Tess_Solid", SS::FO_LINEAR, SS::AM_WRAP, 0, 1, 0, true},
    {"Tess_Solid_Depth", SS::FO_NONE, SS::AM_BORDER, 1, 3, 2, true},
    {"Tess_Frame_Color", SS::FO_NONE, SS::AM_BORDER, 1, 3, 1, true},
};

// Within a level the queues are built in this order.
constexpr int32_t kTessBuildOrder[14] = {0, 4, 3, 11, 5, 1, 2, 6, 13, 12, 7, 8, 9, 10};

BlendDesc tessBlend(int kind)
{
    switch (kind) {
    case 1:
        return colourWritesOff();
    case 2:
        return blend(true, BlendDesc::BF_DST_COLOR, BlendDesc::BF_SRC_COLOR, BlendDesc::BF_DST_ALPHA,
                     BlendDesc::BF_SRC_ALPHA);
    case 3:
        return alphaBlend();
    default:
        return blend(true, BlendDesc::BF_SRC_ALPHA, BlendDesc::BF_ONE, BlendDesc::BF_SRC_ALPHA,
                     BlendDesc::BF_INV_SRC_ALPHA);
    }
}

DepthStencilDesc tessDepth(int kind)
{
    switch (kind) {
    case 1:
        return depth(true, false, RS::CF_LESS);
    case 2:
        return depth(true, false, RS::CF_LESS_EQUAL);
    default:
        return depth(true, true, RS::CF_LESS_EQUAL);
    }
}

template <class Q> Q* slot(const std::unique_ptr<Q>* table, size_t size, int32_t index)
{
    return index >= 0 && size_t(index) < size ? table[index].get() : nullptr;
}

GPUBuffer* createIndexBuffer(const std::vector<uint16_t>& indices)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return nullptr;
    Buffer empty(uint32_t(indices.size() * sizeof(uint16_t)));
    GPUBuffer* buffer = renderer->createIndexBuffer(6, empty);
    if (buffer) {
        Buffer data(uint32_t(indices.size() * sizeof(uint16_t)), const_cast<uint16_t*>(indices.data()),
                    false);
        buffer->updateData(0, data);
    }
    return buffer;
}

bool isSkybox(const TessObject& object)
{
    return object.getKind() == TessObject::Skybox;
}
bool isNotSkybox(const TessObject& object)
{
    return !isSkybox(object);
}
bool isVolumetricCloud(const TessObject& object)
{
    return object.getKind() == TessObject::VolumetricCloud;
}
bool isNotVolumetricCloud(const TessObject& object)
{
    return !isVolumetricCloud(object);
}

} // namespace

TessManager::TessManager()
{
    const int32_t groups[] = {63, 21, 37, 38, 22, 25, 41, 42, 26};
    for (int32_t i = 0; i < 9; ++i) {
        mGroupByIndex[i] = groups[i];
        mIndexByGroup[groups[i]] = i;
    }
}

TessManager::~TessManager()
{
    delete mBaseRenderer;
    destroy();
    for (TessObject* object : mBeforeObjects)
        delete object;
    for (TessObject* object : mAfterObjects)
        delete object;
}

std::string TessManager::buildShaderName(const std::string& base, int32_t level)
{
    static const char* const suffixes[] = {"_low", "_middle", "_high"};
    return level >= 0 && level < kLevels ? base + suffixes[level] : std::string();
}

std::vector<uint16_t> TessManager::quadTriangleIndices(uint32_t quads)
{
    std::vector<uint16_t> out;
    out.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint16_t b = uint16_t(q * 4);
        for (uint16_t i : {b, uint16_t(b + 2), uint16_t(b + 1), b, uint16_t(b + 3), uint16_t(b + 2)})
            out.push_back(i);
    }
    return out;
}

std::vector<uint16_t> TessManager::quadLineIndices(uint32_t quads)
{
    std::vector<uint16_t> out;
    out.reserve(quads * 8);
    for (uint32_t q = 0; q < quads; ++q) {
        const uint16_t b = uint16_t(q * 4);
        for (uint16_t i : {0, 1, 1, 2, 2, 3, 3, 0})
            out.push_back(uint16_t(b + i));
    }
    return out;
}

std::vector<uint16_t> TessManager::fanIndices(uint32_t triangles)
{
    std::vector<uint16_t> out;
    out.reserve(triangles * 3);
    for (uint32_t k = 0; k < triangles; ++k)
        for (uint32_t i : {0u, k + 1, k + 2})
            out.push_back(uint16_t(i));
    return out;
}

void TessManager::initialize()
{
    if (mInitialized)
        return;
    buildVertexLayouts();
    for (int32_t level = 0; level < kLevels; ++level)
        buildTessQueues(level);
    buildWaterQueues();
    buildOtherQueues();
    mInitialized = true;
}

void TessManager::buildVertexLayouts()
{
    const RenderInput::VertexElement P{VS_POSITION, PF_RGB32_FLOAT}, N{VS_NORMAL, PF_RGB32_FLOAT},
        C{VS_COLOR, PF_RGBA8_UNORM}, T{VS_TEXCOORD, PF_RG32_FLOAT};
    const RenderSettings* s = settings();
    std::vector<RenderInput::VertexElement> block = {{VS_POSITION, PF_RGBA16_UINT},
                                                     {VS_TEXCOORD, PF_RG16_UINT},
                                                     {VS_COLOR1, PF_RGBA16_UINT},
                                                     {VS_COLOR, PF_RGBA8_UINT}};
    if (!s || s->glesVersion >= 3)
        block.push_back({VS_TEXINDEX, PF_RG16_UINT});
    block.push_back({VS_NORMAL, PF_RGBA8_UINT});
    const std::vector<RenderInput::VertexElement> packed = {{VS_POSITION, PF_RGBA8_UINT},
                                                            {VS_TEXCOORD, PF_RG16_UINT},
                                                            {VS_TEXCOORD1, PF_RGBA8_UINT},
                                                            {VS_COLOR, PF_RGBA8_UINT}};
    mLayouts[1] = block;
    mLayouts[2] = packed;
    mLayouts[3] = {{VS_POSITION, PF_RGB16_UINT}};
    mLayouts[4] = {P, N, C, T, {VS_BLENDINDICES, PF_R32_FLOAT}};
    mLayouts[5] = packed;
    mLayouts[6] = {P, N, C, T};
    mLayouts[7] = {{VS_POSITION, PF_RGBA8_UINT},
                   {VS_TEXCOORD, PF_RG16_UINT},
                   {VS_TEXCOORD1, PF_RGBA8_UINT},
                   {VS_COLOR, PF_RGBA8_UNORM}};
    mLayouts[8] = {P, C, T, {VS_TEXCOORD1, PF_BGRA8_UNORM}};
    mLayouts[9] = {P, C, T};
    mLayouts[10] = {P, T, C};
    mLayouts[11] = {P, C};
    mLayouts[12] = {P, C, T};
    mLayouts[13] = {P, C};
    mLayouts[14] = {P, N};
    mLayouts[15] = {P, N};
    mLayouts[16] = {P};
    mLayouts[17] = {P, N};
}

void TessManager::buildTessQueues(int32_t level)
{
    const Sampler aux = sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_NONE, SS::AM_CLAMP);
    for (int32_t kind : kTessBuildOrder) {
        const TessKindStates& k = kTessKindStates[kind];
        auto queue = std::make_unique<TessRenderQueue>(15 * level + kind);
        queue->setProgram(program(buildShaderName(k.program, level)), level, kind == 12);
        queue->setSamplerState(0, sampler(SS::FO_POINT, SS::FO_POINT, k.mip, k.address));
        if (kind != 12) {
            queue->setSamplerState(1, aux);
            if (kind != 5 && kind != 11)
                queue->setSamplerState(2, aux);
        }
        if (k.blend)
            queue->setBlendState(tessBlend(k.blend));
        if (k.depth)
            queue->setDepthStencilState(tessDepth(k.depth));
        if (k.secondary) {
            queue->setSecondaryBlendState(alphaBlend());
            if (k.secondary == 1)
                queue->setSecondaryDepthStencilState(depth(true, false, RS::CF_LESS_EQUAL));
        }
        if (k.rasterizer)
            queue->setRasterizerState(raster(RasterizerDesc::CULL_NONE));
        queue->setRenderInput(mLayouts[1]);
        mTessQueues[size_t(15 * level + kind)] = std::move(queue);
    }
}

void TessManager::buildWaterQueues()
{
    for (int32_t level = 0; level < kLevels; ++level)
        for (int32_t kind = 0; kind < 2; ++kind) {
            auto queue = std::make_unique<WaterRenderQueue>(3 * level + kind);
            queue->setProgram(program(buildShaderName(kind ? "Tess_Water_Surface" : "Tess_Water", level)),
                              kind);
            queue->setSamplerState(0, sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_LINEAR, SS::AM_WRAP));
            for (uint32_t unit = 1; unit < 4; ++unit)
                queue->setSamplerState(unit,
                                       sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_NONE, SS::AM_CLAMP));
            queue->setBlendState(blend(true, BlendDesc::BF_SRC_ALPHA, BlendDesc::BF_INV_SRC_ALPHA,
                                       BlendDesc::BF_INV_SRC_ALPHA, BlendDesc::BF_ZERO));
            queue->setDepthStencilState(depth(true, true, RS::CF_LESS_EQUAL));
            queue->setRasterizerState(raster(kind ? RasterizerDesc::CULL_NONE : RasterizerDesc::CULL_BACK));
            queue->setRenderInput(mLayouts[3]);
            mWaterQueues[size_t(3 * level + kind)] = std::move(queue);
        }
}

namespace {

// Program, sampler, blend, depth and rasterizer of one queue, then its render input.
template <class Q>
std::unique_ptr<Q>
makeQueue(int32_t index, const char* programName, const Sampler* samplerDesc, const BlendDesc& blendDesc,
          const DepthStencilDesc& depthDesc, const RasterizerDesc& rasterDesc,
          const std::vector<RenderInput::VertexElement>& layout, bool twoDepthStates = false)
{
    auto queue = std::make_unique<Q>(index);
    queue->setProgram(program(programName));
    if (samplerDesc)
        queue->setSamplerState(0, *samplerDesc);
    queue->setBlendState(blendDesc);
    queue->setDepthStencilState(depthDesc);
    if (twoDepthStates) {
        DepthStencilDesc off = depthDesc;
        off.depthEnable = false;
        queue->setSecondaryDepthStencilState(off);
    }
    queue->setRasterizerState(rasterDesc);
    queue->setRenderInput(layout);
    return queue;
}

RasterizerDesc withBias(RasterizerDesc d, float bias, float factor = 0.0f)
{
    d.depthBias = bias;
    d.depthBiasFactor = factor;
    return d;
}

} // namespace

void TessManager::buildOtherQueues()
{
    const auto cullBack = raster(RasterizerDesc::CULL_BACK);
    const auto cullNone = raster(RasterizerDesc::CULL_NONE);
    const Sampler pointLinearWrap = sampler(SS::FO_POINT, SS::FO_POINT, SS::FO_LINEAR, SS::AM_WRAP);
    const BlendDesc additive =
        blend(true, BlendDesc::BF_ONE, BlendDesc::BF_ONE, BlendDesc::BF_ONE, BlendDesc::BF_ONE);

    struct Skined
    {
        int32_t slot;
        const char* program;
        BlendDesc blend;
        DepthStencilDesc depth;
    };
    const Skined skined[] = {
        {0, "mcSkined_Solid", blendOff(), depth(true, true, RS::CF_LESS)},
        {1, "mcSkined_Solid", additive, depth(true, false, RS::CF_LESS_EQUAL)},
        {4, "mcSkined_Solid", alphaBlend(), depth(false, false, RS::CF_LESS)},
        {3, "mcSkined_Transparent", alphaBlend(), depth(true, false, RS::CF_LESS)},
        {7, "mcSkined_Transparent", alphaBlend(), depth(true, false, RS::CF_ALWAYS)},
    };
    for (const Skined& s : skined)
        mSkinedQueues[size_t(s.slot)] = makeQueue<SkinedRenderQueue>(s.slot, s.program, &pointLinearWrap,
                                                                     s.blend, s.depth, cullBack, mLayouts[4]);

    const Skined items[] = {
        {0, "mcItem", blendOff(), depth(true, true, RS::CF_LESS)},
        {1, "mcItem", alphaBlend(), depth(true, true, RS::CF_LESS)},
        {5, "mcItem", alphaBlend(), depth(true, true, RS::CF_ALWAYS)},
        {2, "mcItem", blendOff(), depth(false, false, RS::CF_LESS)},
    };
    for (const Skined& s : items)
        mItemQueues[size_t(s.slot)] =
            makeQueue<ItemRenderQueue>(s.slot, s.program, nullptr, s.blend, s.depth, cullBack, mLayouts[6]);

    const Sampler noMipWrap = sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_NONE, SS::AM_WRAP);
    const Sampler noMipClamp = sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_NONE, SS::AM_CLAMP);
    for (int32_t i = 0; i < 7; ++i) {
        const bool cullBackFace = i == 1 || i == 5 || i == 6;
        mStandardQueues[size_t(i)] = makeQueue<StandardRenderQueue>(
            i, i < 3 ? "mcStandard" : "mcStandardUI", i < 3 ? &noMipWrap : &noMipClamp,
            i == 0 ? blendOff() : alphaBlend(), depth(i != 4 && i != 6, true, RS::CF_LESS),
            withBias(cullBackFace ? cullBack : cullNone, -1.0f), mLayouts[9]);
    }

    const char* fxPrograms[] = {"Tess_Fx", "Tess_Fx", "Tess_Snow"};
    for (int32_t i = 0; i < 3; ++i)
        mFxQueues[size_t(i)] =
            makeQueue<FxRenderQueue>(i, fxPrograms[i], &pointLinearWrap,
                                     i == 0 ? blend(true, BlendDesc::BF_ONE, BlendDesc::BF_ZERO,
                                                    BlendDesc::BF_ZERO, BlendDesc::BF_ZERO)
                                            : alphaBlend(BlendDesc::BF_ZERO, BlendDesc::BF_ONE),
                                     depth(true, i == 0, RS::CF_LESS), cullNone, mLayouts[8]);

    const Sampler enchant = sampler(SS::FO_LINEAR, SS::FO_LINEAR, SS::FO_LINEAR, SS::AM_CLAMP);
    const BlendDesc replace =
        blend(true, BlendDesc::BF_ONE, BlendDesc::BF_ZERO, BlendDesc::BF_ONE, BlendDesc::BF_ZERO);
    mEnchantItemQueue = makeQueue<EnchantItemRenderQueue>(
        0, "mcItemEnchant", &enchant, replace, depth(true, false, RS::CF_LESS), cullBack, mLayouts[6], true);
    mEnchantSkinedQueue =
        makeQueue<EnchantSkinedRenderQueue>(0, "mcSkined_Enchant", &enchant, replace,
                                            depth(true, false, RS::CF_LESS), cullBack, mLayouts[4], true);

    const BlendDesc lineAlpha = alphaBlend(BlendDesc::BF_INV_DST_ALPHA, BlendDesc::BF_ONE);
    mLineQueues[0] =
        makeQueue<LineRenderQueue>(0, "Tess_Line", nullptr, blendOff(), depth(true, false, RS::CF_LESS),
                                   raster(RasterizerDesc::CULL_BACK, 2.0f), mLayouts[11]);
    mLineQueues[1] =
        makeQueue<LineRenderQueue>(1, "Tess_Line", nullptr, blendOff(), depth(false, false, RS::CF_LESS),
                                   raster(RasterizerDesc::CULL_BACK, 1.0f), mLayouts[11]);
    mLineQueues[2] =
        makeQueue<LineRenderQueue>(2, "Tess_Line", nullptr, lineAlpha, depth(false, false, RS::CF_LESS),
                                   raster(RasterizerDesc::CULL_BACK, 4.0f), mLayouts[11]);
    mLineQueues[3] = makeQueue<LineRenderQueue>(
        3, "Tess_Line", nullptr, lineAlpha, depth(true, false, RS::CF_LESS),
        withBias(raster(RasterizerDesc::CULL_NONE, 4.0f), -100.0f, 8.0f), mLayouts[11]);

    const char* fontPrograms[] = {"mcFontOld", "mcFont", "mcFont"};
    for (int32_t i = 0; i < 3; ++i) {
        const Sampler s =
            sampler(SS::FO_LINEAR, SS::FO_LINEAR, i == 0 ? SS::FO_LINEAR : SS::FO_NONE, SS::AM_CLAMP);
        mFontQueues[size_t(i)] =
            makeQueue<FontRenderQueue>(i, fontPrograms[i], &s,
                                       i == 0 ? alphaBlend(BlendDesc::BF_INV_DST_ALPHA, BlendDesc::BF_ONE)
                                              : alphaBlend(BlendDesc::BF_ZERO, BlendDesc::BF_ONE),
                                       depth(true, false, RS::CF_LESS), cullBack, mLayouts[12], true);
    }

    mWidgetQueue = makeQueue<WidgetRenderQueue>(
        0, "Tess_Widget", nullptr, blendOff(), depth(true, false, RS::CF_LESS), cullNone, mLayouts[13], true);
    mGizmoQueue = makeQueue<GizmoRenderQueue>(0, "Tess_Gizmo", nullptr, blendOff(),
                                              depth(true, true, RS::CF_LESS), cullNone, mLayouts[14], true);
    const BlendDesc gizmoAlpha = alphaBlend(BlendDesc::BF_ONE, BlendDesc::BF_ZERO);
    if (!mSecondGizmoQueue)
        mSecondGizmoQueue =
            makeQueue<SecondGizmoRenderQueue>(0, "Tess_Gizmo", nullptr, gizmoAlpha,
                                              depth(true, false, RS::CF_LESS), cullNone, mLayouts[15], true);
    mPureColorBlockQueue =
        makeQueue<PureColorBlockRenderQueue>(0, "Tess_PureColorBlock", nullptr, blendOff(),
                                             depth(true, true, RS::CF_LESS), cullBack, mLayouts[16], true);
    buildIndexBuffers();
    mPictureFactory = std::make_unique<TessPictureFactory>();
    mPictureFactory->setProgram(program("mcStandard"));
    mPictureFactory->createSamplerState(pointLinearWrap);
    mPictureFactory->createBlendState(blendOff());
    mPictureFactory->createDepthStencilState(depth(true, true, RS::CF_LESS));
    mPictureFactory->createRasterizerState(cullNone);
    mPictureFactory->createRenderInput(mLayouts[9]);
    if (!mGizmoTransformQueue)
        mGizmoTransformQueue = makeQueue<GizmoTransformRenderQueue>(0, "Tess_Gizmo", nullptr, gizmoAlpha,
                                                                    depth(true, false, RS::CF_LESS), cullNone,
                                                                    mLayouts[17], true);
}

void TessManager::buildIndexBuffers()
{
    mQuadIndexBuffer = createIndexBuffer(quadTriangleIndices(kQuadsPerIndexBuffer));
    mLineIndexBuffer = createIndexBuffer(quadLineIndices(kQuadsPerIndexBuffer));
    mFanIndexBuffer = createIndexBuffer(fanIndices(kFanTriangles));
}

template <class F> void TessManager::forEachQueue(F&& fn) const
{
    auto each = [&fn](const auto& table) {
        for (const auto& queue : table)
            if (queue)
                fn(*queue);
    };
    each(mTessQueues);
    each(mWaterQueues);
    each(mSkinedQueues);
    each(mItemQueues);
    each(mFxQueues);
    each(mStandardQueues);
    each(mLineQueues);
    each(mFontQueues);
    for (TessQueueBase* queue : std::initializer_list<TessQueueBase*>{
             mEnchantItemQueue.get(), mEnchantSkinedQueue.get(), mWidgetQueue.get(), mGizmoQueue.get(),
             mSecondGizmoQueue.get(), mPureColorBlockQueue.get(), mGizmoTransformQueue.get()})
        if (queue)
            fn(*queue);
}

template <class R> void TessManager::deletePool()
{
    std::set<R*>& set = std::get<std::set<R*>>(mPools);
    for (R* renderable : set) {
        renderable->release();
        delete renderable;
    }
    set.clear();
}

void TessManager::destroy()
{
    if (!mInitialized)
        return;
    // Water and pure-colour sections belong to the client, which destroys them itself.
    deletePool<TessRenderable>();
    deletePool<SkinedRenderable>();
    deletePool<ItemRenderMesh>();
    deletePool<StandardRenderable>();
    deletePool<FxRenderable>();
    deletePool<LineRenderable>();
    deletePool<FontRenderable>();
    deletePool<WidgetRenderable>();
    deletePool<GizmoRenderable>();
    for (int32_t i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14})
        mLayouts[size_t(i)].clear();
    auto reset = [](auto& table) {
        for (auto& queue : table)
            queue.reset();
    };
    reset(mTessQueues);
    reset(mWaterQueues);
    reset(mSkinedQueues);
    reset(mItemQueues);
    reset(mFxQueues);
    reset(mStandardQueues);
    reset(mLineQueues);
    reset(mFontQueues);
    mEnchantItemQueue.reset();
    mEnchantSkinedQueue.reset();
    mWidgetQueue.reset();
    mGizmoQueue.reset();
    mSecondGizmoQueue.reset();
    mPureColorBlockQueue.reset();
    mPictureFactory.reset();
    mGizmoTransformQueue.reset();
    for (GPUBuffer** buffer : {&mQuadIndexBuffer, &mLineIndexBuffer, &mFanIndexBuffer}) {
        delete *buffer;
        *buffer = nullptr;
    }
    mInitialized = false;
}

// --- frame passes ----------------------------------------------------------------------------

void TessManager::renderObjects(const std::list<TessObject*>& list, bool (*filter)(const TessObject&))
{
    for (TessObject* object : list)
        if (filter(*object))
            object->render();
}

void TessManager::drawTessKinds(const int32_t* kinds, size_t count, const Matrix4* viewProj)
{
    for (int32_t level = 0; level < kLevels; ++level)
        for (size_t i = 0; i < count; ++i)
            if (TessRenderQueue* queue = getTessQueue(level, kinds[i]))
                queue->render(mLineMode[LM_TESS], viewProj);
}

void TessManager::endRender1(const Matrix4* viewProj, bool withBeforeObjects)
{
    if (!mEnabled) {
        clearRenderQueues();
        return;
    }
    Scope pass("TessManager::endRender1");
    if (SceneManager* scene = SceneManager::Instance())
        scene->refreshWorldCameraPosition();
    if (withBeforeObjects && !cameraListOn()) {
        Scope scope("PrevObj1");
        renderObjects(mBeforeObjects, isNotSkybox);
    }
    if (mPureColorBlockQueue)
        mPureColorBlockQueue->render(false, viewProj);
    {
        Scope scope("TessSolid");
        const int32_t solid[] = {0, 1, 2, 3, 4, 5};
        drawTessKinds(solid, 6, viewProj);
    }
    {
        Scope scope("TessStandard");
        if (mStandardQueues[0])
            mStandardQueues[0]->render(mLineMode[LM_ITEM], viewProj);
    }
    {
        Scope scope("TessFx");
        for (auto& queue : mFxQueues)
            if (queue)
                queue->render(mLineMode[LM_FX], viewProj);
    }
    Scope scope("TessSkin");
    for (size_t i = 0; i < 3; ++i)
        if (mSkinedQueues[i])
            mSkinedQueues[i]->render(mLineMode[LM_SKINED], viewProj);
}

void TessManager::renderBetween(const Matrix4*, bool drawSkyBox)
{
    ZELK_PROFILE_SCOPE("RenderBetween");
    Scope scope("RenderBetween");
    if (mEnabled && drawSkyBox)
        renderObjects(mBeforeObjects, isSkybox);
}

void TessManager::endRender2(const Matrix4* viewProj)
{
    Scope pass("TessManager::endRender2");
    {
        Scope scope("RenderWater");
        Root* root = Root::getSingletonPtr();
        const float ms = root ? float(root->getLastFrameMs()) : 0.0f;
        for (int i : {0, 1})
            mWaterValues[i] += ms * 1e-5f;
        for (int i : {4, 5})
            mWaterValues[i] += ms * 2e-4f;
        for (int i : {0, 1})
            if (mWaterValues[i] >= 1000000.0f)
                mWaterValues[i] -= 2000000.0f;
        for (int32_t level = 0; level < kLevels; ++level)
            for (int32_t kind = 0; kind < 2; ++kind)
                if (WaterRenderQueue* queue = getWaterQueue(level, kind))
                    queue->render(mLineMode[LM_TESS], viewProj);
    }
    {
        Scope scope("TessTransparent");
        // Kinds 6, 7 and 13 lay down depth first, then draw their colour blended.
        for (int32_t level = 0; level < kLevels; ++level)
            for (int32_t kind : {6, 7, 13})
                if (TessRenderQueue* queue = getTessQueue(level, kind)) {
                    queue->selectSecondaryStates(false);
                    queue->render(mLineMode[LM_TESS], viewProj);
                    queue->selectSecondaryStates(true);
                }
        for (size_t i = 0; i < 2; ++i)
            if (mItemQueues[i])
                mItemQueues[i]->render(mLineMode[LM_ITEM], viewProj);
        const int32_t transparent[] = {6, 7, 8, 9, 10, 11, 13};
        drawTessKinds(transparent, 7, viewProj);
    }
    {
        Scope scope("TessStdTransparent");
        for (size_t i = 1; i < 7; ++i)
            if (mStandardQueues[i])
                mStandardQueues[i]->render(mLineMode[LM_ITEM], viewProj);
    }
    {
        Scope scope("TessRender2Other");
        auto skined = [&](size_t i, LineFamily family) {
            if (mSkinedQueues[i])
                mSkinedQueues[i]->render(mLineMode[family], viewProj);
        };
        auto item = [&](size_t i) {
            if (mItemQueues[i])
                mItemQueues[i]->render(mLineMode[LM_ITEM], viewProj);
        };
        if (mWidgetQueue)
            mWidgetQueue->render(false, viewProj);
        if (mLineQueues[0])
            mLineQueues[0]->render(false, viewProj);
        const int32_t additive[] = {10};
        drawTessKinds(additive, 1, viewProj);
        for (size_t i : {4, 5, 6})
            skined(i, LM_SKINED);
        for (size_t i : {2, 3, 4})
            item(i);
        if (!cameraListOn())
            renderObjects(mAfterObjects, isNotVolumetricCloud);
        if (mEnchantItemQueue)
            mEnchantItemQueue->render(mLineMode[LM_ITEM], viewProj);
        if (mEnchantSkinedQueue)
            mEnchantSkinedQueue->render(mLineMode[LM_SKINED], viewProj);
        skined(3, LM_ITEM);
        for (size_t i : {1, 2, 3})
            if (mLineQueues[i])
                mLineQueues[i]->render(false, viewProj);
        skined(7, LM_SKINED);
        item(5);
        if (mGizmoTransformQueue)
            mGizmoTransformQueue->render(false, nullptr);
        if (mGizmoQueue)
            mGizmoQueue->render(false, nullptr);
        if (mSecondGizmoQueue) {
            mSecondGizmoQueue->render(false, nullptr);
            mSecondGizmoQueue->clear();
        }
    }
    if (SceneManager* scene = SceneManager::Instance()) {
        const float* background = scene->getBackgroundColour();
        ColourValue& clear = RenderTargetManager::sceneClearColour();
        clear.r = background[0];
        clear.g = background[1];
        clear.b = background[2];
        clear.a = background[3];
    }
}

void TessManager::endRender3(const Matrix4*)
{
    Scope pass("TessManager::endRender3");
    if (!cameraListOn())
        renderObjects(mAfterObjects, isVolumetricCloud);
    if (mFontQueues[0])
        mFontQueues[0]->render(mLineMode[LM_FONT], nullptr);
    clearRenderQueues();
}

void TessManager::renderDepthMap(const Matrix4* viewProj)
{
    const int32_t depthKind[] = {12};
    drawTessKinds(depthKind, 1, viewProj);
}

void TessManager::prepareAfterObjects()
{
    for (TessObject* object : mAfterObjects)
        object->renderPrepass();
}

void TessManager::clearRenderQueues()
{
    forEachQueue([this](TessQueueBase& queue) {
        if (&queue != mSecondGizmoQueue.get())
            queue.clear();
    });
    const RenderSettings* s = settings();
    if (s && s->batchStatistics) {
        mPreviousBatchInfo = mBatchInfo;
        mBatchInfo.clear();
    }
}

void TessManager::recordBatch(int32_t kind, uint16_t quads)
{
    const RenderSettings* s = settings();
    if (!s || !s->batchStatistics || !s->batchStatisticsRecording)
        return;
    const int32_t n = quads;
    auto it = mBatchInfo.find(kind);
    if (it == mBatchInfo.end()) {
        mBatchInfo[kind] = {1, n, n, n};
        return;
    }
    TessRenderPassBatchInfo& info = it->second;
    ++info.count;
    info.totalQuads += n;
    info.maxQuads = std::max(info.maxQuads, n);
    info.minQuads = std::min(info.minQuads, n);
}

void TessManager::tick(float seconds)
{
    ZELK_PROFILE_SCOPE("ZELK::TessManager::tick");
    mUVTime += seconds;
    while (mUVTime > mUVPeriod) {
        mUVTime -= mUVPeriod;
        ++mUVFrameCounter;
    }
    if (!cameraListOn())
        return;
    if (Camera* camera = Camera::getActiveCamera()) {
        for (TessObject* object : mBeforeObjects)
            camera->addToObjectList(object, "Default");
        for (TessObject* object : mAfterObjects)
            camera->addToObjectList(object, "Default");
    }
}

Texture* TessManager::getWaterNormalTexture()
{
    if (mWaterNormalTried)
        return mWaterNormalTexture;
    mWaterNormalTried = true;
    TextureManager* textures = TextureManager::Instance();
    if (!textures)
        return nullptr;
    Texture* texture = textures->createTexture("water_normal.png", 36);
    if (texture && texture->load()) {
        mWaterNormalTexture = texture;
        return texture;
    }
    if (texture)
        textures->releaseTexture(texture);
    // Logged once: later calls return null without trying again.
    ZELK_LOG_ERROR("get water_normal.png WaterNormalTexture failed !!");
    return nullptr;
}

TessBaseRenderer* TessManager::getTessBaseRenderer()
{
    if (!mBaseRenderer)
        mBaseRenderer = new TessBaseRenderer(this);
    return mBaseRenderer;
}

void TessManager::setDepthMapTexture(Texture* texture)
{
    mDepthMapTexture = texture;
    for (int32_t level = 0; level < kLevels; ++level)
        for (int32_t kind = 0; kind <= 13; ++kind)
            if (TessRenderQueue* queue = getTessQueue(level, kind))
                queue->setDepthMapTexture(texture);
}

// --- queue filling ---------------------------------------------------------------------------

namespace {

template <class Q, class R> void addTo(Q* queue, R* renderable, const char* what, int32_t a, int32_t b)
{
    if (queue && renderable) {
        queue->add(renderable);
        return;
    }
    if (renderable)
        ZELK_LOG_WARNING("%s (%d, %d) selects no queue; dropped", what, a, b);
}

} // namespace

void TessManager::addTessRenderable(TessRenderable* r)
{
    addTo(r ? getTessQueue(r->level, r->kind) : nullptr, r, "tessellated renderable level and kind",
          r ? r->level : 0, r ? r->kind : 0);
}

void TessManager::addTessDepthRenderable(TessRenderable* r)
{
    if (r && r->level != 0)
        addTo(getTessQueue(r->level, 12), r, "depth renderable level", r->level, 12);
}

void TessManager::addWaterRenderable(WaterRenderable* r)
{
    addTo(r ? getWaterQueue(r->level, r->kind) : nullptr, r, "water renderable level and kind",
          r ? r->level : 0, r ? r->kind : 0);
}

void TessManager::addItemRenderable(ItemRenderable* item)
{
    addTo(item ? getItemQueue(item->queueKind) : nullptr, item, "item queue kind", item ? item->queueKind : 0,
          0);
}

void TessManager::addEnchantItemRenderable(ItemRenderable* item)
{
    addTo(mEnchantItemQueue.get(), item, "enchant item", 0, 0);
}

void TessManager::addFontRenderable(FontRenderable* r)
{
    addTo(r ? getFontQueue(r->kind) : nullptr, r, "font renderable kind", r ? r->kind : 0, 0);
}

void TessManager::addFxRenderable(FxRenderable* r)
{
    addTo(r ? getFxQueue(r->kind) : nullptr, r, "effects renderable kind", r ? r->kind : 0, 0);
}

void TessManager::addLineRenderable(LineRenderable* r)
{
    addTo(r ? getLineQueue(r->kind) : nullptr, r, "line renderable kind", r ? r->kind : 0, 0);
}

void TessManager::addStandardRenderable(StandardRenderable* r)
{
    addTo(r ? getStandardQueue(r->kind) : nullptr, r, "standard renderable kind", r ? r->kind : 0, 0);
}

void TessManager::removeStandardRenderable(StandardRenderable* r)
{
    if (StandardRenderQueue* queue = r ? getStandardQueue(r->kind) : nullptr)
        queue->remove(r);
}

void TessManager::addGizmoRenderable(GizmoRenderable* r)
{
    addTo(mGizmoQueue.get(), r, "gizmo", 0, 0);
}

void TessManager::addSecondGizmoRenderable(GizmoRenderable* r)
{
    addTo(mSecondGizmoQueue.get(), r, "second gizmo", 0, 0);
}

void TessManager::addGizmoTransformRenderable(GizmoTransformRenderable* r)
{
    addTo(mGizmoTransformQueue.get(), r, "gizmo transform", 0, 0);
}

void TessManager::addWidgetRenderable(WidgetRenderable* r)
{
    addTo(mWidgetQueue.get(), r, "widget", 0, 0);
}

void TessManager::addPureColorBlockRenderable(PureColorBlockRenderable* r)
{
    addTo(mPureColorBlockQueue.get(), r, "pure colour block", 0, 0);
}

// --- queue table -----------------------------------------------------------------------------

TessRenderQueue* TessManager::getTessQueue(int32_t level, int32_t kind) const
{
    if (level < 0 || level >= kLevels || kind < 0 || kind >= kTessKinds)
        return nullptr;
    return mTessQueues[size_t(15 * level + kind)].get();
}

WaterRenderQueue* TessManager::getWaterQueue(int32_t level, int32_t kind) const
{
    if (level < 0 || level >= kLevels || kind < 0 || kind > 1)
        return nullptr;
    return mWaterQueues[size_t(3 * level + kind)].get();
}

SkinedRenderQueue* TessManager::getSkinedQueue(int32_t i) const
{
    return slot(mSkinedQueues.data(), mSkinedQueues.size(), i);
}
ItemRenderQueue* TessManager::getItemQueue(int32_t i) const
{
    return slot(mItemQueues.data(), mItemQueues.size(), i);
}
FxRenderQueue* TessManager::getFxQueue(int32_t i) const
{
    return slot(mFxQueues.data(), mFxQueues.size(), i);
}
StandardRenderQueue* TessManager::getStandardQueue(int32_t i) const
{
    return slot(mStandardQueues.data(), mStandardQueues.size(), i);
}
LineRenderQueue* TessManager::getLineQueue(int32_t i) const
{
    return slot(mLineQueues.data(), mLineQueues.size(), i);
}
FontRenderQueue* TessManager::getFontQueue(int32_t i) const
{
    return slot(mFontQueues.data(), mFontQueues.size(), i);
}

TessQueueBase* TessManager::getQueueByName(const std::string& family, int32_t i) const
{
    if (family == "enchantItem")
        return mEnchantItemQueue.get();
    if (family == "enchantSkined")
        return mEnchantSkinedQueue.get();
    if (family == "widget")
        return mWidgetQueue.get();
    if (family == "gizmo")
        return mGizmoQueue.get();
    if (family == "secondGizmo")
        return mSecondGizmoQueue.get();
    if (family == "pureColorBlock")
        return mPureColorBlockQueue.get();
    if (family == "gizmoTransform")
        return mGizmoTransformQueue.get();
    if (family == "skined")
        return getSkinedQueue(i);
    if (family == "item")
        return getItemQueue(i);
    return nullptr;
}

// --- pools -----------------------------------------------------------------------------------

template <class R> R* TessManager::registerRenderable(R* renderable)
{
    std::get<std::set<R*>>(mPools).insert(renderable);
    return renderable;
}

template <class R> void TessManager::destroyRenderable(R* renderable, bool keepRegistered)
{
    if (!keepRegistered)
        std::get<std::set<R*>>(mPools).erase(renderable);
    if (renderable) {
        renderable->release();
        delete renderable;
    }
}

TessRenderable* TessManager::createTessRenderable(Texture* texture, int32_t kind, uint8_t flag)
{
    auto* r = new TessRenderable(flag);
    r->setCapacity(2048);
    r->indexBuffer = quadIndexBufferFor(LM_TESS);
    r->setTexture(texture, kind);
    return registerRenderable(r);
}

WaterRenderable* TessManager::createWaterRenderable(int32_t kind, uint8_t flag)
{
    auto* r = new WaterRenderable(flag);
    r->setCapacity(2048);
    r->indexBuffer = quadIndexBufferFor(LM_TESS);
    r->kind = kind;
    return registerRenderable(r);
}

StandardRenderable* TessManager::createStandardRenderable(Texture* texture, int32_t kind)
{
    auto* r = new StandardRenderable();
    r->setCapacity(256);
    r->indexBuffer = quadIndexBufferFor(LM_TESS);
    r->setTexture(texture, kind);
    return registerRenderable(r);
}

FxRenderable* TessManager::createFxRenderable(Texture* texture, int32_t kind)
{
    auto* r = new FxRenderable();
    r->setCapacity(2048);
    r->indexBuffer = quadIndexBufferFor(LM_FX);
    r->setTexture(texture, kind);
    return registerRenderable(r);
}

FontRenderable* TessManager::createFontRenderable()
{
    auto* r = new FontRenderable();
    r->setCapacity(2048);
    r->indexBuffer = quadIndexBufferFor(LM_FONT);
    return registerRenderable(r);
}

SkinedRenderable* TessManager::createSkinedRenderable(uintptr_t source, int32_t kind)
{
    auto* r = new SkinedRenderable();
    r->setCapacity(1024);
    r->indexBuffer = quadIndexBufferFor(LM_SKINED);
    r->setSource(source, kind);
    return registerRenderable(r);
}

ItemRenderMesh* TessManager::createItemRenderMesh()
{
    auto* r = new ItemRenderMesh();
    r->setCapacity(4096);
    r->indexBuffer = quadIndexBufferFor(LM_ITEM);
    return registerRenderable(r);
}

LineRenderable* TessManager::createLineRenderable(int32_t kind)
{
    auto* r = new LineRenderable(kind);
    r->setCapacity(1024);
    return registerRenderable(r);
}

GizmoRenderable* TessManager::createGizmoRenderable()
{
    auto* r = new GizmoRenderable();
    r->setCapacity(2048);
    r->indexBuffer = mQuadIndexBuffer;
    return registerRenderable(r);
}

WidgetRenderable* TessManager::createWidgetRenderable()
{
    auto* r = new WidgetRenderable();
    r->setCapacity(2048);
    r->indexBuffer = mQuadIndexBuffer;
    return registerRenderable(r);
}

PureColorBlockRenderable* TessManager::createPureColorBlockRenderable()
{
    auto* r = new PureColorBlockRenderable();
    r->setCapacity(256);
    r->indexBuffer = mQuadIndexBuffer;
    return registerRenderable(r);
}

void TessManager::destroyTessRenderable(TessRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyWaterRenderable(WaterRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyStandardRenderable(StandardRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyFxRenderable(FxRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyFontRenderable(FontRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyLineRenderable(LineRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyGizmoRenderable(GizmoRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyWidgetRenderable(WidgetRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}
void TessManager::destroyPureColorBlockRenderable(PureColorBlockRenderable* r, bool keep)
{
    destroyRenderable(r, keep);
}

// --- objects ---------------------------------------------------------------------------------

template <class T> T* TessManager::addObject(std::list<TessObject*>& list)
{
    T* object = new T(std::string(), this);
    object->initialize();
    list.push_back(object);
    return object;
}

TessObject_Sky* TessManager::createSky()
{
    return addObject<TessObject_Sky>(mBeforeObjects);
}

TessObject_Skybox* TessManager::createSkybox()
{
    return addObject<TessObject_Skybox>(mBeforeObjects);
}

TessObject_Sun* TessManager::createSun()
{
    return addObject<TessObject_Sun>(mBeforeObjects);
}

TessObject_Glow* TessManager::createGlow()
{
    return addObject<TessObject_Glow>(mBeforeObjects);
}

TessObject_Cloud* TessManager::createCloud()
{
    return addObject<TessObject_Cloud>(mBeforeObjects);
}

TessObject_PoisonCircle* TessManager::createPoisonCircle()
{
    return addObject<TessObject_PoisonCircle>(mAfterObjects);
}

TessObject_VolumetricCloud* TessManager::createVolumetricCloud()
{
    return addObject<TessObject_VolumetricCloud>(mAfterObjects);
}

void TessManager::destroyBeforeObject(TessObject* object)
{
    auto it = std::find(mBeforeObjects.begin(), mBeforeObjects.end(), object);
    if (it != mBeforeObjects.end()) {
        delete *it;
        mBeforeObjects.erase(it);
    }
}

void TessManager::destroyAfterObject(TessObject* object)
{
    auto it = std::find(mAfterObjects.begin(), mAfterObjects.end(), object);
    if (it != mAfterObjects.end()) {
        delete *it;
        mAfterObjects.erase(it);
    }
}

} // namespace ZELK
