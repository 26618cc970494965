#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Effect/EffectVertex.h"
#include "Math/ZelkMath.h"

using namespace ZELK;

namespace {

// An effect with one particle layer of `type` whose key frame lasts `affectMs` (0: endless).
struct ParticleRig
{
    explicit ParticleRig(uint32_t type = ELT_PARTICLES_POINT, int32_t affectMs = 0)
        : effect("rig", false, false)
    {
        layer = static_cast<EffectLayerParticles*>(EffectSystemManager::createLayer(type));
        layer->setMaterial(EffectSystemManager::createMaterial());
        EffectKeyFrame* keyFrame = EffectSystemManager::createKeyFrame();
        keyFrame->mAffectTime = affectMs;
        layer->addKeyFrame(keyFrame);
        effect.addLayer(layer);
    }
    void play()
    {
        effect.prepare(true);
        effect.start();
    }

    EffectSystem effect;
    EffectLayerParticles* layer;
};

} // namespace

TEST(EffectParticles, PoolSizeFollowsRateLifeAndQuota)
{
    struct Case
    {
        int32_t rate, maxLife, quota;
        size_t pool;
        int32_t interval;
    };
    const Case cases[] = {{10, 1000, -1, 11, 100}, {3, 1000, -1, 4, 333}, {10, 2000, 5, 6, 100}};
    for (const Case& c : cases) {
        ParticleRig rig;
        rig.layer->mEmitterRate = c.rate;
        rig.layer->mMinLife = rig.layer->mMaxLife = c.maxLife;
        rig.layer->mQuota = c.quota;
        rig.play();
        EXPECT_EQ(rig.layer->getPoolSize(), c.pool) << c.rate;
        EXPECT_EQ(rig.layer->mEmitInterval, c.interval);
    }
}

TEST(EffectParticles, EmissionCountsOverFixedSteps)
{
    ParticleRig rig;
    rig.layer->mEmitterRate = 10;
    rig.layer->mQuota = 5;
    rig.layer->mMinLife = rig.layer->mMaxLife = 2000;
    rig.play();

    rig.effect.update(16);
    ASSERT_EQ(rig.layer->getActiveParticles().size(), 1u);
    // Caught up to its nominal emission moment, then aged by the step.
    EXPECT_EQ(rig.layer->getActiveParticles().front()->mTime, 32);
    for (int i = 0; i < 6; ++i) // 112 ms: more than one interval accumulated
        rig.effect.update(16);
    EXPECT_EQ(rig.layer->getActiveParticles().size(), 2u);
    for (int i = 0; i < 100; ++i)
        rig.effect.update(16);
    EXPECT_EQ(rig.layer->getActiveParticles().size(), 5u); // the quota
}

TEST(EffectParticles, ParticlesTooOldAtEmissionAreSkippedAndStopEndsEmission)
{
    ParticleRig rig;
    rig.layer->mMinLife = rig.layer->mMaxLife = 300;
    rig.play();
    rig.effect.update(1000);
    // Catch-up ages 300, 200 and 100 are emitted and die within the same update.
    EXPECT_TRUE(rig.layer->getActiveParticles().empty());

    rig.effect.update(50);
    EXPECT_FALSE(rig.layer->getActiveParticles().empty());
    rig.layer->stop();
    for (int i = 0; i < 20; ++i)
        rig.effect.update(50);
    EXPECT_TRUE(rig.layer->getActiveParticles().empty());
}

// The particle states repeat with the generator's sequence: same seed, same particles.
TEST(EffectParticles, UpdatesRepeatWithTheSeededSequence)
{
    auto simulate = [] {
        Math::SeedRandom(7);
        ParticleRig rig(ELT_PARTICLES_SPHERE);
        rig.layer->mEmitterAngle = 30;
        rig.layer->mMinSpeed = 1;
        rig.layer->mMaxSpeed = 3;
        rig.layer->mAccel = 2;
        rig.layer->mMinColor[0] = 0;
        rig.layer->mMinScale = 0.5f;
        rig.layer->mMaxLife = 3000;
        auto* grow = new EffectScaleChange();
        grow->mScaleRate = 1;
        rig.layer->getControllerSet()->addController(grow);
        rig.play();
        for (int i = 0; i < 30; ++i)
            rig.effect.update(33);
        std::vector<float> state;
        for (const EffectParticle* p : rig.layer->getActiveParticles()) {
            state.insert(state.end(),
                         {p->mPosition.x, p->mPosition.y, p->mPosition.z, p->mColor[0], p->mScale});
            EXPECT_GE(p->mScale, 0.5f);
            EXPECT_LE(p->mPosition.length(), 4.0f * 1.0f + 3.0f + 2.0f);
        }
        return state;
    };
    const std::vector<float> first = simulate();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, simulate());
}

