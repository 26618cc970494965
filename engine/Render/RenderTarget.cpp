#include "Render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Debug/CPUTimer.h"
#include "Image/PixelFormat.h"
#include "Log/CheckError.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderView.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ScreenQuad.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "UI/Viewport.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
const char* const kFilterTextureName = "FilterAdditional.tga";

RenderSettings* settings()
{
    Root* root = Root::getSingletonPtr();
    return root ? &root->render : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// RenderTarget

uint32_t RenderTarget::scaledSize(uint32_t size, float factor, float scale)
{
    const float scaled = std::trunc(float(size) * factor * scale);
    return scaled < 1.0f ? 1u : uint32_t(scaled);
}

RenderTarget::RenderTarget(const RenderTargetDesc& desc, const RenderTargetSizing& sizing)
    : mReserved(desc.reserved), mId(desc.id), mHasDepth(desc.hasDepth), mDepthAsTexture(desc.depthAsTexture),
      mFurther(desc.further), mFlags(desc.flags), mSizeX(desc.sizeX), mSizeY(desc.sizeY),
      mMultiResolution(desc.multiResolution),
      mColourCount(std::min<uint32_t>(std::max<uint32_t>(desc.colourCount, 1), kMaxColours))
{
    for (uint32_t i = 0; i < kMaxColours; ++i)
        mFormats[i] = desc.formats[i];
    switch (mFlags) {
    case RTCF_Scale:
        if (sizing.multiResolution) {
            mWidth = std::max<uint32_t>(sizing.multiResolutionWidth, 1);
            mHeight = std::max<uint32_t>(sizing.multiResolutionHeight, 1);
        } else {
            mWidth = scaledSize(sizing.screenWidth, 1.0f, mSizeX);
            mHeight = scaledSize(sizing.screenHeight, 1.0f, mSizeY);
        }
        break;
    case RTCF_Fixed:
    case RTCF_Absolute:
        mWidth = uint32_t(std::max(0.0f, std::trunc(mSizeX)));
        mHeight = uint32_t(std::max(0.0f, std::trunc(mSizeY)));
        break;
    default:
        ZELK_LOG_ERROR("Unknown Render Target Creation flags ");
        break;
    }
}

RenderTarget::~RenderTarget()
{
    delete mDepthStencilView;
}

bool RenderTarget::resizeTo(uint32_t width, uint32_t height, const RenderTargetSizing& sizing)
{
    uint32_t newWidth = mWidth, newHeight = mHeight;
    switch (mFlags) {
    case RTCF_Scale:
        newWidth = scaledSize(width, sizing.multiResolution ? sizing.factorX : 1.0f, mSizeX);
        newHeight = scaledSize(height, sizing.multiResolution ? sizing.factorY : 1.0f, mSizeY);
        break;
    case RTCF_Absolute:
        newWidth = width;
        newHeight = height;
        break;
    default:
        return false;
    }
    if (mFlags == RTCF_Absolute && newWidth == mWidth && newHeight == mHeight)
        return false;
    mWidth = newWidth;
    mHeight = newHeight;
    return true;
}

bool RenderTarget::create()
{
    return doCreate();
}

// ---------------------------------------------------------------------------------------------
// RenderTargetManager

RenderTargetManager::RenderTargetManager() = default;

ColourValue& RenderTargetManager::sceneClearColour()
{
    static ColourValue colour{0.0f, 0.0f, 0.0f, 1.0f};
    return colour;
}

RenderTargetManager::~RenderTargetManager()
{
    for (auto& target : mTargets)
        delete target.second;
    mTargets.clear();
    flushDestroyedRenderTargets();
    mCopyQuad.reset();
    mFilterQuad.reset();
    for (Material** material : {&mBaseUpdate, &mFilterUpdate, &mDepthUpdate, &mUpSample}) {
        if (*material)
            (*material)->release();
        *material = nullptr;
    }
    if (mFilterTexture && TextureManager::Instance())
        TextureManager::Instance()->releaseTexture(mFilterTexture);
}

RenderTarget* RenderTargetManager::createRenderTarget(uint32_t id, uint32_t flags, float sizeX, float sizeY,
                                                      uint32_t colourCount, uint16_t format0,
                                                      uint16_t format1, uint16_t format2, uint16_t format3,
                                                      bool hasDepth, bool reserved, bool multiResolution,
                                                      bool depthAsTexture, bool further)
{
    RenderTargetDesc desc;
    desc.id = id;
    desc.flags = flags;
    desc.sizeX = sizeX;
    desc.sizeY = sizeY;
    desc.colourCount = colourCount;
    desc.formats[0] = format0;
    desc.formats[1] = format1;
    desc.formats[2] = format2;
    desc.formats[3] = format3;
    desc.hasDepth = hasDepth;
    desc.reserved = reserved;
    desc.multiResolution = multiResolution;
    desc.depthAsTexture = depthAsTexture;
    desc.further = further;
    return doCreateRenderTarget(desc);
}

void RenderTargetManager::storeTarget(RenderTarget* target)
{
    // The map keeps the first target of an id; a second one would be unreachable and leak, so it
    // is parked for deletion instead.
    if (!mTargets.emplace(target->getId(), target).second)
        mPending.push_back(target);
}

RenderTarget* RenderTargetManager::getRenderTargetByID(uint32_t id) const
{
    auto it = mTargets.find(id);
    if (it == mTargets.end()) {
        ZELK_LOG_ERROR("Could not find RenderTarget[%d]", int(id));
        return nullptr;
    }
    return it->second;
}

void RenderTargetManager::destroyRenderTarget(uint32_t id)
{
    auto it = mTargets.find(id);
    if (it == mTargets.end()) {
        ZELK_LOG_ERROR("Could not found RenderTarget[%d]", int(id));
        return;
    }
    mPending.push_back(it->second);
    mTargets.erase(it);
}

void RenderTargetManager::flushDestroyedRenderTargets()
{
    std::vector<RenderTarget*> pending;
    pending.swap(mPending);
    for (RenderTarget* target : pending)
        delete target;
}

Material* RenderTargetManager::getMaterial(const std::string& name) const
{
    for (Material* material : {mBaseUpdate, mFilterUpdate, mDepthUpdate, mUpSample})
        if (material && material->getName() == name)
            return material;
    return nullptr;
}

Material* RenderTargetManager::createPassMaterial(const char* name, const char* program)
{
    Material* material = new Material(std::string(name));
    material->addRef();
    if (!material->setShaderProgram(program, false)) {
        material->release();
        return nullptr;
    }
    return material;
}

bool RenderTargetManager::initialize()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    ZELK_CHECK(renderer, false);
    RenderSettings* root = settings();
    const bool deferred = root && root->deferredRendering;
    const bool viewportLod = root && root->viewportLod;
    const bool filterAdditional = root && root->enableFilterAdditional;
    const bool multiResolution = mSizing.multiResolution;

    mSizing.screenWidth = renderer->getWidth();
    mSizing.screenHeight = renderer->getHeight();
    if (!mBaseUpdate)
        mBaseUpdate = createPassMaterial("MaterialBaseUpdate", "UpdateRenderTarget");
    ZELK_CHECK_TEXT(mBaseUpdate, "MaterialBaseUpdate", false);
    const float halfScale = renderer->getHalfScale();
    ZELK_CHECK_TEXT(storeDefaultRenderTarget(), "storeDefaultRenderTarget()", false);

    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_SceneColorMap, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN,
                           PF_UNKNOWN, true, false, multiResolution),
        "createRenderTarget(RTI_SceneColorMap, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, "
        "PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)",
        false);
    ZELK_CHECK_TEXT(createRenderTarget(RTI_UpSample, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN,
                                       PF_UNKNOWN, PF_UNKNOWN, true, false, multiResolution),
                    "createRenderTarget(RTI_UpSample, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, "
                    "PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)",
                    false);
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_LDRSceneColorMap, RTCF_Scale, 1.0f, 1.0f, 1, PF_RGBA8_UNORM, PF_UNKNOWN,
                           PF_UNKNOWN, PF_UNKNOWN, true, false, multiResolution, true, true),
        "createRenderTarget(RTI_LDRSceneColorMap, RTCF_Scale, 1.0f, 1.0f, 1, FmtColor, PF_UNKNOWN, "
        "PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution, true, true)",
        false);
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_LDRSceneColorMap_Viewport, RTCF_Scale, 0.5f, 0.5f, 1, PF_RGBA8_UNORM,
                           PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, multiResolution, false, true),
        "createRenderTarget(RTI_LDRSceneColorMap_Viewport,RTCF_Scale, 0.5f, 0.5f, 1, PF_RGBA8_UNORM, "
        "PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution, false, true)",
        false);
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_LDRSceneColorMap_Half, RTCF_Scale, halfScale, halfScale, 1, PF_RGB8_UNORM,
                           PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, multiResolution),
        "createRenderTarget(RTI_LDRSceneColorMap_Half, RTCF_Scale, halfScale, halfScale, 1, "
        "PF_RGB8_UNORM, PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)",
        false);
    if (deferred) {
        ZELK_CHECK_TEXT(
            createRenderTarget(RTI_GBuffer, RTCF_Scale, 1.0f, 1.0f, 3, PF_RGBA32_FLOAT, PF_RGBA16_FLOAT,
                               PF_RGBA8_UNORM, PF_UNKNOWN, true, false, multiResolution, true),
            "createRenderTarget(RTI_GBuffer, RTCF_Scale, 1.0f, 1.0f, 3, FmtGPosition, FmtGNormalRough, "
            "FmtGAlbedoMetal, PF_UNKNOWN, true, false, m_bEnableMultiResolution, true)",
            false);
        ZELK_CHECK_TEXT(createRenderTarget(RTI_SSAO, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN,
                                           PF_UNKNOWN, PF_UNKNOWN, false, false, multiResolution, false),
                        "createRenderTarget(RTI_SSAO, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, "
                        "PF_UNKNOWN, PF_UNKNOWN, false,false, m_bEnableMultiResolution, false)",
                        false);
        ZELK_CHECK_TEXT(
            createRenderTarget(RTI_SSAOBlur, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, PF_UNKNOWN,
                               PF_UNKNOWN, false, false, multiResolution, false),
            "createRenderTarget(RTI_SSAOBlur, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, "
            "PF_UNKNOWN, PF_UNKNOWN, false,false, m_bEnableMultiResolution, false)",
            false);
    }
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_MainUI, RTCF_Absolute, 1280.f, 720.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN,
                           PF_UNKNOWN, PF_UNKNOWN, true, false, multiResolution, false),
        "createRenderTarget(RTI_MainUI, RTCF_Absolute, 1280.f, 720.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, "
        "PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution, false)",
        false);
    if (filterAdditional) {
        mFilterAdditional = true;
        if (!mFilterUpdate)
            mFilterUpdate = createPassMaterial("MaterialFilterUpdate", "FilterAdditional");
        ZELK_CHECK_TEXT(mFilterUpdate, "MaterialFilterUpdate", false);
        TextureManager* textures = TextureManager::Instance();
        if (mFilterTextureName != kFilterTextureName && textures) {
            mFilterTextureName = kFilterTextureName;
            if (mFilterTexture)
                textures->releaseTexture(mFilterTexture);
            mFilterTexture = textures->createTexture(kFilterTextureName, 0x24);
            if (mFilterTexture) {
                mFilterTexture->load();
                mFilterUpdate->setTexture(1, mFilterTexture);
            }
        }
    }
    if (viewportLod && !mDepthUpdate) {
        mDepthUpdate = createPassMaterial("MaterialDepthUpdate", "UpdateRenderTargetWithDepth");
        ZELK_CHECK_TEXT(mDepthUpdate, "MaterialDepthUpdate", false);
    }
    ZELK_CHECK_TEXT(restoreDefaultRenderTarget(), "restoreDefaultRenderTarget()", false);
    ZELK_CHECK_TEXT(createScreenAlignedQuad_ext(), "createScreenAlignedQuad_ext()", false);
    return true;
}

