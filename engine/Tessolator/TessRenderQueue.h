#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Render/RenderInput.h"
#include "Render/RenderState.h"
#include "Render/ShaderProgram.h"
#include "Tessolator/TessBatches.h"

namespace ZELK {

class Material;
class ShaderProgram;
class Texture;
class GizmoTransformRenderable;

// One drawing style of the tessellator: a shader program, fixed render states (a primary pair of
// blend and depth-stencil states and an optional secondary pair), samplers, and a render input made
// from the queue's vertex layout. The states live in a material of the queue's own, so drawing goes
// through the renderer's state caches like every other draw.
class TessQueueBase
{
public:
    explicit TessQueueBase(int32_t index = 0);
    virtual ~TessQueueBase();
    TessQueueBase(const TessQueueBase&) = delete;
    TessQueueBase& operator=(const TessQueueBase&) = delete;

    void setProgram(ShaderProgram* program);
    ShaderProgram* getProgram() const { return mProgram; }
    void setSamplerState(uint32_t unit, const SamplerState::SamplerDesc& desc);
    void setBlendState(const BlendDesc& desc);
    void setSecondaryBlendState(const BlendDesc& desc);
    void setDepthStencilState(const DepthStencilDesc& desc);
    void setSecondaryDepthStencilState(const DepthStencilDesc& desc);
    void setRasterizerState(const RasterizerDesc& desc);
    // The render input is made from the layout and the queue's program; none without a program.
    void setRenderInput(const std::vector<RenderInput::VertexElement>& layout);
    // True selects the secondary pair when both of its states exist; otherwise the primary pair.
    void selectSecondaryStates(bool secondary);

    int32_t getIndex() const { return mIndex; }
    RenderInput* getRenderInput() const { return mRenderInput; }
    const BlendDesc* getBlendDesc(bool secondary) const { return mBlend[secondary].get(); }
    const DepthStencilDesc* getDepthStencilDesc(bool secondary) const { return mDepth[secondary].get(); }
    const RasterizerDesc* getRasterizerDesc() const { return mRasterizer.get(); }
    const SamplerState::SamplerDesc* getSamplerDesc(uint32_t unit) const;
    bool isSecondarySelected() const { return mSecondarySelected; }

    // Lends a value the queue keeps to its program under `name`; programs without it ignore it.
    void borrowUniform(const char* name, ShaderParamType type, const void* value, int32_t count = 1);

    // Empties the queued list.
    virtual void clear() = 0;
    virtual size_t size() const = 0;

protected:
    // Publishes the view-projection (the active camera's when null) and checks the program. A queue
    // without a program draws nothing and says so once.
    bool beginDraw(const Matrix4* viewProj);
    // Draws one batch with the queue's material; `world` places it (identity when null).
    void draw(const TessDraw& batch, const Matrix4* world = nullptr);
    // Draws one batch with the world-view-projection already in mWorldViewProj.
    void submit(const TessDraw& batch);
    // Draws with the primary depth-stencil state but another comparison.
    void submitWithDepthFunc(const TessDraw& batch, RenderState::ComparisonFunc func);
    // The secondary depth-stencil state when `secondary` and it exists, else the primary one.
    void useDepthState(bool secondary);

