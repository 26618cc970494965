#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Effect/EffectController.h"
#include "Effect/EffectKeyFrame.h"
#include "Effect/EffectLayer.h"
#include "Effect/EffectMaterial.h"
#include "Effect/EffectParticle.h"
#include "Effect/EffectPropertyNames.h"
#include "Effect/EffectSystemManager.h"
#include "Effect/EffectVertex.h"

using namespace ZELK;

namespace {

// A particle of age `age` whose controllers have started, with the given saved colour and scale.
EffectParticle particleAt(int32_t age, float scale = 1.0f)
{
    EffectParticle p;
    p.mTime = age;
    p.mScale = p.mOriginalScale = scale;
    return p;
}

void run(EffectController& c, EffectParticle& p)
{
    c.reset(nullptr);
    p.restoreOriginals();
    c.controlParticle(p.mTime, &p, nullptr, nullptr);
}

} // namespace

TEST(EffectController, TimeWindowAndStart)
{
    EffectColorChange c;
    c.mBeginTime = 100;
    c.mEndTime = 500;
    c.mRate[0] = -256;
    EffectParticle young = particleAt(100);
    run(c, young);
    EXPECT_EQ(young.mColor[0], 1.0f); // not beyond the begin time: untouched
    EXPECT_FALSE(young.mControllersStarted);

    EffectParticle late = particleAt(2000);
    run(c, late);
    EXPECT_TRUE(late.mControllersStarted);
    EXPECT_FLOAT_EQ(late.mColor[0], 0.6f); // frozen at 500 ms: 0.4 s at -1 per second
}

TEST(EffectController, KindsFollowTheirFormulas)
{
    {
        EffectColorSet c; // one white target over 100 ms from a red begin colour
        c.mBeginColor[1] = c.mBeginColor[2] = 0;
        EffectParticle p = particleAt(50);
        run(c, p);
        EXPECT_FLOAT_EQ(p.mColor[1], 0.5f);
        p.mTime = 100;
        run(c, p);
        EXPECT_FLOAT_EQ(p.mColor[1], 1.0f);
    }
    {
        EffectColorSet c; // set numbers outside 0..4 are clamped and never read past the ramp
        c.mSetNum = 9;
        EffectParticle p = particleAt(10000);
        run(c, p);
        EXPECT_EQ(c.mSetNum, 4);
        EXPECT_FLOAT_EQ(p.mColor[0], 1.0f);
    }
    {
        EffectScaleSet c;
        c.mTargets[0].scale = 3;
        EffectParticle during = particleAt(50, 2.0f);
        run(c, during);
        EXPECT_FLOAT_EQ(during.mScale, 4.0f); // (1 + (3 - 1) * 0.5) * 2
        EffectParticle after = particleAt(200, 2.0f);
        run(c, after);
        EXPECT_FLOAT_EQ(after.mScale, 3.0f); // the last target alone
    }
    {
        EffectScaleChange c;
        c.mScaleRate = 1;
        c.mMinScale = 0.5f;
        c.mMaxScale = 3;
        EffectParticle p = particleAt(500);
        run(c, p);
        EXPECT_FLOAT_EQ(p.mScale, 1.5f);
        p.mTime = 10000;
        run(c, p);
        EXPECT_FLOAT_EQ(p.mScale, 3.0f);
    }
    {
        EffectRotationAxis c;
        c.mSpeed = 90;
        EffectParticle p = particleAt(1000);
        p.mOriginalPosition = Vector3(1, 0, 0);
        run(c, p);
        EXPECT_NEAR(p.mPosition.x, 0.0f, 1e-5f);
        EXPECT_NEAR(p.mPosition.z, -1.0f, 1e-5f);
    }
    {
        EffectTranslation c;
        c.mDirection = Vector3(0, 2, 0); // normalised at reset
        c.mSpeed = 3;
        EffectParticle p = particleAt(2000);
        run(c, p);
        EXPECT_FLOAT_EQ(p.mPosition.y, 6.0f);
    }
    {
        EffectUVAni c; // 4 x 2 cells at 10 per second from cell 6: 0.25 s later cell 8 wraps to 0
        c.mTilesX = 4;
        c.mTilesY = 2;
        c.mFps = 10;
        c.mStartFrame = 6;
        EffectParticle p = particleAt(250);
        run(c, p);
        EXPECT_FLOAT_EQ(p.mUVRect[2], 0.25f);
        EXPECT_FLOAT_EQ(p.mUVRect[3], 0.5f);
    }
}