bool RenderTargetManager::createScreenAlignedQuad_ext()
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer)
        return false;
    mCopyQuad = std::make_unique<ScreenQuad>();
    if (!mCopyQuad->build(mBaseUpdate->getProgram(), mBaseUpdate))
        return false;

    SamplerState::SamplerDesc linearClamp;
    linearClamp.minFilter = linearClamp.magFilter = SamplerState::FO_LINEAR;
    linearClamp.mipFilter = SamplerState::FO_NONE;
    linearClamp.addrUMode = linearClamp.addrVMode = SamplerState::AM_CLAMP;
    SamplerState::SamplerDesc pointClamp = linearClamp;
    pointClamp.minFilter = pointClamp.magFilter = SamplerState::FO_POINT;
    static const int32_t kUnits[] = {0, 1, 2};

    auto noBlendNoDepth = [](Material* material, bool blend) {
        BlendDesc blendDesc = material->getBlendState()->getDesc();
        blendDesc.blendEnable = blend;
        if (blend) {
            blendDesc.srcBlend = BlendDesc::BF_SRC_ALPHA;
            blendDesc.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
        }
        material->setBlendState(blendDesc);
        DepthStencilDesc depth = material->getDepthState()->getDesc();
        depth.depthEnable = false;
        depth.writeDepth = false;
        material->setDepthState(depth);
    };

    mBaseUpdate->beginShaderParams(1);
    mBaseUpdate->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
    noBlendNoDepth(mBaseUpdate, false);
    mBaseUpdate->setSamplerState(0, linearClamp);
    mBaseUpdate->updateSortKey();

    if (mFilterUpdate) {
        mFilterUpdate->beginShaderParams(2);
        mFilterUpdate->addShaderParam("sceneColorSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
        mFilterUpdate->addShaderParam("FilterAdditionalSampler", SPT_SAMPLER, &kUnits[1], 1, 0);
        mFilterQuad = std::make_unique<ScreenQuad>();
        if (!mFilterQuad->build(mFilterUpdate->getProgram(), mFilterUpdate))
            return false;
    }
    if (mDepthUpdate) {
        mDepthUpdate->beginShaderParams(3);
        mDepthUpdate->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
        mDepthUpdate->addShaderParam("depthSampler", SPT_SAMPLER, &kUnits[1], 1, 0);
        mDepthUpdate->addShaderParam("currDepthSampler", SPT_SAMPLER, &kUnits[2], 1, 0);
        noBlendNoDepth(mDepthUpdate, true);
        for (uint32_t unit = 0; unit < 3; ++unit)
            mDepthUpdate->setSamplerState(unit, linearClamp);
    }
    if (!mUpSample)
        mUpSample = createPassMaterial("MaterialUpSample", "UpdateRenderTargetWithUpSample");
    if (mUpSample) {
        mTexelSize[0] = 1.0f / (2.0f * float(std::max<uint32_t>(renderer->getWidth(), 1)));
        mTexelSize[1] = 1.0f / (2.0f * float(std::max<uint32_t>(renderer->getHeight(), 1)));
        mUpSample->beginShaderParams(5);
        mUpSample->addShaderParam("texSampler", SPT_SAMPLER, &kUnits[0], 1, 0);
        mUpSample->addShaderParam("depthSampler", SPT_SAMPLER, &kUnits[1], 1, 0);
        mUpSample->addShaderParam("texelSize", SPT_VEC2, mTexelSize, 1, 0);
        mUpSample->addShaderParam("nearClip", SPT_FLOAT, &mNearFar[0], 1, 0);
        mUpSample->addShaderParam("farClip", SPT_FLOAT, &mNearFar[1], 1, 0);
        noBlendNoDepth(mUpSample, true);
        mUpSample->setSamplerState(0, pointClamp);
        mUpSample->setSamplerState(1, pointClamp);
    }
    return true;
}

