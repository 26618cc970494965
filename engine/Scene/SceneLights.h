#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "Math/Color.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace ZELK {

// The scene's lights: ambient and directional light, the main light with its mirrored sub light
// and the colour sets of the world and of actors, point and spot lights addressed by script-chosen
// ids through fixed slots, one area light, and the time-of-day keyframes. Slot copies are published
// to the scene's live shader values on every change.
class SceneLights
{
public:
    struct PointLight
    {
        float intensity = 1.0f;
        Vector4 color{0, 0, 0, 1};
        Vector4 direction{0, 0, 0, 0};
        Vector4 position{0, 0, 0, 0};
        float radius = 5.0f;
        float constant = 1.0f, linear = 0.09f, quadratic = 0.032f;
    };
    struct SpotLight : PointLight
    {
        float angle = 30.0f, cutOff = 0.218f, outerCutOff = 0.2617f;
    };
    struct AreaLight : SpotLight
    {
        float size[2] = {1.0f, 1.0f};
    };
    struct LightKeyframe
    {
        Vector3 mainLightDir, mainLightColor, subLightColor, ambientColor, brightness;
        float start = 0, duration = 0;
    };
    struct ActorLightKeyframe
    {
        Vector3 actorMainLightColor, actorSubLightColor, actorAmbientColor, actorBrightness;
        float start = 0, duration = 0;
    };

    static constexpr int kPointSlots = 4;
    static constexpr int32_t kEmptySlot = 2147483647;

    SceneLights();

    // The start-up set: lights 0..3 in the point slots, light 0 in the spot slot, the area light,
    // the shading switches and three open-id groups.
    void initLights();

    void setPointLightIds(const std::vector<int32_t>& ids);
    void setFirstPointLightId(int32_t id);
    void setSpotLightIds(const std::vector<int32_t>& ids);
    void refreshPointLightSlots();
    void refreshSpotLightSlots();
    void refreshLightSlots();
    bool hasVirtualPointLight(int32_t id) const { return mVirtualPointLights.count(id) != 0; }
    bool hasVirtualSpotLight(int32_t id) const { return mVirtualSpotLights.count(id) != 0; }
    // Negative ids are ignored.
    void setVirtualPointLight(int32_t id);
    void setVirtualSpotLight(int32_t id, const Vector3& position, const Vector3& direction, float cutOff,
                             float outerCutOff, const Vector4& colour, float constant, float linear,
                             float quadratic);

    // Slot setters change the light whose id the slot holds and refresh the slots. They return false
    // for a slot index outside 0..3 (point) or 0 (spot, area) and for a slot without a light.
    bool setPointLightIntensity(int32_t slot, float v);
    bool setPointLightColor(int32_t slot, const Vector4& c);
    bool setPointLightPos(int32_t slot, const Vector3& p);
    bool setPointLightRadius(int32_t slot, float r);
    bool setSpotLightIntensity(int32_t slot, float v);
    bool setSpotLightColor(int32_t slot, const Vector4& c);
    bool setSpotLightPos(int32_t slot, const Vector3& p);
    bool setSpotLightDir(int32_t slot, const Vector3& d);
    bool setSpotLightRadius(int32_t slot, float r);
    bool setSpotLightAngle(int32_t slot, float degrees);
    bool setAreaLightPos(int32_t slot, const Vector3& p);
    bool setAreaLightDir(int32_t slot, const Vector3& d);
    bool setAreaLightColor(int32_t slot, const Vector4& c);
    bool setAreaLightSize(int32_t slot, float w, float h);
    // The light named by the slot, or null.
    const PointLight* getPointLight(int32_t slot) const;
    const SpotLight* getSpotLight(int32_t slot) const;
    const PointLight& getPointSlot(int i) const { return mPointLights[i]; }
    const SpotLight& getSpotSlot() const { return mSpotLight; }
    const AreaLight& getAreaLight() const { return mAreaLight; }

    // Groups of switched-on light ids; a group index outside the groups is ignored.
    void openVirtualLightIds(int32_t group, const std::vector<int32_t>& ids);
    void closeVirtualLightIds(int32_t group, const std::vector<int32_t>& ids);
    bool containsVirtualLightOpenIds(int32_t id) const;

    void setMainLightDir(const Vector3& v);
    const Vector4& getMainLightDir() const { return mMainLightDir; }
    const Vector4& getSubLightDir() const { return mSubLightDir; }
    void setMainLightColor(const Color& c);
    void setSubLightColor(const Color& c);
    void setAmbientColor(const Color& c);
    void setBrightness(const Color& c);
    void setActorBrightness(const Color& c);
    const Color& getMainLightColor() const { return mMainLightColor; }
    const Color& getSubLightColor() const { return mSubLightColor; }
    const Color& getAmbientColor() const { return mAmbientColor; }
    const Color& getBrightness() const { return mBrightness; }
    const Color& getActorMainLightColor() const { return mActorMainLightColor; }
    const Color& getActorBrightness() const { return mActorBrightness; }

    void addLight(const LightKeyframe& key);
    void addActorLight(const ActorLightKeyframe& key);
    void clearLightKeyframes() { mLightKeys.clear(); }
    void clearActorLightKeyframes() { mActorLightKeys.clear(); }
    // Blends the keyframes around the hour of the world time (24000 ticks a day).
    void onLightUpdate(float elapsed, int64_t worldTime);
    void onActorLightUpdate(float elapsed, int64_t worldTime);

    // Derives the attenuation terms from the light's colour and radius.
    static void updateAttenuation(PointLight& light);

private:
    PointLight* slotPointLight(int32_t slot);
    SpotLight* slotSpotLight(int32_t slot);
    template <typename Change> bool changePoint(int32_t slot, Change change);
    template <typename Change> bool changeSpot(int32_t slot, Change change);
    template <typename Change> bool changeArea(int32_t slot, Change change);
    void publish();

    std::unordered_map<int32_t, PointLight> mVirtualPointLights;
    std::array<int32_t, kPointSlots> mPointLightIds{};
    std::array<PointLight, kPointSlots> mPointLights;
    std::unordered_map<int32_t, SpotLight> mVirtualSpotLights;
    int32_t mSpotLightId = kEmptySlot;
    SpotLight mSpotLight;
    AreaLight mAreaLight;
    std::vector<std::set<int32_t>> mVirtualLightOpenIds;
    Vector4 mMainLightDir;
    Vector4 mSubLightDir;
    Color mMainLightColor{0.6f, 0.6f, 0.6f, 1}, mSubLightColor{0.6f, 0.6f, 0.6f, 1};
    Color mAmbientColor{0.6f, 0.6f, 0.6f, 1}, mBrightness{0.6f, 0.6f, 0.6f, 1};
    Color mActorMainLightColor{0.6f, 0.6f, 0.6f, 1}, mActorSubLightColor{0.6f, 0.6f, 0.6f, 1};
    Color mActorAmbientColor{0.6f, 0.6f, 0.6f, 1}, mActorBrightness{0.8f, 0.8f, 0.8f, 1};
    std::vector<LightKeyframe> mLightKeys;
    std::vector<ActorLightKeyframe> mActorLightKeys;
};

} // namespace ZELK