TEST(EffectController, ForceOnALayerRecordFallsHalfAccelerationTimesSquare)
{
    auto layer = std::unique_ptr<EffectLayer>(EffectSystemManager::createLayer(ELT_PARTICLES_POINT));
    EffectForce force;
    force.mForce = Vector3(0, -10, 0);
    force.reset(layer.get());
    force.controlLayer(1000, layer.get());
    EXPECT_FLOAT_EQ(layer->mPosition.y, -5.0f);

    String text;
    force.mForceSpace = EffectForce::SPACE_GLOBAL;
    EXPECT_FALSE(force.getPropertyValue("controller_f_forcespace", text));
    EXPECT_EQ(text, "value_space_global");
}

TEST(EffectController, ControllerSetOrdersByPriorityAndFindsTheRenderer)
{
    EffectParticleControllerSet set;
    set.addController(new EffectScaleChange());
    set.addController(new EffectParticleRenderer_Column());
    set.addController(new EffectTranslation());
    set.addController(new EffectColorChange());
    auto* second = new EffectParticleRenderer_Column();
    set.addController(second);
    ASSERT_EQ(set.getControllerCount(), 5u);
    EXPECT_EQ(set.getController(0)->mType, ECT_COLOR_CHANGE);
    EXPECT_EQ(set.getController(1)->mType, ECT_SCALE_CHANGE);
    EXPECT_EQ(set.getController(2)->mType, ECT_TRANSLATION);
    EXPECT_NE(set.getRendererController(), second);

    EffectParticleControllerSet copy;
    set.copyAttributesTo(&copy);
    EXPECT_EQ(copy.getControllerCount(), 5u);
    EXPECT_EQ(copy.getController(1)->mType, ECT_SCALE_CHANGE);
}

TEST(EffectController, ColumnMeshCounts)
{
    EffectParticleRenderer_Column column;
    column.mSegment = 3;
    EXPECT_EQ(column.getVertexCount(), 8u);
    EXPECT_EQ(column.getIndexCount(), 18u);
    EffectVertexFmt vertices[8];
    const float rect[4] = {0, 0, 1, 1};
    EXPECT_EQ(column.fillVertices(rect, false, vertices), 8u);
    EXPECT_FLOAT_EQ(vertices[3].u, 1.0f);
    column.mSegment = 0;
    EXPECT_EQ(column.getVertexCount(), 2u);
    EXPECT_EQ(column.fillVertices(rect, false, vertices), 2u);
    EXPECT_TRUE(std::isfinite(vertices[0].u));
}

TEST(EffectController, PropertiesChainToTheBase)
{
    std::unique_ptr<EffectController> c(EffectSystemManager::createController(ECT_COLOR_SET));
    StringVector names;
    c->getPropertyList(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], "controller_begintime");
    EXPECT_EQ(names[3], "controller_cs_setNum");
    String value;
    EXPECT_TRUE(c->getPropertyValue("controller_endtime", value));
    EXPECT_EQ(value, "-1");
    EXPECT_TRUE(c->setPropertyValue("controller_begintime", "abc"));
    EXPECT_EQ(c->mBeginTime, 0);
    EXPECT_FALSE(c->getPropertyValue("Controller_begintime", value));

    std::unique_ptr<EffectController> copy(EffectSystemManager::cloneController(c.get()));
    EXPECT_EQ(copy->mEndTime, -1);
}

// Every property an element lists is one of the engine's effect property names.
TEST(EffectController, PropertyNamesComeFromTheEngineTable)
{
    std::set<std::string> known;
    for (const char* name : EffectPropertyNames)
        if (name)
            known.insert(name);
    std::vector<std::unique_ptr<IElement>> elements;
    for (uint32_t type = 1; type <= 14; ++type)
        elements.emplace_back(EffectSystemManager::createController(type));
    for (uint32_t type = ELT_PARTICLES_POINT; type <= ELT_PARTICLES_CURVE; ++type)
        elements.emplace_back(EffectSystemManager::createLayer(type));
    elements.emplace_back(EffectSystemManager::createKeyFrame());
    elements.emplace_back(EffectSystemManager::createMaterial());
    for (auto& element : elements) {
        StringVector names;
        element->getPropertyList(names);
        for (const String& name : names)
            EXPECT_TRUE(known.count(name.c_str())) << name;
    }
}
