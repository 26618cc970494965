#include "Scene/SceneLights.h"

#include <algorithm>
#include <cmath>

#include "Debug/SwitchableProfiler.h"
#include "Scene/SceneManager.h"

namespace ZELK {

namespace {

constexpr float kDegToRad = 0.01745329f;

Vector4 direction(const Vector3& v)
{
    Vector3 d = v;
    d.normalize();
    return Vector4(d.x, d.y, d.z, 1.0f);
}

// The direction mirrored about the vertical axis.
Vector4 mirrored(const Vector4& d)
{
    return Vector4(-d.x, d.y, -d.z, 1.0f);
}

template <typename Light> Light emptySlot()
{
    Light light;
    light.color = Vector4(0, 0, 0, 0);
    return light;
}

Color colour(const Vector3& v)
{
    return Color(v.x, v.y, v.z, 1.0f);
}

Color brighter(const Color& c)
{
    return Color(c.r + 0.2f, c.g + 0.2f, c.b + 0.2f, c.a);
}

Vector3 lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * t;
}

// The keyframe pair around the hour and the blend between them: the last key starting at or before
// the hour (or the last key), blended from the one before it.
template <typename Key>
bool pickKeys(const std::vector<Key>& keys, int64_t worldTime, size_t& prev, size_t& cur, float& t)
{
    if (keys.empty())
        return false;
    const float hour = float(worldTime % 24000) * 0.001f;
    const size_t n = keys.size();
    cur = n - 1;
    for (size_t i = 0; i < n; ++i)
        if (keys[i].start <= hour)
            cur = i;
    prev = cur == 0 ? n - 1 : cur - 1;
    const Key& k = keys[cur];
    t = hour >= k.start ? (hour - k.start) / k.duration : (hour + 24.0f - k.start) / k.duration;
    t = n == 1 ? 1.0f : std::clamp(t, 0.0f, 1.0f);
    if (!std::isfinite(t))
        t = 1.0f;
    return true;
}

} // namespace

SceneLights::SceneLights()
{
    mPointLightIds.fill(kEmptySlot);
    setMainLightDir(Vector3(0.16169041f, 0.80845207f, -0.5659164f));
}

void SceneLights::updateAttenuation(PointLight& light)
{
    const float m = std::max({light.color.x, light.color.y, light.color.z});
    const float r = light.radius;
    light.constant = 1.0f;
    static const std::pair<float, float> kLinear[] = {{200, 0.014f}, {160, 0.022f}, {100, 0.027f},
                                                      {65, 0.045f},  {50, 0.07f},   {32, 0.09f},
                                                      {20, 0.14f},   {13, 0.22f},   {7, 0.35f}};
    light.linear = 0.7f;
    for (const auto& row : kLinear) {
        if (r > row.first) {
            light.linear = row.second;
            break;
        }
    }
    light.quadratic = std::max((m * 51.0f - 1.0f - r * light.linear) / (r * r), 7.0e-6f);
}

void SceneLights::initLights()
{
    for (int32_t id = 0; id < 4; ++id)
        mVirtualPointLights[id] = PointLight();
    setPointLightIds({0, 1, 2, 3});
    mVirtualSpotLights[0] = SpotLight();
    setSpotLightIds({0});
    setPointLightPos(0, Vector3(161, 21, 139));
    setPointLightColor(0, Vector4(0.45f, 0, 0, 1));
    setPointLightRadius(0, 5.0f);
    setSpotLightPos(0, Vector3(0, 0, 0));
    setSpotLightDir(0, Vector3(0.16169043f, 0.8084522f, -0.5659165f));
    setSpotLightColor(0, Vector4(0, 0, 0, 1));
    setSpotLightRadius(0, 5.0f);
    changeSpot(0, [](SpotLight& l) {
        l.angle = 30.0f;
        l.cutOff = std::cos(13.5f * kDegToRad);
        l.outerCutOff = std::cos(15.0f * kDegToRad);
    });
    mAreaLight = AreaLight();
    mAreaLight.position = Vector4(0, 0, 0, 1);
    mAreaLight.direction = direction(Vector3(0, -1, 0));
    mAreaLight.color = Vector4(0, 0, 0, 1);
    updateAttenuation(mAreaLight);
    mAreaLight.cutOff = std::cos(13.5f * kDegToRad);
    mAreaLight.outerCutOff = std::cos(15.0f * kDegToRad);
    mVirtualLightOpenIds.resize(3);
    publish();
}

