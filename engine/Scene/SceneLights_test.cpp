#include "Scene/SceneLights.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Scene/SceneManager.h"

namespace ZELK {
namespace {

TEST(SceneLights, SlotsHoldIdsAndPublishTheirLights)
{
    SceneLights lights;
    lights.initLights();
    const SceneLiveValues& live = SceneManager::liveValues();
    EXPECT_EQ(live.pointLights[0].position[0], 161.0f);
    EXPECT_EQ(live.pointLights[0].color[0], 0.45f);
    EXPECT_FLOAT_EQ(lights.getSpotSlot().cutOff, std::cos(13.5f * 0.01745329f));

    EXPECT_TRUE(lights.setPointLightIntensity(3, 2.5f));
    EXPECT_EQ(lights.getPointSlot(3).intensity, 2.5f);
    EXPECT_EQ(live.pointLights[3].intensity, 2.5f);
    // Slot indices outside the slots, negative ones included, change nothing.
    for (int32_t slot : {4, -1, -2147483647 - 1}) {
        EXPECT_FALSE(lights.setPointLightIntensity(slot, 9)) << slot;
        EXPECT_FALSE(lights.setSpotLightAngle(slot, 9)) << slot;
        EXPECT_FALSE(lights.setAreaLightSize(slot, 9, 9)) << slot;
        EXPECT_EQ(lights.getPointLight(slot), nullptr) << slot;
    }
    EXPECT_FALSE(lights.setSpotLightAngle(1, 9));

    // Slots name lights by id; an id without a light leaves an empty slot that setters refuse.
    lights.setVirtualPointLight(7);
    lights.setVirtualPointLight(-1);
    EXPECT_FALSE(lights.hasVirtualPointLight(-1));
    lights.setPointLightIds({7, 42});
    EXPECT_EQ(lights.getPointSlot(0).color.w, 1.0f) << "light 7 (a new light)";
    EXPECT_EQ(lights.getPointSlot(1).color.w, 0.0f) << "the empty-slot record";
    EXPECT_FALSE(lights.setPointLightIntensity(1, 3));
    EXPECT_FALSE(lights.setPointLightIntensity(2, 3)) << "slots past the given ids are empty";
    lights.setFirstPointLightId(0);
    EXPECT_EQ(lights.getPointSlot(0).position.x, 161.0f);
}

TEST(SceneLights, AttenuationFollowsRadiusAndColour)
{
    SceneLights::PointLight light;
    light.color = Vector4(1, 0.5f, 0, 1);
    struct Case
    {
        float radius, linear;
    } cases[] = {{250, 0.014f}, {200, 0.022f}, {100, 0.045f}, {20, 0.22f}, {7, 0.7f}, {5, 0.7f}};
    for (const Case& c : cases) {
        light.radius = c.radius;
        SceneLights::updateAttenuation(light);
        EXPECT_EQ(light.constant, 1.0f);
        EXPECT_FLOAT_EQ(light.linear, c.linear) << c.radius;
        EXPECT_FLOAT_EQ(light.quadratic,
                        std::max((51.0f - 1.0f - c.radius * c.linear) / (c.radius * c.radius), 7.0e-6f));
    }
}

TEST(SceneLights, SpotAngleAndMainLightMirror)
{
    SceneLights lights;
    lights.initLights();
    ASSERT_TRUE(lights.setSpotLightAngle(0, 40));
    EXPECT_FLOAT_EQ(lights.getSpotSlot().cutOff, std::cos(36.0f * 0.5f * 0.01745329f));
    EXPECT_FLOAT_EQ(lights.getSpotSlot().outerCutOff, std::cos(20.0f * 0.01745329f));
    lights.setMainLightDir(Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(lights.getMainLightDir().x, 0.6f);
    EXPECT_FLOAT_EQ(lights.getSubLightDir().x, -0.6f);
    EXPECT_FLOAT_EQ(lights.getSubLightDir().y, 0.8f);
    EXPECT_FLOAT_EQ(SceneManager::liveValues().subLightDir[0], -0.6f);
}

TEST(SceneLights, KeyframesBlendThroughTheDay)
{
    SceneLights lights;
    SceneLights::LightKeyframe night, day;
    night.start = 18;
    night.duration = 2;
    night.mainLightColor = Vector3(0, 0, 0);
    night.mainLightDir = Vector3(0, 1, 0);
    day.start = 6;
    day.duration = 4;
    day.mainLightColor = Vector3(1, 1, 1);
    day.mainLightDir = Vector3(0, 1, 0);
    day.brightness = Vector3(0.5f, 0.5f, 0.5f);
    lights.addLight(night);
    lights.addLight(day);
    lights.onLightUpdate(0, 8000); // 8:00, half way from night to day
    EXPECT_FLOAT_EQ(lights.getMainLightColor().r, 0.5f);
    lights.onLightUpdate(0, 24000 * 3 + 12000); // noon of a later day: all day
    EXPECT_FLOAT_EQ(lights.getMainLightColor().r, 1.0f);
    EXPECT_FLOAT_EQ(lights.getActorBrightness().r, 0.7f);
    lights.onLightUpdate(0, 2000); // 2:00 belongs to the night key, counted from 18:00
    EXPECT_FLOAT_EQ(lights.getMainLightColor().r, 0.0f);
}

TEST(SceneLights, OpenIdGroups)
{
    SceneLights lights;
    lights.initLights();
    lights.openVirtualLightIds(2, {5, 6});
    lights.openVirtualLightIds(3, {9});
    lights.openVirtualLightIds(-1, {9});
    EXPECT_TRUE(lights.containsVirtualLightOpenIds(5));
    EXPECT_FALSE(lights.containsVirtualLightOpenIds(9));
    lights.closeVirtualLightIds(2, {5});
    EXPECT_FALSE(lights.containsVirtualLightOpenIds(5));
}

} // namespace
} // namespace ZELK