TEST(EffectParticles, FollowingParticlesMoveAlongLocalZ)
{
    ParticleRig rig;
    rig.layer->mMinSpeed = rig.layer->mMaxSpeed = 2;
    rig.layer->mAccel = 5;
    rig.layer->mQuota = 1;
    rig.play();
    rig.effect.update(500);
    ASSERT_EQ(rig.layer->getActiveParticles().size(), 1u);
    const EffectParticle* p = rig.layer->getActiveParticles().front();
    // Age 1000 ms: 2 * 1 + 0.5 * 5 * 1 * 1.
    EXPECT_FLOAT_EQ(p->mPosition.z, 4.5f);
    EXPECT_FLOAT_EQ(p->mPosition.x, 0.0f);
}

TEST(EffectParticles, SurfaceShapesStartOnTheirSurface)
{
    ParticleRig sphere(ELT_PARTICLES_SPHERE);
    auto* s = static_cast<EffectLayerParticlesArea*>(sphere.layer);
    s->mArea = Vector3(2, 2, 2);
    s->mEmitterInSurface = true;
    EffectParticle p;
    for (int i = 0; i < 10; ++i) {
        s->initParticle(&p);
        EXPECT_NEAR(p.mPosition.length(), 2.0f, 1e-4f);
    }
    ParticleRig curve(ELT_PARTICLES_CURVE);
    curve.layer->initParticle(&p);
    EXPECT_EQ(p.mPosition, Vector3::ZERO);
}

TEST(EffectParticles, CloneCopiesSettingsAndControllers)
{
    ParticleRig rig(ELT_PARTICLES_CUBE);
    rig.layer->mEmitterRate = 42;
    static_cast<EffectLayerParticlesArea*>(rig.layer)->mArea = Vector3(4, 5, 6);
    rig.layer->getControllerSet()->addController(new EffectColorSet());
    std::unique_ptr<EffectLayer> clone(EffectSystemManager::cloneLayer(rig.layer));
    auto* copy = static_cast<EffectLayerParticlesArea*>(clone.get());
    EXPECT_EQ(copy->mEmitterRate, 42);
    EXPECT_EQ(copy->mArea, Vector3(4, 5, 6));
    EXPECT_EQ(copy->getControllerSet()->getControllerCount(), 1u);
    EXPECT_NE(copy->getMaterial(), rig.layer->getMaterial());

    String value;
    EXPECT_TRUE(copy->setPropertyValue("layer_pt_emitterrate", "-4"));
    EXPECT_TRUE(copy->getPropertyValue("layer_pt_emitterrate", value));
    EXPECT_EQ(value, "1");
    StringVector names;
    copy->getPropertyList(names);
    ASSERT_EQ(names.size(), 4u + 26u + 1u);
    EXPECT_EQ(names.back(), "layer_cp_area");
}

TEST(EffectParticles, QuadsFaceTheCameraAndRefuseWhatDoesNotFit)
{
    ParticleRig rig;
    rig.layer->mQuota = 1;
    rig.layer->mParticleWidth = 2;
    rig.play();
    rig.effect.update(16);
    std::vector<EffectVertexFmt> vertices(4);
    std::vector<uint32_t> indices(6);
    // A new record waits for its first draw.
    EXPECT_EQ(rig.layer->fillQuads(vertices.data(), 4, indices.data(), 6, 0), 0u);
    rig.effect.update(16);
    ASSERT_EQ(rig.layer->fillQuads(vertices.data(), 4, indices.data(), 6, 8), 1u);
    // Centred quad, corners left-bottom, right-bottom, left-top, right-top; indices b, b+2, b+1, b+1, b+2,
    // b+3.
    EXPECT_FLOAT_EQ(vertices[0].x, -1.0f);
    EXPECT_FLOAT_EQ(vertices[3].x, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].y, 0.5f);
    EXPECT_EQ(vertices[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(indices, (std::vector<uint32_t>{8, 10, 9, 9, 10, 11}));
    EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);

    rig.layer->getMaterial()->mSwapUV = true;
    rig.layer->fillQuads(vertices.data(), 4, indices.data(), 6, 0);
    EXPECT_FLOAT_EQ(vertices[1].u, 1.0f);
    EXPECT_FLOAT_EQ(vertices[1].v, 0.0f);

    // Nothing is written past the given space.
    EXPECT_EQ(rig.layer->fillQuads(vertices.data(), 3, indices.data(), 6, 0), 0u);
}