bool RenderTargetManager::beginRenderTarget(uint32_t id, bool clearColour, const ColourValue& colour,
                                            bool clearDepth, float depth, bool clearStencil, int32_t stencil)
{
    RenderTarget* target = getRenderTargetByID(id);
    if (!target)
        return false;
    target->setSetViewportOnBind(id != RTI_LDRSceneColorMap);
    mCurrentId = id;
    const bool ok = doBeginRenderTarget(id, clearColour, colour, clearDepth, depth, clearStencil, stencil);
    if (id == RTI_LDRSceneColorMap) {
        Renderer* renderer = Renderer::getSingletonPtr();
        const bool timing = CPUTimer::IsEnabledForFrame();
        char label[64];
        if (timing) {
            std::snprintf(label, sizeof label, "(RT-glViewport %d [%d, %d])", int(id),
                          int(target->getWidth()), int(target->getHeight()));
            CPUTimer::StartForLua(label);
        }
        if (renderer) {
            RenderSettings* root = settings();
            if (mSizing.multiResolution && root) {
                const int32_t width = int32_t(target->getWidth());
                const int32_t height = int32_t(std::trunc(float(width) * root->viewportAspect));
                renderer->setViewportRect(0, std::max(0, int32_t(target->getHeight()) - height) / 2, width,
                                          height);
            } else {
                renderer->setViewport(renderer->getMainViewport());
            }
        }
        if (timing)
            CPUTimer::Stop();
    }
    return ok;
}

