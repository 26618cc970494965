#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Memory/AllocPolicy.h"
#include "Render/RenderState.h"
#include "Util/Singleton.h"

namespace ZELK {

class DepthStencilView;
class GPUBuffer;
class Image;
class Material;
class ScreenQuad;
class Texture;

// Render target ids.
enum RenderTargetID : uint32_t
{
    RTI_DefaultBackBuffer = 0,
    RTI_SceneColorMap = 3,
    RTI_LDRSceneColorMap = 4,
    RTI_LDRSceneColorMap_Viewport = 5,
    RTI_LDRSceneColorMap_AfterBloom = 6,
    RTI_LDRSceneColorMap_Half = 7,
    RTI_GBuffer = 8,
    RTI_SSAO = 9,
    RTI_SSAOBlur = 10,
    RTI_MainUI = 11,
    RTI_UpSample = 13,
    RTI_HorizonDiffusionMap = 14,
    RTI_VerticalDiffusionMap = 15,
    RTI_BrightPassMap_Extract = 16,
    RTI_BrightPassMap = 17,
    RTI_BrightPassMap_VBlur = 18,
    RTI_BrightPassMap_HBlur = 19,
    RTI_BrightPassMap_DownBlur = 20,
    RTI_BrightPassMap_UpBlur = 21,
    RTI_Bake = 22,
    RTI_BlockBloom = 23,
    RTT_EdgePassMap = 24,
    RTT_EdgePassMap_Blur = 25,
    RTI_VolumetricCloud = 26,
    RTI_GUIFirst = 27,
    RTI_GUILast = 538,
    RTI_None = 540
};

// How a target is sized.
enum RenderTargetCreationFlags : uint32_t
{
    // Scale factors of the screen size; follows every resize.
    RTCF_Scale = 0,
    // A size in pixels that never changes.
    RTCF_Fixed = 1,
    // A size in pixels that takes the size of each resize.
    RTCF_Absolute = 2
};

// What a target is made of; the arguments of RenderTargetManager::createRenderTarget.
struct RenderTargetDesc
{
    uint32_t id = RTI_None;
    uint32_t flags = RTCF_Scale;
    float sizeX = 1.0f; // scale factor or pixels
    float sizeY = 1.0f;
    uint32_t colourCount = 1;
    uint16_t formats[4] = {0, 0, 0, 0};
    bool hasDepth = false;
    bool reserved = false; // passed as false by every caller
    bool multiResolution = false;
    bool depthAsTexture = false;
    bool further = false; // stored only
};

// The sizes a target is derived from: the screen and the multi-resolution values.
struct RenderTargetSizing
{
    uint32_t screenWidth = 0, screenHeight = 0;
    bool multiResolution = false;
    uint32_t multiResolutionWidth = 0, multiResolutionHeight = 0;
    float factorX = 1.0f, factorY = 1.0f;
};

// An off-screen surface: up to four colour textures and an optional depth-stencil view, bound
// together as one frame buffer. The graphics backend supplies the kind.
class RenderTarget : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kMaxColours = 4;

    RenderTarget(const RenderTargetDesc& desc, const RenderTargetSizing& sizing);
    virtual ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // The target-sized pixel block of the frame buffer bound now; the caller owns the image.
    virtual Image* readPixels() = 0;
    virtual void setDebugLabel(const std::string& name) = 0;
    virtual bool doCreate() = 0;
    virtual bool doBeginRender(bool clearColour, const ColourValue& colour, bool clearDepth, float depth,
                               bool clearStencil, int32_t stencil) = 0;
    virtual bool doEndRender() = 0;
    virtual void doClear(bool clearColour, const ColourValue& colour, bool clearDepth, float depth,
                         bool clearStencil, int32_t stencil) = 0;
    virtual void doOnResize(uint32_t width, uint32_t height) = 0;
    virtual void doClearDepth() = 0;

    // Describes the colour textures and creates the API objects.
    bool create();

    uint32_t getId() const { return mId; }
    uint32_t getWidth() const { return mWidth; }
    uint32_t getHeight() const { return mHeight; }
    uint32_t getColourCount() const { return mColourCount; }
    uint16_t getColourFormat(uint32_t slot) const { return slot < kMaxColours ? mFormats[slot] : 0; }
    Texture* getColourTexture(uint32_t slot) const
    {
        return slot < kMaxColours ? mColourTextures[slot] : nullptr;
    }
    DepthStencilView* getDepthStencilView() const { return mDepthStencilView; }
    bool hasDepth() const { return mHasDepth; }
    bool isDepthTexture() const { return mDepthAsTexture; }
    uint32_t getCreationFlags() const { return mFlags; }
    bool isMultiResolution() const { return mMultiResolution; }
    bool getSetViewportOnBind() const { return mSetViewportOnBind; }
    void setSetViewportOnBind(bool on) { mSetViewportOnBind = on; }

    // The size of a scaled target for a screen of width x height.
    static uint32_t scaledSize(uint32_t size, float factor, float scale);

protected:
    // The size the creation flags give at a resize to width x height; false when unchanged.
    bool resizeTo(uint32_t width, uint32_t height, const RenderTargetSizing& sizing);