    int32_t mIndex;
    ShaderProgram* mProgram = nullptr;
    Material* mMaterial = nullptr;
    RenderInput* mRenderInput = nullptr;
    std::unique_ptr<BlendDesc> mBlend[2];
    std::unique_ptr<DepthStencilDesc> mDepth[2];
    std::unique_ptr<RasterizerDesc> mRasterizer;
    std::unique_ptr<SamplerState::SamplerDesc> mSamplers[4];
    Matrix4 mViewProj = Matrix4::IDENTITY;
    Matrix4 mWorldViewProj = Matrix4::IDENTITY;
    bool mSecondarySelected = false;
    bool mMissingProgramLogged = false;
};

// What each renderable class hands its queue to draw.
inline TessDraw describeBatch(const QuadBatch& batch, bool lineMode)
{
    return batch.describeDraw(lineMode);
}
inline TessDraw describeBatch(const LineRenderable& lines, bool)
{
    return lines.describeDraw();
}
inline TessDraw describeBatch(const ItemRenderable& item, bool lineMode)
{
    return item.mesh ? item.mesh->describeDraw(lineMode) : TessDraw();
}
TessDraw describeBatch(const GizmoTransformRenderable& gizmo, bool lineMode);

// A queue of one renderable class, drawn in the order the renderables were added.
template <class R> class TessQueue : public TessQueueBase
{
public:
    using TessQueueBase::TessQueueBase;

    void add(R* renderable) { mRenderables.push_back(renderable); }
    // Unlinks the renderable when it is queued.
    void remove(R* renderable)
    {
        auto it = std::find(mRenderables.begin(), mRenderables.end(), renderable);
        if (it != mRenderables.end())
            mRenderables.erase(it);
    }
    void clear() override { mRenderables.clear(); }
    size_t size() const override { return mRenderables.size(); }
    const std::vector<R*>& getRenderables() const { return mRenderables; }

    void render(bool lineMode, const Matrix4* viewProj)
    {
        if (mRenderables.empty() || !beginDraw(viewProj))
            return;
        beginQueue();
        for (R* renderable : mRenderables)
            drawOne(*renderable, lineMode);
    }

protected:
    // Values a queue reads once per render, before its first renderable.
    virtual void beginQueue() {}
    virtual void drawOne(R& renderable, bool lineMode) { draw(describeBatch(renderable, lineMode)); }

    std::vector<R*> mRenderables;
};

// Block sections of one detail level and kind (index 15 * level + kind).
class TessRenderQueue : public TessQueue<TessRenderable>
{
public:
    using TessQueue::TessQueue;
    // Depth-only programs write no colour.
    void setProgram(ShaderProgram* program, int32_t level, bool depthOnly);
    void setDepthMapTexture(Texture* texture) { mDepthMap = texture; }
    Texture* getDepthMapTexture() const { return mDepthMap; }
    bool isDepthOnly() const { return mDepthOnly; }

    // Kinds whose sections animate their texture coordinates, and the kind whose sections cycle
    // through a colour list, with the manager's animation frame.
    bool isUVAnimGroup() const;
    bool isFrameColorGroup() const { return mIndex % 15 == 13; }
    const float* getUVTime() const { return mUVTime; }
    const float* getFrameColor() const { return mFrameColor; }

protected:
    // Lit kinds sample the shadow depth target on unit 1 while shadows are on, else the depth map.
    void beginQueue() override;
    // A section without a texture is skipped (and logged); drawn ones are counted per kind in the
    // manager's batch statistics while those are switched on.
    void drawOne(TessRenderable& renderable, bool lineMode) override;

    Texture* mDepthMap = nullptr;
    bool mDepthOnly = false;
    float mUVTime[4] = {0, 0, 0, 0};
    float mFrameColor[4] = {1, 1, 1, 1};
};

// Water surfaces of one level and kind (index 3 * level + kind).
class WaterRenderQueue : public TessQueue<WaterRenderable>
{
public:
    using TessQueue::TessQueue;
    void setProgram(ShaderProgram* program, int32_t surfaceKind);
    int32_t getSurfaceKind() const { return mSurfaceKind; }

protected:
    // Binds the manager's water normal texture when there is one.
    void drawOne(WaterRenderable& renderable, bool lineMode) override;

    int32_t mSurfaceKind = 0;
};

// Where a lit model is drawn: in the world with the camera's view-projection, or in the hand view
// with the view matrix the client stores and the camera's second projection, where the third fog
// vector (the camera position) is cleared.
struct ModelPlacement
{
    Matrix4 worldViewProj;
    float fog[3][4];
};
ModelPlacement placeModel(const Matrix4& world, bool handView, const Matrix4& viewProj,
                          const Matrix4& handViewMatrix, const Matrix4& secondProjection,
                          const float (&sceneFog)[3][4]);

// Models lit by the scene's main and sub light with fog: skinned models and items. Before the
// first renderable "matWorld" is the identity and "brightness" (1, 1, 1, 1); each renderable then
// sets its own.
template <class R> class LitModelQueue : public TessQueue<R>
{
public:
    explicit LitModelQueue(int32_t index = 0);

protected:
    void beginQueue() override;
    // Publishes the renderable's placement and brightness.
    void place(const Matrix4* world, bool handView, const float* brightness);

    Matrix4 mWorld = Matrix4::IDENTITY;
    float mFog[3][4] = {};
    float mBrightness[4] = {1, 1, 1, 1};
};

// Bone-animated model quads (stride 40) with their bone rows; a texture shared by consecutive
// renderables is bound once.
class SkinedRenderQueue : public LitModelQueue<SkinedRenderable>
{
public:
    explicit SkinedRenderQueue(int32_t index = 0);

protected:
    void drawOne(SkinedRenderable& renderable, bool lineMode) override;
    void bindBones(const SkinedRenderable& renderable);