bool RenderTargetManager::copy(Material* material, ScreenQuad& quad, uint32_t source, uint32_t destination,
                               bool clearColour, bool clearDepth, bool clearStencil, bool withDepth,
                               Texture* extra)
{
    if (source == RTI_DefaultBackBuffer) {
        ZELK_LOG_ERROR("Could not support copy from default back buffer!");
        return false;
    }
    if (source == RTI_None || destination == RTI_None || !material)
        return false;
    RenderTarget* from = getRenderTargetByID(source);
    RenderTarget* to = from ? getRenderTargetByID(destination) : nullptr;
    if (!from || !to)
        return false;
    beginRenderTarget(destination, clearColour, ColourValue{0, 0, 0, 1}, clearDepth, 1.0f, clearStencil, 0);
    const uint32_t count = from->getColourCount();
    for (uint32_t unit = 0; unit < count; ++unit)
        material->setTexture(unit, from->getColourTexture(unit));
    if (extra)
        material->setTexture(count, extra);
    if (withDepth) {
        DepthStencilView* sourceDepth = from->getDepthStencilView();
        DepthStencilView* destinationDepth = to->getDepthStencilView();
        Texture* a = sourceDepth ? sourceDepth->getTexture() : nullptr;
        Texture* b = destinationDepth ? destinationDepth->getTexture() : nullptr;
        if (!a || !b)
            return false;
        std::shared_ptr<SamplerState> unit0 = material->getSamplerState(0);
        material->setSamplerStateObject(count, unit0);
        material->setSamplerStateObject(count + 1, unit0);
        material->setTexture(count, a);
        material->setTexture(count + 1, b);
    }
    quad.draw(material);
    endRenderTarget(destination);
    return true;
}

