#include "Scene/SceneSky.h"

#include <gtest/gtest.h>

#include "Scene/SceneManager.h"

namespace ZELK {
namespace {

int64_t ticksAt(float hour)
{
    return int64_t(hour * 1000.0f + 0.5f);
}

TEST(SceneSky, TheHourPicksThePairOfSkiesAndTheirBlend)
{
    SceneSky sky;
    sky.addSky({"night"}, 18, 2, 20);
    sky.addSky({"day"}, 6, 2, 10);
    ASSERT_EQ(sky.getSky(0).faces[0], "day") << "kept in start order";
    struct Case
    {
        float hour;
        int32_t from, to;
        float blend, height;
    } cases[] = {
        {19.0f, 0, 1, 0.5f, 15.0f}, // half way into the night
        {3.0f, 0, 1, 1.0f, 20.0f},  // before any start: the night shows fully
        {6.5f, 1, 0, 0.25f, 17.5f}, // a quarter into the day
    };
    for (const Case& c : cases) {
        sky.onSkyUpdate(0, ticksAt(c.hour) + 24000 * 5);
        const SceneSky::SkyRenderInfo info = sky.getSkyRenderInfo();
        EXPECT_EQ(info.currentSkyIndex, c.to) << c.hour;
        EXPECT_NEAR(info.skyBlend, c.blend, 1e-5) << c.hour;
        EXPECT_NEAR(info.skyHeightOffset, c.height, 1e-4) << c.hour;
    }
}

TEST(SceneSky, ATransitionAcrossMidnightAndAForcedSky)
{
    SceneSky sky;
    sky.addSky({"a"}, 10, 2, 0);
    sky.addSky({"b"}, 22, 4, 0);
    sky.onSkyUpdate(0, ticksAt(23));
    EXPECT_NEAR(sky.getSkyRenderInfo().skyBlend, 0.25f, 1e-5);
    sky.onSkyUpdate(0, ticksAt(1));
    EXPECT_NEAR(sky.getSkyRenderInfo().skyBlend, 0.75f, 1e-5);

    sky.addSky({"c"}, 23, 1, 0);
    sky.setSkyBoxArrayCurIndex(5);
    EXPECT_EQ(sky.getSkyRenderInfo().forcedSkyIndex, -1) << "beyond the last entry";
    sky.setSkyBoxArrayCurIndex(2);
    sky.onSkyUpdate(0, ticksAt(11));
    EXPECT_EQ(sky.getSkyRenderInfo().currentSkyIndex, 2);
    EXPECT_FLOAT_EQ(sky.getSkyRenderInfo().skyBlend, 1.0f);
}

TEST(SceneSky, ModesColourAndFog)
{
    SceneSky sky;
    EXPECT_FALSE(sky.setSkyMode(2)) << "no sky: stays with the client's own";
    EXPECT_EQ(sky.getSkyMode(), 1);
    sky.addSky({"a"}, 0, 1, 3);
    EXPECT_TRUE(sky.setSkyMode(2));
    sky.setSkyColor(Color(1, 0.5f, 0, 1));
    sky.setSkyBrightness(2);
    sky.onSkyUpdate(0, 0);
    const SceneSky::SkyRenderInfo info = sky.getSkyRenderInfo();
    EXPECT_EQ(info.currentSkyIndex, 0);
    EXPECT_EQ(info.toSkyTexture, nullptr);
    EXPECT_FLOAT_EQ(info.skyHeightOffset, 3.0f);
    EXPECT_FLOAT_EQ(info.effectiveSkyColor.g, 1.0f);
    sky.clearSky();
    EXPECT_EQ(sky.getSkyBoxArrayCurIndex(), -1);

    const float(&fog)[3][4] = SceneManager::liveValues().fogParams;
    EXPECT_EQ(fog[0][1], 128.0f);
    EXPECT_EQ(fog[1][2], 1.0f);
    sky.setFogParam(Vector4(1, 2, 3, 4));
    sky.setFogColor(Color(0.1f, 0.2f, 0.3f, 0.4f));
    sky.setWorldCameraPosition(Vector3(7, 8, 9));
    EXPECT_EQ(fog[0][3], 4.0f);
    EXPECT_EQ(fog[1][0], 0.1f);
    EXPECT_EQ(fog[2][2], 9.0f);
    EXPECT_EQ(fog[2][3], 1.0f);
    EXPECT_EQ(sky.getFogType(), 2);
    sky.setFogType(1);
    EXPECT_EQ(sky.getFogType(), 1);
}

} // namespace
} // namespace ZELK