    float mNoBones[4] = {0, 0, 0, 0};
};

// Item meshes with their world matrix; an item without a mesh is skipped.
class ItemRenderQueue : public LitModelQueue<ItemRenderable>
{
public:
    using LitModelQueue::LitModelQueue;

protected:
    void drawOne(ItemRenderable& item, bool lineMode) override;
};

// The enchant glint's two texture matrices, read from the tessellation manager once per render.
struct EnchantMatrices
{
    void read();
    Matrix4 matrices[2] = {Matrix4::IDENTITY, Matrix4::IDENTITY};
};

// Enchanted items: the glint texture on unit 0, and the secondary depth-stencil state for kind 4.
class EnchantItemRenderQueue : public ItemRenderQueue
{
public:
    explicit EnchantItemRenderQueue(int32_t index = 0);

protected:
    void beginQueue() override;
    void drawOne(ItemRenderable& item, bool lineMode) override;

    EnchantMatrices mEnchant;
};

// Enchanted skinned models: the atlas rectangle per renderable, and the secondary depth-stencil
// state for kind 6.
class EnchantSkinedRenderQueue : public SkinedRenderQueue
{
public:
    explicit EnchantSkinedRenderQueue(int32_t index = 0);

protected:
    void beginQueue() override;
    void drawOne(SkinedRenderable& renderable, bool lineMode) override;

    EnchantMatrices mEnchant;
    float mAtlas[4] = {1, 1, 1, 1};
};

using LineRenderQueue = TessQueue<LineRenderable>;

// Uniforms of the gizmo program: each instance is drawn twice, first where it is hidden behind
// the scene (depth test greater), then where it is visible.
class GizmoQueueUniforms
{
protected:
    void borrowGizmoUniforms(TessQueueBase& queue);

    Matrix4 mGizmoWorld = Matrix4::IDENTITY;
    Matrix4 mGizmoView = Matrix4::IDENTITY;
    Matrix4 mGizmoProj = Matrix4::IDENTITY;
    float mLightPos[3] = {0, 0, 0};
    float mObjectColor[3] = {1, 1, 1};
    float mScale = 1.0f;
    float mAlpha = 1.0f;
};

// Each part of a transform gizmo with its own matrix and colour: the hidden pass at alpha 0.2 and
// the visible pass (depth less-or-equal) at alpha 1.0. The line width a gizmo sets reaches the
// rasterizer at the next render.
class GizmoTransformRenderQueue : public TessQueue<GizmoTransformRenderable>, protected GizmoQueueUniforms
{
public:
    static constexpr float kHiddenAlpha = 0.2f;
    explicit GizmoTransformRenderQueue(int32_t index = 0);

protected:
    void beginQueue() override;
    void drawOne(GizmoTransformRenderable& gizmo, bool lineMode) override;

    float mNextLineWidth = 1.0f;
};

// Gizmo quad batches: the hidden pass, then the visible pass (depth less).
class GizmoRenderQueue : public TessQueue<GizmoRenderable>, protected GizmoQueueUniforms
{
public:
    explicit GizmoRenderQueue(int32_t index = 0);

protected:
    void drawOne(GizmoRenderable& gizmo, bool lineMode) override;
};

using FxRenderQueue = TessQueue<FxRenderable>;
using FontRenderQueue = TessQueue<FontRenderable>;
using StandardRenderQueue = TessQueue<StandardRenderable>;
using WidgetRenderQueue = TessQueue<WidgetRenderable>;
using SecondGizmoRenderQueue = GizmoRenderQueue;
using PureColorBlockRenderQueue = TessQueue<PureColorBlockRenderable>;

} // namespace ZELK
