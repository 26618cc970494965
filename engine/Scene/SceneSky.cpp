#include "Scene/SceneSky.h"

#include <algorithm>

#include "Debug/SwitchableProfiler.h"
#include "Object/Root.h"
#include "Render/ShaderProgramManager.h"
#include "Render/Texture.h"
#include "Render/TextureManager.h"
#include "Scene/SceneManager.h"

namespace ZELK {

void SceneSky::SkyInfo::createTexture(uint32_t usage)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::SkyInfo::createTexture");
    TextureManager* textures = TextureManager::Instance();
    if (texture || !textures)
        return;
    texture = faces.size() == 1 ? textures->createCubeTexture(faces[0], usage)
                                : textures->createCubeTextureFromFaces(faces, usage);
}

void SceneSky::SkyInfo::releaseTexture()
{
    if (!texture)
        return;
    if (TextureManager* textures = TextureManager::Instance())
        textures->destroyTexture(texture);
    texture = nullptr;
}

SceneSky::SceneSky()
{
    float* fog = SceneManager::liveValues().fogParams[0];
    const float param[4] = {10, 128, 0.9f, 1.0f}, colour[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    std::copy(param, param + 4, fog);
    std::copy(colour, colour + 4, fog + 4);
}

SceneSky::~SceneSky()
{
    clearSky();
    releaseTextures();
}

void SceneSky::addSky(const std::vector<std::string>& faces, float start, float duration, float heightOffset)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::addSky");
    SkyInfo sky;
    sky.faces = faces;
    sky.start = start;
    sky.duration = duration;
    sky.heightOffset = heightOffset;
    mSkies.push_back(sky);
    std::stable_sort(mSkies.begin(), mSkies.end(),
                     [](const SkyInfo& a, const SkyInfo& b) { return a.start < b.start; });
}

void SceneSky::clearSky()
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::clearSky");
    mFromSkyTexture = mToSkyTexture = nullptr;
    for (SkyInfo& sky : mSkies)
        sky.releaseTexture();
    mSkies.clear();
}

bool SceneSky::setSkyMode(int32_t mode)
{
    if (mSkies.empty() && mode == 2)
        mode = 1;
    if (mode == mSkyMode)
        return false;
    mSkyMode = mode;
    return true;
}

void SceneSky::onSkyUpdate(float elapsed, int64_t worldTime)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::onSkyUpdate");
    if (mSkies.empty())
        return;
    const float k = elapsed * 0.016666668f * 0.01745329f;
    Matrix4 step;
    step.fromEulerYXZ(k * mSkyRotateSpeed.y, k * mSkyRotateSpeed.x, k * mSkyRotateSpeed.z);
    mSkyRotation = mSkyRotation * step;
    const float hour = float(worldTime % 24000) * 0.001f;
    mEffectiveSkyColor = Color(mSkyColor.r * mSkyBrightness, mSkyColor.g * mSkyBrightness,
                               mSkyColor.b * mSkyBrightness, mSkyColor.a * mSkyBrightness);
    const int32_t n = int32_t(mSkies.size());
    if (n == 1) {
        mSkies[0].createTexture(kSkyUsage);
        mSkyHeightOffset = mSkies[0].heightOffset;
        mSkyBlend = 0;
        mFromSkyTexture = mSkies[0].texture;
        mToSkyTexture = nullptr;
        mCurrentSkyIndex = 0;
        return;
    }
    int32_t found = n - 1;
    for (int32_t i = 0; i < n; ++i)
        if (mSkies[i].start <= hour)
            found = i;
    const int32_t cur = std::min(std::max(found, mForcedSkyIndex), n - 1);
    const int32_t prev = cur - 1 < 0 ? n - 1 : cur - 1;
    for (int32_t i = 0; i < n; ++i) {
        if (i == prev || i == cur)
            mSkies[i].createTexture(kSkyUsage);
        else
            mSkies[i].releaseTexture();
    }
    mFromSkyTexture = mSkies[prev].texture;
    mToSkyTexture = mSkies[cur].texture;
    mCurrentSkyIndex = cur;
    const SkyInfo& s = mSkies[cur];
    float t = hour >= s.start ? (hour - s.start) / s.duration : (hour + 24.0f - s.start) / s.duration;
    t = std::clamp(t, 0.0f, 1.0f);
    if (!(t == t) || found <= mForcedSkyIndex)
        t = 1.0f;
    mSkyBlend = t;
    mSkyHeightOffset = (1.0f - t) * mSkies[prev].heightOffset + t * s.heightOffset;
}

