// layer: mw_engine
// Particles per second: 100,000 live particles of one effect updated (emission, controllers,
// motion) and batched into quads each frame, next to the update alone and the batching alone.
// Compare items_per_second (particles per second).

#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "Effect/EffectVertex.h"
#include "Math/ZelkMath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace ZELK;

constexpr int32_t kParticles = 100000;
constexpr int32_t kStepMs = 16;

// One endless sphere emitter at 1000 particles per second with lives of 100 s, so after warm-up the
// layer holds its whole pool of 100,000 live particles, animated by three controllers.
struct Rig
{
    Rig() : effect("bench", false, false)
    {
        Math::SeedRandom(1);
        layer = static_cast<EffectLayerParticles*>(EffectSystemManager::createLayer(ELT_PARTICLES_SPHERE));
        layer->setMaterial(EffectSystemManager::createMaterial());
        EffectKeyFrame* keyFrame = EffectSystemManager::createKeyFrame();
        keyFrame->mAffectTime = 0;
        layer->addKeyFrame(keyFrame);
        layer->mEmitterRate = 1000;
        layer->mQuota = kParticles;
        layer->mMinLife = layer->mMaxLife = 100000000;
        layer->mMinSpeed = 0.5f;
        layer->mMaxSpeed = 2.0f;
        layer->mEmitterAngle = 40;
        layer->getControllerSet()->addController(new EffectColorChange());
        layer->getControllerSet()->addController(new EffectScaleChange());
        layer->getControllerSet()->addController(new EffectRotationSelf());
        effect.addLayer(layer);
        effect.prepare(true);
        effect.start();
        // Warm up in one long step: every record of the pool becomes live.
        effect.update(kParticles + 1000);
        effect.update(kStepMs);
        vertices.resize(4 * kParticles);
        indices.resize(6 * kParticles);
    }

    EffectSystem effect;
    EffectLayerParticles* layer;
    std::vector<EffectVertexFmt> vertices;
    std::vector<uint32_t> indices;
};

void BM_ParticlesUpdateAndBatch(benchmark::State& state)
{
    Rig rig;
    if (rig.layer->getActiveParticles().size() < kParticles)
        state.SkipWithError("the pool did not fill");
    for (auto _ : state) {
        rig.effect.update(kStepMs);
        benchmark::DoNotOptimize(rig.layer->fillQuads(rig.vertices.data(), uint32_t(rig.vertices.size()),
                                                      rig.indices.data(), uint32_t(rig.indices.size()), 0));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rig.layer->getActiveParticles().size()));
}
BENCHMARK(BM_ParticlesUpdateAndBatch)->Unit(benchmark::kMillisecond);

void BM_ParticlesUpdate(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        rig.effect.update(kStepMs);
    state.SetItemsProcessed(state.iterations() * int64_t(rig.layer->getActiveParticles().size()));
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMillisecond);

void BM_ParticlesBatch(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.layer->fillQuads(rig.vertices.data(), uint32_t(rig.vertices.size()),
                                                      rig.indices.data(), uint32_t(rig.indices.size()), 0));
    state.SetItemsProcessed(state.iterations() * int64_t(rig.layer->getActiveParticles().size()));
}
BENCHMARK(BM_ParticlesBatch)->Unit(benchmark::kMillisecond);

} // namespace
