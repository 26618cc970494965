#include <gtest/gtest.h>

#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayerParticles.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectStream.h"
#include "Effect/EffectSystem.h"
#include "Effect/EffectSystemManager.h"
#include "LogCaptureSink.h"
#include "Object/Exception.h"
#include "Resource/DataStream.h"
#include "testing/EffectFileBuilder.h"

using namespace ZELK;
using ZELK::testing::EffectFileBuilder;
using ZELK::testing::ScopedLogRecorder;

namespace {

std::unique_ptr<EffectSystem> readEffect(std::vector<uint8_t>& bytes)
{
    auto effect = std::make_unique<EffectSystem>("test", false, false);
    MemoryDataStream stream(bytes.data(), bytes.size());
    effect->importData(stream);
    return effect;
}

// A particle layer of `type` with one key frame and an empty controller set.
void particleLayer(EffectFileBuilder& b, uint32_t version, uint32_t type, int rate = 10)
{
    b.u32(type).layerBase(version, "sparks").u32(1).keyFrame(0, 1000);
    b.keyFrame(0, 0); // the controller set's own key-frame record
    b.particleFields(-1, rate, 1000, 1000, 2.0f);
    if (type == ELT_PARTICLES_CUBE || type == ELT_PARTICLES_SPHERE || type == ELT_PARTICLES_CYLINDER)
        b.floats({1, 2, 3});
}

} // namespace

TEST(EffectFile, ReadsEveryParticleKindWithItsRecord)
{
    EffectFileBuilder b;
    b.header(kEffectVersionCurrent, "fire.effect", 5);
    for (uint32_t type = ELT_PARTICLES_POINT; type <= ELT_PARTICLES_CURVE; ++type)
        particleLayer(b, kEffectVersionCurrent, type);
    b.links({1, 0});
    auto effect = readEffect(b.bytes);

    ASSERT_EQ(effect->getLayers().size(), 5u);
    EXPECT_EQ(effect->mTemplateName, "fire.effect");
    EXPECT_EQ(effect->mBoundingBox.getMaximum(), Vector3(1, 2, 3));
    EXPECT_FALSE(effect->mSortBillboardsInEffect);
    for (uint32_t i = 0; i < 5; ++i) {
        auto* layer = static_cast<EffectLayerParticles*>(effect->getLayers()[i]);
        EXPECT_EQ(layer->mType, ELT_PARTICLES_POINT + i);
        EXPECT_EQ(layer->mIndex, i);
        EXPECT_EQ(layer->mName, "sparks");
        EXPECT_EQ(layer->mRenderGroup, 2);
        EXPECT_EQ(layer->mMaxSpeed, 2.0f);
        EXPECT_EQ(layer->getMaterial()->mAlphaMode, 1u);
        EXPECT_TRUE(layer->getMaterial()->mUseBloom);
        EXPECT_EQ(layer->getKeyFrame(0)->mAffectTime, 1000);
    }
    EXPECT_EQ(static_cast<EffectLayerParticlesArea*>(effect->getLayers()[2])->mArea, Vector3(1, 2, 3));
    EXPECT_EQ(effect->mLayerLinks, (Vector<uint32_t>{1, 0}));
}

TEST(EffectFile, WritesWhatItReads)
{
    EffectFileBuilder b;
    b.header(kEffectVersionCurrent, "fire.effect", 2);
    particleLayer(b, kEffectVersionCurrent, ELT_PARTICLES_SPHERE);
    particleLayer(b, kEffectVersionCurrent, ELT_PARTICLES_POINT);
    b.links({0, 1});
    auto effect = readEffect(b.bytes);
    ASSERT_EQ(effect->getLayers().size(), 2u);
    const Vector<uint8_t> written = effect->exportData();
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), b.bytes);
}

TEST(EffectFile, OlderVersionsOmitFieldsAndRefuseOthers)
{
    ScopedLogRecorder log;
    {
        EffectFileBuilder b;
        b.header(0x10005, "old", 0).u32(0);
        auto effect = readEffect(b.bytes);
        EXPECT_TRUE(effect->mSortBillboardsInEffect); // no flag byte before 0x10006
        EXPECT_EQ(effect->mTemplateName, "old");
    }
    for (uint32_t version : {0xFFFFu, 0x1000Bu}) {
        EffectFileBuilder b;
        b.header(version, "x", 0).u32(0);
        auto effect = readEffect(b.bytes);
        EXPECT_TRUE(effect->mTemplateName.empty());
    }
    EXPECT_TRUE(log.contains("version: ffff"));
    EXPECT_TRUE(log.contains("version: 1000b"));
}

TEST(EffectFile, ShortAndDamagedFilesAreReported)
{
    ScopedLogRecorder log;
    std::vector<uint8_t> seven(7, 0);
    readEffect(seven);
    EXPECT_TRUE(log.contains("length: 7"));

    EffectFileBuilder eight;
    eight.u32(0x10000).u32(0);
    EXPECT_TRUE(readEffect(eight.bytes)->getLayers().empty());
    EXPECT_TRUE(log.contains("have been damaged"));
}

TEST(EffectFile, LongNamesKeep127BytesAndOddLinkCountsAreIgnored)
{
    EffectFileBuilder b;
    b.header(kEffectVersionCurrent, std::string(200, 'n'), 0).links({0, 0, 0});
    auto effect = readEffect(b.bytes);
    EXPECT_EQ(effect->mTemplateName, String(127, 'n'));
    EXPECT_TRUE(effect->mLayerLinks.empty());
}