SceneSky::SkyRenderInfo SceneSky::getSkyRenderInfo() const
{
    return {mFromSkyTexture, mToSkyTexture,    mSkyRotation,    mSkyHeightOffset,
            mSkyBlend,       mCurrentSkyIndex, mForcedSkyIndex, mEffectiveSkyColor};
}

void SceneSky::setSkyRotate(const Vector3& speed)
{
    mSkyRotateSpeed = speed;
    mSkyRotation.fromEulerYXZ(speed.y, speed.x, speed.z);
}

void SceneSky::setSkyBoxArrayCurIndex(int32_t index)
{
    if (mSkies.size() >= 2 && index <= int32_t(mSkies.size()) - 1)
        mForcedSkyIndex = index;
}

Texture* SceneSky::getDefaultSkyboxTexture()
{
    if (!mDefaultSkyboxTexture)
        if (TextureManager* textures = TextureManager::Instance())
            mDefaultSkyboxTexture = textures->createCubeTexture("default_skybox", kSkyUsage);
    return mDefaultSkyboxTexture;
}

void SceneSky::setEnvMapTexture(Texture* texture)
{
    TextureManager* textures = TextureManager::Instance();
    if (mEnvMapTexture && textures)
        textures->releaseResource(mEnvMapTexture, true);
    mEnvMapTexture = texture;
    if (texture)
        texture->addRef();
}

void SceneSky::releaseTextures()
{
    TextureManager* textures = TextureManager::Instance();
    for (Texture** held : {&mDefaultSkyboxTexture, &mEnvMapTexture}) {
        if (*held && textures)
            textures->releaseResource(*held, true);
        *held = nullptr;
    }
}

namespace {

// The fog's three vectors sit together in the live values: parameters, colour, camera position.
void writeFogRow(int row, float x, float y, float z, float w)
{
    float* out = SceneManager::liveValues().fogParams[row];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

} // namespace

void SceneSky::setFogParam(const Vector4& v)
{
    writeFogRow(0, v.x, v.y, v.z, v.w);
}

void SceneSky::setFogColor(const Color& c)
{
    writeFogRow(1, c.r, c.g, c.b, c.a);
}

void SceneSky::setWorldCameraPosition(const Vector3& p)
{
    writeFogRow(2, p.x, p.y, p.z, 1.0f);
}

void SceneSky::setFogType(int32_t kind)
{
    if (kind == mFogType)
        return;
    mFogType = kind;
    if (ShaderProgramManager* programs = ShaderProgramManager::getSingletonPtr()) {
        if (kind == 1)
            programs->setMacroForAllShaders("NEW_FOG", 1);
        else
            programs->removeMacroForAllShaders("NEW_FOG");
    }
}

std::string SceneSky::getBakeFilename() const
{
    if (!mBake.bakeFilename.empty())
        return mBake.bakeFilename;
    // Computed once: the root path does not change while the engine runs.
    static const std::string fallback = [] {
        Root* root = Root::getSingletonPtr();
        const std::string path = root ? std::string(root->getRootPath().c_str()) : std::string();
        std::string folder;
        if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
            const size_t cut = path.find_last_of("/\\", path.size() - 2);
            folder = path.substr(cut == std::string::npos ? 0 : cut + 1,
                                 path.size() - 1 - (cut == std::string::npos ? 0 : cut + 1));
        }
        return folder + "_bake.json";
    }();
    return fallback;
}

} // namespace ZELK
