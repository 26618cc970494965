#pragma once

// Game-wide tuning values read from the game's "setting.json", each with a built-in default, and
// the collision matrix of the physics groups. Process-wide plain values: written at start-up and by
// scripts on the main thread, read directly wherever needed.

#include <array>
#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

namespace ZELK {

// The settings in file order: (member, key text, type, default). One table drives the reset, the
// readers and Print.
#define ZELK_WORLD_CONFIG_FIELDS(X)                                                                          \
    X(useNewQuadConfig, bool, false)                                                                         \
    X(useNewCollisionFiltering, bool, false)                                                                 \
    X(forceWriteVHACDData, bool, false)                                                                      \
    X(runSolveTouch, bool, true)                                                                             \
    X(mapSyncNums, int32_t, 5)                                                                               \
    X(maxTextureSize, int32_t, 2048)                                                                         \
    X(screenSpaceCull, bool, false)                                                                          \
    X(screenSpaceCullStartDis_Low, float, 12.0f)                                                             \
    X(screenSpaceCullStartDis_High, float, 12.0f)                                                            \
    X(screenSpaceCullRatioSQ_Low, float, 300.0f)                                                             \
    X(screenSpaceCullRatioSQ_High, float, 300.0f)                                                            \
    X(partModelViewDistance, float, 512.0f)                                                                  \
    X(debugDrawColliderRange, float, 100.0f)                                                                 \
    X(physicsTickRate, int32_t, 0)                                                                           \
    X(collisionObjectInitActive, bool, true)                                                                 \
    X(enableLazyUpdate, bool, false)                                                                         \
    X(meshPartAsyncLoad, bool, false)                                                                        \
    X(meshPartBatch, bool, false)                                                                            \
    X(deferredRendering, bool, false)                                                                        \
    X(imguiLighting, bool, false)                                                                            \
    X(enableNewLighting, bool, false)                                                                        \
    X(useNewMaterial, bool, false)                                                                           \
    X(enableLightMap, bool, false)                                                                           \
    X(enableBakeDirLightShadow, bool, false)                                                                 \
    X(enableBakeLight, bool, false)                                                                          \
    X(useNewUI, bool, false)                                                                                 \
    X(glesVersion, int32_t, 2)                                                                               \
    X(glesMinorVersion, int32_t, 0)                                                                          \
    X(meshPartMergeVerts, bool, false)                                                                       \
    X(mergeCmpNormal, bool, false)                                                                           \
    X(meshPartSubTexHalfSize, int32_t, 512)                                                                  \
    X(meshPartSubTexRegionSize, int32_t, 256)                                                                \
    X(autoJoinAnchorParts, bool, false)                                                                      \
    X(avoidCheckAllPartTouch, bool, false)                                                                   \
    X(lightForLowShaderStaticSkinnedMesh, bool, false)                                                       \
    X(partModelViewRangeLoad, bool, false)                                                                   \
    X(partModelViewRange, int32_t, 64)                                                                       \
    X(partModelLowEndDeviceMemoryLimit, int32_t, 1600)                                                       \
    X(useHalfImageSize, bool, false)                                                                         \
    X(lowEndDeviceMemoryLimit, uint32_t, 128u)                                                               \
    X(lowEndDeviceHalfImageSizeThreshold, uint32_t, 2048u)                                                   \
    X(gameZip, std::string, std::string())                                                                   \
    X(openPartInstance, bool, true)                                                                          \
    X(GMCanDownSample, bool, false)                                                                          \
    X(actorMergeRender, bool, true)                                                                          \
    X(meshPartStaticMergeRender, bool, false)                                                                \
    X(phyHz, int32_t, 120)                                                                                   \
    X(phyMaxSubTick, int32_t, 6)                                                                             \
    X(partEditorStaticBatch, bool, true)                                                                     \
    X(partGameStaticBatch, bool, false)

class WorldConfig
{
public:
#define ZELK_WORLD_CONFIG_MEMBER(name, type, value) static inline type name = value;
    ZELK_WORLD_CONFIG_FIELDS(ZELK_WORLD_CONFIG_MEMBER)
#undef ZELK_WORLD_CONFIG_MEMBER

    // Row r: bit c set means physics groups r and c collide. Always symmetric once loaded.
    static inline std::array<uint32_t, 32> collisionMatrix = [] {
        std::array<uint32_t, 32> all{};
        all.fill(0xFFFFFFFFu);
        return all;
    }();

    // Resets every value to its default, then applies "setting.json" from the game's resources when
    // it exists. False when there is no file or it does not parse.
    static bool ReLoad();
    // Applies the members of one JSON text over the current values.
    static bool Load(const std::string& text);
    // Logs the setting named key; false when no setting has that key.
    static bool Print(const std::string& key);

    static void resetToDefaults();
};

// Typed readers of one member of a JSON object: an absent key leaves the value alone, another type
// logs a warning and leaves it alone.
void parse(const rapidjson::Value& object, const char* key, bool& out);
void parse(const rapidjson::Value& object, const char* key, int32_t& out);
void parse(const rapidjson::Value& object, const char* key, uint32_t& out);
void parse(const rapidjson::Value& object, const char* key, float& out);
void parse(const rapidjson::Value& object, const char* key, std::string& out);
void parseCollisionMatrix(const rapidjson::Value& object, std::array<uint32_t, 32>& rows);

} // namespace ZELK