    uint16_t mFormats[kMaxColours] = {0, 0, 0, 0};
    bool mReserved;
    uint32_t mId;
    bool mHasDepth;
    bool mDepthAsTexture;
    bool mFurther;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    bool mSetViewportOnBind = true;
    Texture* mColourTextures[kMaxColours] = {};
    DepthStencilView* mDepthStencilView = nullptr;
    uint32_t mFlags;
    float mSizeX, mSizeY;
    bool mMultiResolution;
    uint32_t mColourCount;
};

// The render targets by id. The frame buffer the host has bound when the manager initialises
// becomes the engine's back buffer (id 0); the engine binds it again whenever it returns to the
// screen and never deletes it. Destroyed targets are deleted one frame late.
class RenderTargetManager : public Singleton<RenderTargetManager>
{
public:
    RenderTargetManager();
    ~RenderTargetManager() override;

    bool initialize();

    RenderTarget* createRenderTarget(uint32_t id, uint32_t flags, float sizeX, float sizeY,
                                     uint32_t colourCount, uint16_t format0, uint16_t format1,
                                     uint16_t format2, uint16_t format3, bool hasDepth, bool reserved,
                                     bool multiResolution, bool depthAsTexture = false, bool further = false);
    RenderTarget* getRenderTargetByID(uint32_t id) const;
    // Parks the target; it is deleted by the next flush.
    void destroyRenderTarget(uint32_t id);
    void flushDestroyedRenderTargets();
    bool storeDefaultRenderTarget() { return doStoreDefaultRenderTarget(); }
    bool restoreDefaultRenderTarget() { return doRestoreDefaultRenderTarget(); }

    bool beginRenderTarget(uint32_t id, bool clearColour, const ColourValue& colour, bool clearDepth,
                           float depth, bool clearStencil, int32_t stencil);
    void endRenderTarget(uint32_t id) { doEndRenderTarget(id); }

    // Copies the source's colours into the destination with a screen-aligned quad.
    bool updateRenderTarget(uint32_t source, uint32_t destination, bool clearColour, bool clearDepth,
                            bool clearStencil);
    bool updateRenderTargetWithFilter(uint32_t source, uint32_t destination, bool clearColour,
                                      bool clearDepth, bool clearStencil);
    bool updateRenderTargetWithDepth(uint32_t source, uint32_t destination, bool clearColour, bool clearDepth,
                                     bool clearStencil);

    // Every live target takes the new window size.
    void onResize(uint32_t width, uint32_t height);

    bool initBakeRT();
    void destroyBakeRT();
    bool initBloomBlockRT();
    void destroyBloomBlockRT();
    bool initBloomRT();
    void destroyBloomRT();
    bool initDeferredRenderRT();
    void destroyDeferredRenderRT();
    bool initDiffusionRT();
    void destroyDiffusionRT();
    bool initEdgeRT();
    void destroyEdgeRT();
    bool initSSAORT();
    bool initVolumetricCloudRT();
    void destroyVolumetricCloudRT();

    // The colour the scene-colour targets are cleared to; opaque black until the scene sets it.
    static ColourValue& sceneClearColour();

    uint32_t getCurrentTargetID() const { return mCurrentId; }
    const RenderTargetSizing& getSizing() const { return mSizing; }
    bool isMultiResolutionEnabled() const { return mSizing.multiResolution; }
    void setMultiResolutionEnabled(bool on) { mSizing.multiResolution = on; }
    Material* getMaterial(const std::string& name) const;

protected:
    virtual bool doBeginRenderTarget(uint32_t id, bool clearColour, const ColourValue& colour,
                                     bool clearDepth, float depth, bool clearStencil, int32_t stencil) = 0;
    virtual void doEndRenderTarget(uint32_t id) = 0;
    virtual RenderTarget* doCreateRenderTarget(const RenderTargetDesc& desc) = 0;
    virtual bool doStoreDefaultRenderTarget() = 0;
    virtual bool doRestoreDefaultRenderTarget() = 0;

    // Stores a newly created target; the first target of an id stays.
    void storeTarget(RenderTarget* target);

private:
    bool createScreenAlignedQuad_ext();
    bool copy(Material* material, ScreenQuad& quad, uint32_t source, uint32_t destination, bool clearColour,
              bool clearDepth, bool clearStencil, bool withDepth, Texture* extra);
    Material* createPassMaterial(const char* name, const char* program);

    bool mFilterAdditional = false;
    uint32_t mCurrentId = RTI_None;
    RenderTargetSizing mSizing;
    std::unique_ptr<ScreenQuad> mCopyQuad;
    std::unique_ptr<ScreenQuad> mFilterQuad;
    Material* mBaseUpdate = nullptr;
    Material* mFilterUpdate = nullptr;
    Material* mDepthUpdate = nullptr;
    Material* mUpSample = nullptr;
    Texture* mFilterTexture = nullptr;
    std::string mFilterTextureName;
    std::map<uint32_t, RenderTarget*> mTargets;
    // One target may be parked under an id more than once before a flush: a list keeps them all.
    std::vector<RenderTarget*> mPending;
    // Up-sample pass values that its material borrows.
    float mTexelSize[2] = {0, 0};
    float mNearFar[2] = {0.1f, 1000.0f};
};

} // namespace ZELK
