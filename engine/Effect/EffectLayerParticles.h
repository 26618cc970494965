#pragma once

// Particle layers: the layer itself is the emitter. At a fixed rate it takes particles from a pool
// sized at load, starts them where its emitter shape says, moves them with constant acceleration
// along a random direction in a cone, lets its controller set animate them and returns them to
// the pool when their life is over. The five shapes differ only in where a particle starts.

#include <cstdint>

#include "Effect/EffectLayer.h"

namespace ZELK {

class EffectParticleControllerSet;
class EffectRenderable;
struct EffectVertexFmt;

class EffectLayerParticles : public EffectLayer
{
public:
    // Emitter rates are kept within this range: the interval divides by the rate, and a rate
    // above a particle per millisecond would emit in a loop without end.
    static constexpr int32_t kMinEmitterRate = 1;
    static constexpr int32_t kMaxEmitterRate = 1000;

    explicit EffectLayerParticles(uint32_t type);
    ~EffectLayerParticles() override;

    bool prepare() override;
    void unloadResource() override;
    int32_t update(int32_t deltaMs) override;
    void mergeAABB(Box& box) override;
    void importData(EffectReader& in, uint32_t version) override;
    void exportData(EffectWriter& out, uint32_t version) override;
    void reset() override;
    void restart() override;
    void stop() override { mEmitStopped = true; }
    void copyAttributesTo(EffectLayer* target) const override;
    // Borrows a renderable of the manager for the live particles' quads and writes them.
    void _updateRenderQueue() override;

    virtual void initParticle(EffectParticle* particle);
    // The four corners of a particle's quad: left-bottom, right-bottom, left-top, right-top.
    virtual void computeParticleQuad(Vector3* out, float left, float right, float bottom, float top,
                                     float width, float height, const EffectParticle& p) const;
    // Writes the quads of the drawable live particles (four vertices, six indices each, numbered
    // from firstVertex) and answers how many were written. Nothing is written when the live
    // particles do not fit the given capacities. Indices are 16 bits (renderables) or 32 bits.
    template <typename Index>
    uint32_t fillQuads(EffectVertexFmt* vertices, uint32_t vertexCapacity, Index* indices,
                       uint32_t indexCapacity, uint32_t firstVertex) const;
    // Writes the quads into room locked in the renderable and gives back what was not drawn;
    // false when the live particles do not fit.
    bool fillRenderable(EffectRenderable& renderable) const;
    virtual bool isFollowParent() const { return mFollowParent; }

    EffectParticleControllerSet* getControllerSet() const { return mControllerSet; }
    const List<EffectParticle*>& getActiveParticles() const { return mActiveParticles; }
    size_t getPoolSize() const { return mActiveParticles.size() + mFreeParticles.size(); }

    int32_t mQuota = -1;
    float mParticleWidth = 1, mParticleHeight = 1;
    bool m3DBillboard = false;
    bool mPerpendicular = false;
    bool m3DTrans = false;
    bool mNoTransScale = false;
    bool mNoScaleWidth = false;
    bool mNoScaleHeight = false;
    float mCenterWidth = 0.5f, mCenterHeight = 0.5f;
    int32_t mEmitterRate = 10;
    float mEmitterAngle = 0;
    float mMinSpeed = 0, mMaxSpeed = 0;
    float mAccel = 0;
    int32_t mMinLife = 1000, mMaxLife = 1000;
    float mMinColor[4] = {1, 1, 1, 1};
    float mMaxColor[4] = {1, 1, 1, 1};
    float mMinScale = 1, mMaxScale = 1;
    float mMin2DAngle = 0, mMax2DAngle = 0;
    bool mFollowParent = true;
    bool mEmitterInSurface = false;
    bool mEmitStopped = false;
    List<EffectParticle*> mActiveParticles;
    List<EffectParticle*> mFreeParticles;
    EffectParticleControllerSet* mControllerSet;
    int32_t mEmitInterval = 100;
    int32_t mEmitAccumulator = 0;
    int32_t mEmitRemaining = 0;
    bool mEmitPending = true;

protected:
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;
    // The scene node's world transform, identity without a node.
    void parentWorld(Vector3& position, Quaternion& orientation, Vector3& scale) const;

private:
    void freeParticles();
    void recallParticles();
    void emit(int32_t deltaMs);
    void place(EffectParticle* p);
    void step(EffectParticle* p, int32_t deltaMs);
    void applyDirectionRule(EffectParticle* p);
};

class EffectLayerParticlesPoint : public EffectLayerParticles
{
public:
    EffectLayerParticlesPoint() : EffectLayerParticles(ELT_PARTICLES_POINT) {}
    void initParticle(EffectParticle* particle) override;
};

// Shapes with a size vector (half extents or radii) in their record and one property.
class EffectLayerParticlesArea : public EffectLayerParticles
{
public:
    void importData(EffectReader& in, uint32_t version) override;
    void exportData(EffectWriter& out, uint32_t version) override;
    void copyAttributesTo(EffectLayer* target) const override;

    Vector3 mArea{1, 1, 1};

protected:
    EffectLayerParticlesArea(uint32_t type, const char* areaProperty);
    void appendPropertyTables(std::vector<const PropertyTable*>& tables) const override;

private:
    PropertyTable mAreaTable;
};

class EffectLayerParticlesCube : public EffectLayerParticlesArea
{
public:
    EffectLayerParticlesCube() : EffectLayerParticlesArea(ELT_PARTICLES_CUBE, "layer_cp_area") {}
    void initParticle(EffectParticle* particle) override;
};

class EffectLayerParticlesSphere : public EffectLayerParticlesArea
{
public:
    EffectLayerParticlesSphere() : EffectLayerParticlesArea(ELT_PARTICLES_SPHERE, "layer_sp_area") {}
    void initParticle(EffectParticle* particle) override;
};

class EffectLayerParticlesCylinder : public EffectLayerParticlesArea
{
public:
    EffectLayerParticlesCylinder() : EffectLayerParticlesArea(ELT_PARTICLES_CYLINDER, "layer_lp_area") {}
    void initParticle(EffectParticle* particle) override;
};

class EffectLayerParticlesCurve : public EffectLayerParticles
{
public:
    EffectLayerParticlesCurve() : EffectLayerParticles(ELT_PARTICLES_CURVE) {}
    void initParticle(EffectParticle* particle) override;
};

} // namespace ZELK
