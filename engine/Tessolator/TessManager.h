#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Render/RenderInput.h"
#include "Tessolator/TessBatches.h"
#include "Tessolator/TessPictureFactory.h"
#include "Tessolator/TessRenderQueue.h"
#include "Util/Singleton.h"

namespace ZELK {

class GPUBuffer;
class GizmoTransformRenderable;
class TessBaseRenderer;
class TessObject;
class TessObject_Sky;
class TessObject_Skybox;
class TessObject_Sun;
class TessObject_Glow;
class TessObject_Cloud;
class TessObject_PoisonCircle;
class TessObject_VolumetricCloud;
class Texture;

// The owner of everything the game draws from vertex data built on the CPU: the vertex layouts,
// shared quad index buffers and render queues of every tessellated family, the pools of
// tessellated renderables, the sky objects, and the frame passes that draw the queues at the points
// the scene manager chooses (endRender1, renderBetween, endRender2, endRender3). Render thread only.
class TessManager : public Singleton<TessManager>
{
public:
    struct TessRenderPassBatchInfo
    {
        int32_t count = 0;
        int32_t totalQuads = 0;
        int32_t maxQuads = 0;
        int32_t minQuads = 0;
    };
    using BatchInfoMap = std::map<int32_t, TessRenderPassBatchInfo>;

    // The families whose renderables and queues a line-mode switch turns into lines.
    enum LineFamily
    {
        LM_TESS,
        LM_SKINED,
        LM_FX,
        LM_FONT,
        LM_ITEM,
        LM_COUNT
    };

    static constexpr int32_t kLevels = 3;
    static constexpr int32_t kTessKinds = 15;
    static constexpr int32_t kLayoutCount = 18;
    static constexpr uint32_t kQuadsPerIndexBuffer = 2048;
    static constexpr uint32_t kFanTriangles = 128;

    TessManager();
    ~TessManager() override;

    // Builds the layouts, queues, index buffers and picture factory once.
    void initialize();
    // Deletes the client-independent pools and every queue; back to not initialised.
    void destroy();
    bool isInitialized() const { return mInitialized; }
    void setEnabled(bool on) { mEnabled = on; }
    bool isEnabled() const { return mEnabled; }
    void setLineMode(LineFamily family, bool on) { mLineMode[family] = on; }
    bool getLineMode(LineFamily family) const { return mLineMode[family]; }

    // Frame passes. A null view-projection means the active camera's.
    void endRender1(const Matrix4* viewProj, bool withBeforeObjects);
    void renderBetween(const Matrix4* ignored, bool drawSkyBox);
    void endRender2(const Matrix4* viewProj);
    void endRender3(const Matrix4* ignored);
    // The kind-12 queues of every level, for the shadow map.
    void renderDepthMap(const Matrix4* viewProj);
    void prepareAfterObjects();
    void clearRenderQueues();
    void tick(float seconds);

    // Loaded on first use; null when it does not load (nothing released is ever handed out).
    Texture* getWaterNormalTexture();
    TessBaseRenderer* getTessBaseRenderer();
    void setDepthMapTexture(Texture* texture);
    Texture* getDepthMapTexture() const { return mDepthMapTexture; }

    // Queue filling. A renderable whose kind or level selects no queue is dropped with a log line.
    void addTessRenderable(TessRenderable* renderable);
    void addTessDepthRenderable(TessRenderable* renderable);
    void addWaterRenderable(WaterRenderable* renderable);
    void addItemRenderable(ItemRenderable* item);
    void addEnchantItemRenderable(ItemRenderable* item);
    void addFontRenderable(FontRenderable* renderable);
    void addFxRenderable(FxRenderable* renderable);
    void addLineRenderable(LineRenderable* renderable);
    void addStandardRenderable(StandardRenderable* renderable);
    void removeStandardRenderable(StandardRenderable* renderable);
    void addGizmoRenderable(GizmoRenderable* renderable);
    void addSecondGizmoRenderable(GizmoRenderable* renderable);
    void addGizmoTransformRenderable(GizmoTransformRenderable* renderable);
    void addWidgetRenderable(WidgetRenderable* renderable);
    void addPureColorBlockRenderable(PureColorBlockRenderable* renderable);