bool RenderTargetManager::updateRenderTarget(uint32_t source, uint32_t destination, bool clearColour,
                                             bool clearDepth, bool clearStencil)
{
    if (!mCopyQuad)
        return false;
    const bool ok = copy(mBaseUpdate, *mCopyQuad, source, destination, clearColour, clearDepth, clearStencil,
                         false, nullptr);
    RenderSettings* root = settings();
    if (ok && root && root->renderScaleChanged) {
        if (mUpSample)
            mUpSample->clearTexture(1);
        root->renderScaleChanged = false;
        root->renderScaleApplied = true;
    }
    return ok;
}

bool RenderTargetManager::updateRenderTargetWithFilter(uint32_t source, uint32_t destination,
                                                       bool clearColour, bool clearDepth, bool clearStencil)
{
    if (!mFilterQuad)
        return false;
    return copy(mFilterUpdate, *mFilterQuad, source, destination, clearColour, clearDepth, clearStencil,
                false, mFilterTexture);
}

bool RenderTargetManager::updateRenderTargetWithDepth(uint32_t source, uint32_t destination, bool clearColour,
                                                      bool clearDepth, bool clearStencil)
{
    if (!mDepthUpdate || !mCopyQuad)
        return false;
    return copy(mDepthUpdate, *mCopyQuad, source, destination, clearColour, clearDepth, clearStencil, true,
                nullptr);
}

void RenderTargetManager::onResize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0)
        return;
    if (mSizing.multiResolution) {
        float factor = 1.0f;
        if (width < 1280 || height < 720)
            factor = std::max(1280.0f / float(width), 720.0f / float(height));
        else if (width > 1920 || height > 1080)
            factor = std::min(1920.0f / float(width), 1080.0f / float(height));
        mSizing.multiResolutionWidth = uint32_t(float(width) * factor);
        mSizing.multiResolutionHeight = uint32_t(float(height) * factor);
        mSizing.factorX = float(mSizing.multiResolutionWidth) / float(width);
        mSizing.factorY = float(mSizing.multiResolutionHeight) / float(height);
    }
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        mSizing.screenWidth = renderer->getWidth();
        mSizing.screenHeight = renderer->getHeight();
    }
    for (auto& target : mTargets)
        target.second->doOnResize(width, height);
}

