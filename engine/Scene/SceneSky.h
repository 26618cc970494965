#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Math/Color.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Math/Vector4.h"

namespace ZELK {

class Texture;

// The cycle of cube-map skies over the day, the sky's colour and rotation, the fog values the world
// shaders read, and the light-map bake settings. Only the two skies being blended hold their cube
// textures.
class SceneSky
{
public:
    struct SkyInfo
    {
        Texture* texture = nullptr;
        float start = 0, duration = 0, heightOffset = 0;
        // One base name or six face files.
        std::vector<std::string> faces;

        void createTexture(uint32_t usage);
        void releaseTexture();
    };
    struct SkyRenderInfo
    {
        Texture* fromSkyTexture;
        Texture* toSkyTexture;
        Matrix4 skyRotation;
        float skyHeightOffset;
        float skyBlend;
        int32_t currentSkyIndex;
        int32_t forcedSkyIndex;
        Color effectiveSkyColor;
    };
    static constexpr uint32_t kSkyUsage = 36;

    SceneSky();
    ~SceneSky();
    SceneSky(const SceneSky&) = delete;
    SceneSky& operator=(const SceneSky&) = delete;

    void addSky(const std::vector<std::string>& faces, float start, float duration, float heightOffset);
    void clearSky();
    // 2 (the skies here) falls back to 1 (the client's own sky) while there is no sky; false when
    // the mode does not change.
    bool setSkyMode(int32_t mode);
    int32_t getSkyMode() const { return mSkyMode; }
    // Picks the pair of skies around the hour of the world time (24000 ticks a day) and their blend.
    void onSkyUpdate(float elapsed, int64_t worldTime);
    SkyRenderInfo getSkyRenderInfo() const;
    size_t getSkyCount() const { return mSkies.size(); }
    const SkyInfo& getSky(size_t i) const { return mSkies[i]; }
    // Radians about y, x and z from the components y, x and z.
    void setSkyRotate(const Vector3& speed);
    void setSkyBoxArrayCurIndex(int32_t index);
    int32_t getSkyBoxArrayCurIndex() const { return mSkies.empty() ? -1 : mCurrentSkyIndex; }
    void setSkyColor(const Color& c) { mSkyColor = c; }
    void setSkyBrightness(float b) { mSkyBrightness = b; }
    // The sky-box state the sky objects draw with.
    Texture* getFromSkyTexture() const { return mFromSkyTexture; }
    Texture* getToSkyTexture() const { return mToSkyTexture; }
    const Matrix4& getSkyRotation() const { return mSkyRotation; }
    float getSkyBlend() const { return mSkyBlend; }
    const Color& getEffectiveSkyColor() const { return mEffectiveSkyColor; }
    // The cube texture "default_skybox", made at the first request.
    Texture* getDefaultSkyboxTexture();
    // Holds one use of the texture; the previous one is released.
    void setEnvMapTexture(Texture* texture);
    Texture* getEnvMapTexture() const { return mEnvMapTexture; }
    // Gives back the default sky box and the environment map.
    void releaseTextures();

    void setFogParam(const Vector4& v);
    void setFogColor(const Color& c);
    // Kind 1 defines "NEW_FOG" on every shader program; other kinds remove it.
    void setFogType(int32_t kind);
    int32_t getFogType() const { return mFogType; }
    // Written with the fog values so that shaders read the three vectors together.
    void setWorldCameraPosition(const Vector3& p);

    struct BakeSettings
    {
        bool enableLightBake = false;
        bool enableLightMap = false;
        bool enableBakeDirLightShadow = true;
        bool enableBakeLight = true;
        float bakeShadowIntensity = 0.5f;
        float bakeTextureSize = 256.0f;
        float searchLightMapDistance = 64.0f;
        bool enableLightMapSearch = true;
        std::string bakeFilename;
    };
    BakeSettings& bake() { return mBake; }
    // The stored name, or the last folder of the engine's root path followed by "_bake.json".
    std::string getBakeFilename() const;

private:
    std::vector<SkyInfo> mSkies;
    Vector3 mSkyRotateSpeed;
    Texture* mFromSkyTexture = nullptr;
    Texture* mToSkyTexture = nullptr;
    Matrix4 mSkyRotation;
    float mSkyHeightOffset = 0;
    float mSkyBlend = 0;
    int32_t mCurrentSkyIndex = -1;
    int32_t mForcedSkyIndex = -1;
    Color mEffectiveSkyColor{1, 1, 1, 1};
    Color mSkyColor{1, 1, 1, 1};
    float mSkyBrightness = 1.0f;
    int32_t mSkyMode = 1;
    Texture* mDefaultSkyboxTexture = nullptr;
    Texture* mEnvMapTexture = nullptr;
    int32_t mFogType = 2;
    BakeSettings mBake;
};

} // namespace ZELK