void SceneLights::setPointLightIds(const std::vector<int32_t>& ids)
{
    mPointLightIds.fill(kEmptySlot);
    std::copy_n(ids.begin(), std::min<size_t>(kPointSlots, ids.size()), mPointLightIds.begin());
    refreshPointLightSlots();
}

void SceneLights::setFirstPointLightId(int32_t id)
{
    mPointLightIds[0] = id;
    refreshPointLightSlots();
}

void SceneLights::setSpotLightIds(const std::vector<int32_t>& ids)
{
    mSpotLightId = ids.empty() ? kEmptySlot : ids.front();
    refreshSpotLightSlots();
}

void SceneLights::refreshPointLightSlots()
{
    for (int i = 0; i < kPointSlots; ++i) {
        auto it = mVirtualPointLights.find(mPointLightIds[i]);
        mPointLights[i] = it != mVirtualPointLights.end() ? it->second : emptySlot<PointLight>();
    }
    publish();
}

void SceneLights::refreshSpotLightSlots()
{
    auto it = mVirtualSpotLights.find(mSpotLightId);
    mSpotLight = it != mVirtualSpotLights.end() ? it->second : emptySlot<SpotLight>();
    publish();
}

void SceneLights::refreshLightSlots()
{
    refreshPointLightSlots();
    refreshSpotLightSlots();
}

void SceneLights::setVirtualPointLight(int32_t id)
{
    if (id < 0)
        return;
    mVirtualPointLights[id] = PointLight();
}

void SceneLights::setVirtualSpotLight(int32_t id, const Vector3& position, const Vector3& dir, float cutOff,
                                      float outerCutOff, const Vector4& colour, float constant, float linear,
                                      float quadratic)
{
    if (id < 0)
        return;
    SpotLight light;
    light.color = colour;
    light.direction = Vector4(dir.x, dir.y, dir.z, 1.0f);
    light.position = Vector4(position.x, position.y, position.z, 1.0f);
    light.constant = constant;
    light.linear = linear;
    light.quadratic = quadratic;
    light.cutOff = cutOff;
    light.outerCutOff = outerCutOff;
    mVirtualSpotLights[id] = light;
}

SceneLights::PointLight* SceneLights::slotPointLight(int32_t slot)
{
    if (slot < 0 || slot >= kPointSlots)
        return nullptr;
    auto it = mVirtualPointLights.find(mPointLightIds[slot]);
    return it == mVirtualPointLights.end() ? nullptr : &it->second;
}

SceneLights::SpotLight* SceneLights::slotSpotLight(int32_t slot)
{
    if (slot != 0)
        return nullptr;
    auto it = mVirtualSpotLights.find(mSpotLightId);
    return it == mVirtualSpotLights.end() ? nullptr : &it->second;
}

const SceneLights::PointLight* SceneLights::getPointLight(int32_t slot) const
{
    return const_cast<SceneLights*>(this)->slotPointLight(slot);
}

const SceneLights::SpotLight* SceneLights::getSpotLight(int32_t slot) const
{
    return const_cast<SceneLights*>(this)->slotSpotLight(slot);
}

template <typename Change> bool SceneLights::changePoint(int32_t slot, Change change)
{
    PointLight* light = slotPointLight(slot);
    if (!light)
        return false;
    change(*light);
    refreshPointLightSlots();
    return true;
}

template <typename Change> bool SceneLights::changeSpot(int32_t slot, Change change)
{
    SpotLight* light = slotSpotLight(slot);
    if (!light)
        return false;
    change(*light);
    refreshSpotLightSlots();
    return true;
}

bool SceneLights::setPointLightIntensity(int32_t slot, float v)
{
    return changePoint(slot, [v](PointLight& l) { l.intensity = v; });
}

bool SceneLights::setPointLightColor(int32_t slot, const Vector4& c)
{
    return changePoint(slot, [&c](PointLight& l) { l.color = c; });
}

bool SceneLights::setPointLightPos(int32_t slot, const Vector3& p)
{
    return changePoint(slot, [&p](PointLight& l) { l.position = Vector4(p.x, p.y, p.z, 1.0f); });
}

