#include <gtest/gtest.h>

#include <string>

#include "ByteMutator.h"
#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "LogCaptureSink.h"
#include "Resource/DataStream.h"

using namespace ZELK;
using ZELK::testing::ScopedLogRecorder;

namespace {

// Every particle kind, each with a spline key frame holding every controller kind and a
// controller set holding them again.
Vector<uint8_t> seedFile()
{
    EffectSystem effect("seed", false, false);
    for (uint32_t type = ELT_PARTICLES_POINT; type <= ELT_PARTICLES_CURVE; ++type) {
        EffectLayer* layer = EffectSystemManager::createLayer(type);
        layer->setMaterial(EffectSystemManager::createMaterial());
        EffectKeyFrame* keyFrame = EffectSystemManager::createKeyFrame();
        keyFrame->mSpline = std::make_unique<SimpleSpline>();
        keyFrame->mSpline->addPoint(Vector3(0, 0, 0));
        keyFrame->mSpline->addPoint(Vector3(1, 2, 3));
        for (uint32_t code = 1; code <= 14; ++code) {
            keyFrame->addController(EffectSystemManager::createController(code));
            static_cast<EffectLayerParticles*>(layer)->getControllerSet()->addController(
                EffectSystemManager::createController(code));
        }
        layer->addKeyFrame(keyFrame);
        effect.addLayer(layer);
    }
    effect.mLayerLinks = {1, 0, 2, 1};
    return effect.exportData();
}

} // namespace

// Damaged effect files never crash the reader or read outside the file; every refusal is logged.
TEST(EffectFileMutation, SeededMutationsAreRefusedWithALogLine)
{
    ZELK::testing::Mutator mutator(20261218);
    const Vector<uint8_t> seed = seedFile();
    const std::string good(seed.begin(), seed.end());
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string bytes = mutator.mutate(good);
        ScopedLogRecorder log;
        EffectSystem effect("mutant", false, false);
        MemoryDataStream stream(bytes.data(), bytes.size());
        effect.importData(stream);
        if (effect.getLayers().empty()) {
            ++refused;
            EXPECT_TRUE(log.contains("Error effect file: mutant")) << "round " << round;
        }
        for (uint32_t link : effect.mLayerLinks)
            EXPECT_LT(link, effect.getLayers().size());
        // Whatever was read can be written again.
        EXPECT_FALSE(effect.exportData().empty());
    }
    EXPECT_GT(refused, 300);
}
