#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Render/RenderInput.h"
#include "Render/RenderState.h"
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

    // Empties the queued list.
    virtual void clear() = 0;
    virtual size_t size() const = 0;

protected:
    // Publishes the view-projection (the active camera's when null) and checks the program. A queue
    // without a program draws nothing and says so once.
    bool beginDraw(const Matrix4* viewProj);
    // Draws one batch with the queue's material; `world` places it (identity when null).
    void draw(const TessDraw& batch, const Matrix4* world = nullptr);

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
        for (R* renderable : mRenderables)
            drawOne(*renderable, lineMode);
    }

protected:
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

protected:
    // A section without a texture is skipped (and logged); drawn ones are counted per kind in the
    // manager's batch statistics while those are switched on.
    void drawOne(TessRenderable& renderable, bool lineMode) override;

    Texture* mDepthMap = nullptr;
    bool mDepthOnly = false;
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

// Items drawn with their own world matrix; an item without a mesh is skipped.
class ItemRenderQueue : public TessQueue<ItemRenderable>
{
public:
    using TessQueue::TessQueue;

protected:
    void drawOne(ItemRenderable& item, bool lineMode) override;
};

using LineRenderQueue = TessQueue<LineRenderable>;

// Each part of a transform gizmo with its own matrix.
class GizmoTransformRenderQueue : public TessQueue<GizmoTransformRenderable>
{
public:
    using TessQueue::TessQueue;

protected:
    void drawOne(GizmoTransformRenderable& gizmo, bool lineMode) override;
};

using SkinedRenderQueue = TessQueue<SkinedRenderable>;
using EnchantItemRenderQueue = ItemRenderQueue;
using EnchantSkinedRenderQueue = TessQueue<SkinedRenderable>;
using FxRenderQueue = TessQueue<FxRenderable>;
using FontRenderQueue = TessQueue<FontRenderable>;
using StandardRenderQueue = TessQueue<StandardRenderable>;
using WidgetRenderQueue = TessQueue<WidgetRenderable>;
using GizmoRenderQueue = TessQueue<GizmoRenderable>;
using SecondGizmoRenderQueue = TessQueue<GizmoRenderable>;
using PureColorBlockRenderQueue = TessQueue<PureColorBlockRenderable>;
// Pictures share the standard layout and states; the factory draws what it is handed.
using TessPictureFactory = TessQueue<StandardRenderable>;

} // namespace ZELK