bool SceneLights::setPointLightRadius(int32_t slot, float r)
{
    return changePoint(slot, [r](PointLight& l) {
        l.radius = r;
        updateAttenuation(l);
    });
}

bool SceneLights::setSpotLightIntensity(int32_t slot, float v)
{
    return changeSpot(slot, [v](SpotLight& l) { l.intensity = v; });
}

bool SceneLights::setSpotLightColor(int32_t slot, const Vector4& c)
{
    return changeSpot(slot, [&c](SpotLight& l) { l.color = c; });
}

bool SceneLights::setSpotLightPos(int32_t slot, const Vector3& p)
{
    return changeSpot(slot, [&p](SpotLight& l) { l.position = Vector4(p.x, p.y, p.z, 1.0f); });
}

bool SceneLights::setSpotLightDir(int32_t slot, const Vector3& d)
{
    return changeSpot(slot, [&d](SpotLight& l) { l.direction = direction(d); });
}

bool SceneLights::setSpotLightRadius(int32_t slot, float r)
{
    return changeSpot(slot, [r](SpotLight& l) {
        l.radius = r;
        updateAttenuation(l);
    });
}

namespace {

void setAngle(SceneLights::SpotLight& l, float a)
{
    l.angle = a;
    const float inner = a - 0.1f * a > 0.0f ? a - 0.1f * a : a;
    l.cutOff = std::cos(inner * 0.5f * kDegToRad);
    l.outerCutOff = std::cos(a * 0.5f * kDegToRad);
}

} // namespace

bool SceneLights::setSpotLightAngle(int32_t slot, float degrees)
{
    return changeSpot(slot, [degrees](SpotLight& l) { setAngle(l, degrees); });
}

template <typename Change> bool SceneLights::changeArea(int32_t slot, Change change)
{
    if (slot != 0)
        return false;
    change(mAreaLight);
    publish();
    return true;
}

bool SceneLights::setAreaLightPos(int32_t slot, const Vector3& p)
{
    return changeArea(slot, [&p](AreaLight& l) { l.position = Vector4(p.x, p.y, p.z, 1.0f); });
}

bool SceneLights::setAreaLightDir(int32_t slot, const Vector3& d)
{
    return changeArea(slot, [&d](AreaLight& l) { l.direction = direction(d); });
}

bool SceneLights::setAreaLightColor(int32_t slot, const Vector4& c)
{
    return changeArea(slot, [&c](AreaLight& l) { l.color = c; });
}

bool SceneLights::setAreaLightSize(int32_t slot, float w, float h)
{
    return changeArea(slot, [w, h](AreaLight& l) {
        l.size[0] = w;
        l.size[1] = h;
    });
}

void SceneLights::openVirtualLightIds(int32_t group, const std::vector<int32_t>& ids)
{
    if (group >= 0 && size_t(group) < mVirtualLightOpenIds.size())
        mVirtualLightOpenIds[group].insert(ids.begin(), ids.end());
}

void SceneLights::closeVirtualLightIds(int32_t group, const std::vector<int32_t>& ids)
{
    if (group < 0 || size_t(group) >= mVirtualLightOpenIds.size())
        return;
    for (int32_t id : ids)
        mVirtualLightOpenIds[group].erase(id);
}

bool SceneLights::containsVirtualLightOpenIds(int32_t id) const
{
    for (const auto& group : mVirtualLightOpenIds)
        if (group.count(id))
            return true;
    return false;
}

void SceneLights::setMainLightDir(const Vector3& v)
{
    mMainLightDir = direction(v);
    mSubLightDir = mirrored(mMainLightDir);
    publish();
}

void SceneLights::setMainLightColor(const Color& c)
{
    mMainLightColor = mActorMainLightColor = c;
    publish();
}

void SceneLights::setSubLightColor(const Color& c)
{
    mSubLightColor = mActorSubLightColor = c;
    publish();
}

void SceneLights::setAmbientColor(const Color& c)
{
    mAmbientColor = mActorAmbientColor = c;
    publish();
}

void SceneLights::setBrightness(const Color& c)
{
    mBrightness = c;
    mActorBrightness = c;
}