// Layer links and layer codes from a file are checked: a damaged file leaves no layers.
TEST(EffectFile, UnknownLayerCodesAndOutOfRangeLinksMarkTheFileDamaged)
{
    ScopedLogRecorder log;
    {
        EffectFileBuilder b;
        b.header(kEffectVersionCurrent, "x", 2);
        particleLayer(b, kEffectVersionCurrent, ELT_PARTICLES_POINT);
        b.u32(42).u32(0);
        EXPECT_TRUE(readEffect(b.bytes)->getLayers().empty());
    }
    {
        EffectFileBuilder b;
        b.header(kEffectVersionCurrent, "x", 1);
        particleLayer(b, kEffectVersionCurrent, ELT_PARTICLES_POINT);
        b.links({0, 7});
        auto effect = readEffect(b.bytes);
        EXPECT_TRUE(effect->getLayers().empty());
        EXPECT_TRUE(effect->mLayerLinks.empty());
    }
    EXPECT_TRUE(log.contains("layer type"));
    EXPECT_TRUE(log.contains("link index"));
}

TEST(EffectFile, EmitterRatesAreClampedOnImport)
{
    for (int rate : {0, -4, 5000}) {
        EffectFileBuilder b;
        b.header(kEffectVersionCurrent, "x", 1);
        particleLayer(b, kEffectVersionCurrent, ELT_PARTICLES_POINT, rate);
        b.u32(0);
        auto effect = readEffect(b.bytes);
        ASSERT_EQ(effect->getLayers().size(), 1u);
        const int32_t stored = static_cast<EffectLayerParticles*>(effect->getLayers()[0])->mEmitterRate;
        EXPECT_EQ(stored, rate > 0 ? 1000 : 1);
    }
}

TEST(EffectFile, MaterialRecordFollowsTheVersion)
{
    struct Case
    {
        uint32_t version;
        int32_t layerType;
        bool bloom;
        float uSpeed;
    };
    // Paraboloid layers before 0x10007 never scrolled; bloom arrived in 0x10002, sky in 0x10005.
    const Case cases[] = {
        {0x10001, 1, false, 1}, {0x10004, 1, true, 1}, {0x10006, 5, true, 0}, {0x10007, 5, true, 1}};
    for (const Case& c : cases) {
        EffectFileBuilder b;
        b.material(c.version, std::string(200, 't'), 1, 2).u32(0xABCD);
        EffectMaterial material;
        MemoryDataStream stream(b.bytes.data(), b.bytes.size());
        EffectReader in(stream);
        material.importData(in, c.version, c.layerType);
        EXPECT_EQ(material.mUseBloom, c.bloom) << std::hex << c.version;
        EXPECT_EQ(material.mUSpeed, c.uSpeed) << std::hex << c.version;
        EXPECT_EQ(material.mTextureName.size(), 127u);
        EXPECT_EQ(in.u32("marker"), 0xABCDu); // the whole 200-byte name was consumed
    }
}

TEST(EffectFile, ControllerRecordsCarryAttributesFrom0x1000A)
{
    // Every kind round-trips through its own record.
    for (uint32_t type = 1; type <= 14; ++type) {
        std::unique_ptr<EffectController> source(EffectSystemManager::createController(type));
        source->mBeginTime = 5;
        source->mEndTime = 700;
        Vector<uint8_t> bytes;
        EffectWriter out(bytes);
        source->exportData(out, kEffectVersionCurrent);
        MemoryDataStream stream(bytes.data(), bytes.size());
        EffectReader in(stream);
        std::unique_ptr<EffectController> copy(EffectSystemManager::createController(type));
        copy->importData(in, kEffectVersionCurrent);
        EXPECT_EQ(copy->mEndTime, 700) << type;
        EXPECT_EQ(in.position(), bytes.size()) << type;
    }
    // A texture animation from 0x10009 has no attribute list.
    EffectFileBuilder old;
    old.i32(0).i32(-1);
    EffectUVAni uv;
    MemoryDataStream oldStream(old.bytes.data(), old.bytes.size());
    EffectReader oldIn(oldStream);
    uv.importData(oldIn, 0x10009);
    EXPECT_EQ(uv.mFps, 24u);

    // Attributes come sorted by name; an unknown one stops the list with a log line.
    ScopedLogRecorder log;
    EffectFileBuilder b;
    b.i32(0).i32(-1).u32(3).name("fps").u32(3).u32(10).name("zzz").u32(3).u32(1).name("tilesX").u32(3).u32(4);
    MemoryDataStream stream(b.bytes.data(), b.bytes.size());
    EffectReader in(stream);
    uv.importData(in, kEffectVersionCurrent);
    EXPECT_EQ(uv.mFps, 10u);
    EXPECT_EQ(uv.mTilesX, 1u);
    EXPECT_TRUE(log.contains("the '.effect' is newer than the runtime"));
}

TEST(EffectFile, UnknownControllerCodesRaise)
{
    EXPECT_THROW(EffectSystemManager::createController(0), Exception);
    EXPECT_THROW(EffectSystemManager::createController(15), Exception);
    EXPECT_EQ(EffectSystemManager::createLayer(0), nullptr);
    EXPECT_EQ(EffectSystemManager::createLayer(19), nullptr);
}