// ---------------------------------------------------------------------------------------------
// The targets of the stages that create them on demand.

bool RenderTargetManager::initBakeRT()
{
    if (!createRenderTarget(RTI_Bake, RTCF_Fixed, 2048.f, 2048.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN,
                            PF_UNKNOWN, false, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("Failed to create RenderTarget RTI_Bake");
        return false;
    }
    return true;
}

void RenderTargetManager::destroyBakeRT()
{
    destroyRenderTarget(RTI_Bake);
}

bool RenderTargetManager::initBloomBlockRT()
{
    if (!createRenderTarget(RTI_BlockBloom, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN,
                            PF_UNKNOWN, false, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("RenderTargetManager::createRenderTarget( RTI_BlockBloom ) ... Failed");
        return false;
    }
    ZELK_LOG_INFO("RenderTargetManager::createRenderTarget( RTI_BlockBloom ) ... succeeded");
    return true;
}

void RenderTargetManager::destroyBloomBlockRT()
{
    destroyRenderTarget(RTI_BlockBloom);
}

bool RenderTargetManager::initBloomRT()
{
    const bool m = mSizing.multiResolution;
    ZELK_CHECK_TEXT(createRenderTarget(RTI_BrightPassMap_Extract, RTCF_Scale, 1.f, 1.f, 1, PF_RGB8_UNORM,
                                       PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m),
                    "createRenderTarget(RTI_BrightPassMap_Extract, RTCF_Scale, 1.f, 1.f, 1, PF_RGB8_UNORM, "
                    "PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)",
                    false);
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_LDRSceneColorMap_AfterBloom, RTCF_Scale, 1.f, 1.f, 1, PF_RGB8_UNORM,
                           PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m),
        "createRenderTarget(RTI_LDRSceneColorMap_AfterBloom, RTCF_Scale, 1.f, 1.f, 1, PF_RGB8_UNORM, "
        "PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)",
        false);
    static const struct
    {
        uint32_t id;
        const char* text;
    } quarter[] = {
        {RTI_BrightPassMap,
         "createRenderTarget(RTI_BrightPassMap, RTCF_Scale, 0.25f, 0.25f, 1, PF_RGBA8_UNORM, "
         "PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution)"},
        {RTI_BrightPassMap_VBlur, "createRenderTarget(RTI_BrightPassMap_VBlur, RTCF_Scale, 0.25f, 0.25f, 1, "
                                  "PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, "
                                  "m_bEnableMultiResolution)"},
        {RTI_BrightPassMap_HBlur, "createRenderTarget(RTI_BrightPassMap_HBlur, RTCF_Scale, 0.25f, 0.25f, 1, "
                                  "PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, "
                                  "m_bEnableMultiResolution)"},
        {RTI_BrightPassMap_DownBlur,
         "createRenderTarget(RTI_BrightPassMap_DownBlur, RTCF_Scale, 0.25f, 0.25f, 1, "
         "PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, "
         "m_bEnableMultiResolution)"},
        {RTI_BrightPassMap_UpBlur,
         "createRenderTarget(RTI_BrightPassMap_UpBlur, RTCF_Scale, 0.25f, 0.25f, 1, "
         "PF_RGBA8_UNORM, PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, true, false, "
         "m_bEnableMultiResolution)"},
    };
    for (const auto& target : quarter)
        ZELK_CHECK_TEXT(createRenderTarget(target.id, RTCF_Scale, 0.25f, 0.25f, 1, PF_RGBA8_UNORM, PF_UNKNOWN,
                                           PF_UNKNOWN, PF_UNKNOWN, true, false, m),
                        target.text, false);
    return true;
}

void RenderTargetManager::destroyBloomRT()
{
    for (uint32_t id : {RTI_BrightPassMap, RTI_BrightPassMap_VBlur, RTI_BrightPassMap_HBlur})
        destroyRenderTarget(id);
}

bool RenderTargetManager::initDeferredRenderRT()
{
    // The deferred lighting pass reads a two-colour G-buffer; one made at start-up is replaced.
    if (mTargets.count(RTI_GBuffer))
        destroyRenderTarget(RTI_GBuffer);
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_GBuffer, RTCF_Scale, 1.0f, 1.0f, 2, PF_RGBA8_UNORM, PF_RGBA8_UNORM, PF_UNKNOWN,
                           PF_UNKNOWN, true, false, mSizing.multiResolution, true),
        "createRenderTarget(RTI_GBuffer, RTCF_Scale, 1.0f, 1.0f, 2, FmtGNormalRough, FmtGAlbedoMetal, "
        "PF_UNKNOWN, PF_UNKNOWN, true, false, m_bEnableMultiResolution, true)",
        false);
    return true;
}