void SceneLights::setActorBrightness(const Color& c)
{
    mActorBrightness = brighter(c);
}

void SceneLights::addLight(const LightKeyframe& key)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::addLight");
    mLightKeys.push_back(key);
    std::stable_sort(mLightKeys.begin(), mLightKeys.end(),
                     [](const LightKeyframe& a, const LightKeyframe& b) { return a.start < b.start; });
}

void SceneLights::addActorLight(const ActorLightKeyframe& key)
{
    mActorLightKeys.push_back(key);
    std::stable_sort(
        mActorLightKeys.begin(), mActorLightKeys.end(),
        [](const ActorLightKeyframe& a, const ActorLightKeyframe& b) { return a.start < b.start; });
}

void SceneLights::onLightUpdate(float, int64_t worldTime)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::onLightUpdate");
    size_t prev = 0, cur = 0;
    float t = 0;
    if (!pickKeys(mLightKeys, worldTime, prev, cur, t))
        return;
    const LightKeyframe& a = mLightKeys[prev];
    const LightKeyframe& b = mLightKeys[cur];
    setMainLightDir(lerp(a.mainLightDir, b.mainLightDir, t));
    mMainLightColor = mActorMainLightColor = colour(lerp(a.mainLightColor, b.mainLightColor, t));
    mSubLightColor = mActorSubLightColor = colour(lerp(a.subLightColor, b.subLightColor, t));
    mAmbientColor = mActorAmbientColor = colour(lerp(a.ambientColor, b.ambientColor, t));
    mBrightness = colour(lerp(a.brightness, b.brightness, t));
    mActorBrightness = brighter(mBrightness);
    publish();
}

void SceneLights::onActorLightUpdate(float, int64_t worldTime)
{
    size_t prev = 0, cur = 0;
    float t = 0;
    if (!pickKeys(mActorLightKeys, worldTime, prev, cur, t))
        return;
    const ActorLightKeyframe& a = mActorLightKeys[prev];
    const ActorLightKeyframe& b = mActorLightKeys[cur];
    mActorMainLightColor = colour(lerp(a.actorMainLightColor, b.actorMainLightColor, t));
    mActorSubLightColor = colour(lerp(a.actorSubLightColor, b.actorSubLightColor, t));
    mActorAmbientColor = colour(lerp(a.actorAmbientColor, b.actorAmbientColor, t));
    mActorBrightness = brighter(colour(lerp(a.actorBrightness, b.actorBrightness, t)));
}

void SceneLights::publish()
{
    SceneLiveValues& live = SceneManager::liveValues();
    auto copy3 = [](float* out, const Vector4& v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    copy3(live.mainLightDir, mMainLightDir);
    copy3(live.subLightDir, mSubLightDir);
    const Color* colours[] = {&mMainLightColor, &mSubLightColor, &mAmbientColor};
    float* targets[] = {live.mainLightColor, live.subLightColor, live.ambientColor};
    for (int i = 0; i < 3; ++i) {
        targets[i][0] = colours[i]->r;
        targets[i][1] = colours[i]->g;
        targets[i][2] = colours[i]->b;
        targets[i][3] = colours[i]->a;
    }
    auto point = [&copy3](SceneLiveValues::PointLight& out, const PointLight& in) {
        copy3(out.position, in.position);
        copy3(out.color, in.color);
        out.intensity = in.intensity;
        out.constant = in.constant;
        out.linear = in.linear;
        out.quadratic = in.quadratic;
    };
    for (int i = 0; i < kPointSlots; ++i)
        point(live.pointLights[i], mPointLights[i]);
    auto spot = [&](SceneLiveValues::SpotLight& out, const SpotLight& in) {
        copy3(out.position, in.position);
        copy3(out.direction, in.direction);
        copy3(out.color, in.color);
        out.intensity = in.intensity;
        out.constant = in.constant;
        out.linear = in.linear;
        out.quadratic = in.quadratic;
        out.cutOff = in.cutOff;
        out.outerCutOff = in.outerCutOff;
    };
    spot(live.spotLight, mSpotLight);
    spot(live.areaLight, mAreaLight);
    live.areaLight.size[0] = mAreaLight.size[0];
    live.areaLight.size[1] = mAreaLight.size[1];
}

} // namespace ZELK