    // Pools: every tessellated renderable is made and freed here and stays registered meanwhile.
    TessRenderable* createTessRenderable(Texture* texture, int32_t kind, uint8_t flag);
    WaterRenderable* createWaterRenderable(int32_t kind, uint8_t flag);
    StandardRenderable* createStandardRenderable(Texture* texture, int32_t kind);
    FxRenderable* createFxRenderable(Texture* texture, int32_t kind);
    FontRenderable* createFontRenderable();
    SkinedRenderable* createSkinedRenderable(uintptr_t source, int32_t kind);
    ItemRenderMesh* createItemRenderMesh();
    LineRenderable* createLineRenderable(int32_t kind);
    GizmoRenderable* createGizmoRenderable();
    WidgetRenderable* createWidgetRenderable();
    PureColorBlockRenderable* createPureColorBlockRenderable();
    void destroyTessRenderable(TessRenderable* renderable, bool keepRegistered);
    void destroyWaterRenderable(WaterRenderable* renderable, bool keepRegistered);
    void destroyStandardRenderable(StandardRenderable* renderable, bool keepRegistered);
    void destroyFxRenderable(FxRenderable* renderable, bool keepRegistered);
    void destroyFontRenderable(FontRenderable* renderable, bool keepRegistered);
    void destroyLineRenderable(LineRenderable* renderable, bool keepRegistered);
    void destroyGizmoRenderable(GizmoRenderable* renderable, bool keepRegistered);
    void destroyWidgetRenderable(WidgetRenderable* renderable, bool keepRegistered);
    void destroyPureColorBlockRenderable(PureColorBlockRenderable* renderable, bool keepRegistered);

    // The registration set of a renderable class.
    template <class R> const std::set<R*>& pool() const { return std::get<std::set<R*>>(mPools); }

    // Sky objects: before-list objects draw in the first pass (sky boxes between the passes),
    // after-list objects in the second and third.
    TessObject_Sky* createSky();
    TessObject_Skybox* createSkybox();
    TessObject_Sun* createSun();
    TessObject_Glow* createGlow();
    TessObject_Cloud* createCloud();
    TessObject_PoisonCircle* createPoisonCircle();
    TessObject_VolumetricCloud* createVolumetricCloud();
    void destroyBeforeObject(TessObject* object);
    void destroyAfterObject(TessObject* object);
    const std::list<TessObject*>& getBeforeObjects() const { return mBeforeObjects; }
    const std::list<TessObject*>& getAfterObjects() const { return mAfterObjects; }

    // Queue table access (null for an empty slot).
    TessRenderQueue* getTessQueue(int32_t level, int32_t kind) const;
    WaterRenderQueue* getWaterQueue(int32_t level, int32_t kind) const;
    SkinedRenderQueue* getSkinedQueue(int32_t slot) const;
    ItemRenderQueue* getItemQueue(int32_t slot) const;
    FxRenderQueue* getFxQueue(int32_t slot) const;
    StandardRenderQueue* getStandardQueue(int32_t slot) const;
    LineRenderQueue* getLineQueue(int32_t slot) const;
    FontRenderQueue* getFontQueue(int32_t slot) const;
    TessQueueBase* getQueueByName(const std::string& family, int32_t slot) const;
    // Draws block pictures with the standard program and states.
    TessPictureFactory* getPictureFactory() const { return mPictureFactory.get(); }
    const std::vector<RenderInput::VertexElement>& getVertexLayout(int32_t index) const
    {
        return mLayouts[size_t(index)];
    }
    GPUBuffer* getQuadIndexBuffer() const { return mQuadIndexBuffer; }
    GPUBuffer* getLineIndexBuffer() const { return mLineIndexBuffer; }
    GPUBuffer* getFanIndexBuffer() const { return mFanIndexBuffer; }
    GPUBuffer* quadIndexBufferFor(LineFamily family) const
    {
        return mLineMode[family] ? mLineIndexBuffer : mQuadIndexBuffer;
    }

    // "_low", "_middle" or "_high" after the base name; empty for another level.
    static std::string buildShaderName(const std::string& base, int32_t level);
    // The shared index lists, as uploaded.
    static std::vector<uint16_t> quadTriangleIndices(uint32_t quads);
    static std::vector<uint16_t> quadLineIndices(uint32_t quads);
    static std::vector<uint16_t> fanIndices(uint32_t triangles);

    // Batch statistics of tessellated draws, per renderable kind.
    void recordBatch(int32_t kind, uint16_t quads);
    const BatchInfoMap& getBatchInfo() const { return mBatchInfo; }
    const BatchInfoMap& getPreviousBatchInfo() const { return mPreviousBatchInfo; }