void RenderTargetManager::destroyDeferredRenderRT()
{
    destroyRenderTarget(RTI_GBuffer);
}

bool RenderTargetManager::initDiffusionRT()
{
    if (!createRenderTarget(RTI_HorizonDiffusionMap, RTCF_Scale, 0.5f, 0.5f, 1, PF_RGB8_UNORM, PF_UNKNOWN,
                            PF_UNKNOWN, PF_UNKNOWN, true, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("Failed to create RenderTarget RTI_HorizonDiffusionMap");
        return false;
    }
    if (!createRenderTarget(RTI_VerticalDiffusionMap, RTCF_Scale, 0.5f, 0.5f, 1, PF_RGB8_UNORM, PF_UNKNOWN,
                            PF_UNKNOWN, PF_UNKNOWN, true, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("Failed to create RenderTarget RTI_VerticalDiffusionMap");
        return false;
    }
    return true;
}

void RenderTargetManager::destroyDiffusionRT()
{
    destroyRenderTarget(RTI_HorizonDiffusionMap);
    destroyRenderTarget(RTI_VerticalDiffusionMap);
}

bool RenderTargetManager::initEdgeRT()
{
    if (!createRenderTarget(RTT_EdgePassMap, RTCF_Scale, 1.f, 1.f, 1, PF_RGBA4_UNORM, PF_UNKNOWN, PF_UNKNOWN,
                            PF_UNKNOWN, true, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("Failed to create RenderTarget RTT_EdgePassMap");
        return false;
    }
    if (!createRenderTarget(RTT_EdgePassMap_Blur, RTCF_Scale, 0.5f, 0.5f, 1, PF_RGBA4_UNORM, PF_UNKNOWN,
                            PF_UNKNOWN, PF_UNKNOWN, false, false, mSizing.multiResolution)) {
        ZELK_LOG_ERROR("Failed to create RenderTarget RTT_EdgePassMap_Blur");
        return false;
    }
    return true;
}

void RenderTargetManager::destroyEdgeRT()
{
    destroyRenderTarget(RTT_EdgePassMap);
    destroyRenderTarget(RTT_EdgePassMap_Blur);
}

bool RenderTargetManager::initSSAORT()
{
    ZELK_CHECK_TEXT(
        createRenderTarget(RTI_SSAO, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, PF_UNKNOWN,
                           PF_UNKNOWN, false, false, mSizing.multiResolution, false),
        "createRenderTarget(RTI_SSAO, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, PF_UNKNOWN, "
        "PF_UNKNOWN, false,false, m_bEnableMultiResolution, false)",
        false);
    ZELK_CHECK_TEXT(createRenderTarget(RTI_SSAOBlur, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN,
                                       PF_UNKNOWN, PF_UNKNOWN, false, false, mSizing.multiResolution, false),
                    "createRenderTarget(RTI_SSAOBlur, RTCF_Scale, 1.0f, 1.0f, 1, PF_R16_FLOAT, PF_UNKNOWN, "
                    "PF_UNKNOWN, PF_UNKNOWN, false,false, m_bEnableMultiResolution, false)",
                    false);
    return true;
}

bool RenderTargetManager::initVolumetricCloudRT()
{
    ZELK_CHECK_TEXT(createRenderTarget(RTI_VolumetricCloud, RTCF_Scale, 0.125f, 0.125f, 1, PF_RGBA8_UNORM,
                                       PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, false, false,
                                       mSizing.multiResolution),
                    "createRenderTarget(RTI_VolumetricCloud, RTCF_Scale, 0.125f, 0.125f, 1, PF_RGBA8_UNORM, "
                    "PF_UNKNOWN, PF_UNKNOWN, PF_UNKNOWN, false, false, m_bEnableMultiResolution)",
                    false);
    return true;
}

void RenderTargetManager::destroyVolumetricCloudRT()
{
    destroyRenderTarget(RTI_VolumetricCloud);
}

} // namespace ZELK