    int32_t getUVFrameCounter() const { return mUVFrameCounter; }
    float getUVTimeAccumulator() const { return mUVTime; }
    const float* getWaterValues() const { return mWaterValues; }

    Matrix4 firstPersonViewMatrix = Matrix4::IDENTITY;
    Matrix4 enchantMatrices[2] = {Matrix4::IDENTITY, Matrix4::IDENTITY};

private:
    void buildVertexLayouts();
    void buildTessQueues(int32_t level);
    void buildWaterQueues();
    void buildOtherQueues();
    void buildIndexBuffers();
    template <class F> void forEachQueue(F&& fn) const;
    template <class R> R* registerRenderable(R* renderable);
    template <class R> void destroyRenderable(R* renderable, bool keepRegistered);
    template <class R> void deletePool();
    template <class T> T* addObject(std::list<TessObject*>& list);
    void renderObjects(const std::list<TessObject*>& list, bool (*filter)(const TessObject&));
    void drawTessKinds(const int32_t* kinds, size_t count, const Matrix4* viewProj);

    BatchInfoMap mBatchInfo;
    BatchInfoMap mPreviousBatchInfo;
    std::map<int32_t, int32_t> mGroupByIndex;
    std::map<int32_t, int32_t> mIndexByGroup;
    bool mInitialized = false;
    bool mEnabled = true;
    bool mLineMode[LM_COUNT] = {};
    std::array<std::vector<RenderInput::VertexElement>, kLayoutCount> mLayouts;

    std::array<std::unique_ptr<TessRenderQueue>, kLevels * kTessKinds> mTessQueues;
    std::array<std::unique_ptr<WaterRenderQueue>, 8> mWaterQueues;
    std::array<std::unique_ptr<SkinedRenderQueue>, 8> mSkinedQueues;
    std::array<std::unique_ptr<ItemRenderQueue>, 6> mItemQueues;
    std::array<std::unique_ptr<FxRenderQueue>, 3> mFxQueues;
    std::array<std::unique_ptr<StandardRenderQueue>, 7> mStandardQueues;
    std::array<std::unique_ptr<LineRenderQueue>, 4> mLineQueues;
    std::array<std::unique_ptr<FontRenderQueue>, 3> mFontQueues;
    std::unique_ptr<EnchantItemRenderQueue> mEnchantItemQueue;
    std::unique_ptr<EnchantSkinedRenderQueue> mEnchantSkinedQueue;
    std::unique_ptr<WidgetRenderQueue> mWidgetQueue;
    std::unique_ptr<GizmoRenderQueue> mGizmoQueue;
    std::unique_ptr<SecondGizmoRenderQueue> mSecondGizmoQueue;
    std::unique_ptr<PureColorBlockRenderQueue> mPureColorBlockQueue;
    std::unique_ptr<TessPictureFactory> mPictureFactory;
    std::unique_ptr<GizmoTransformRenderQueue> mGizmoTransformQueue;

    std::tuple<std::set<TessRenderable*>, std::set<WaterRenderable*>, std::set<SkinedRenderable*>,
               std::set<ItemRenderMesh*>, std::set<FxRenderable*>, std::set<LineRenderable*>,
               std::set<StandardRenderable*>, std::set<FontRenderable*>, std::set<WidgetRenderable*>,
               std::set<GizmoRenderable*>, std::set<PureColorBlockRenderable*>>
        mPools;

    float mUVTime = 0.0f;
    float mUVPeriod = 0.1f;
    int32_t mUVFrameCounter = 0;
    GPUBuffer* mQuadIndexBuffer = nullptr;
    GPUBuffer* mLineIndexBuffer = nullptr;
    GPUBuffer* mFanIndexBuffer = nullptr;
    Texture* mDepthMapTexture = nullptr;
    std::list<TessObject*> mBeforeObjects;
    std::list<TessObject*> mAfterObjects;
    Texture* mWaterNormalTexture = nullptr;
    bool mWaterNormalTried = false;
    // Times A, B, the constants 0.05 and 0.2, times C, D, the constant 5.
    float mWaterValues[7] = {0.0f, 0.0f, 0.05f, 0.2f, 0.0f, 0.0f, 5.0f};
    TessBaseRenderer* mBaseRenderer = nullptr;
};

} // namespace ZELK
