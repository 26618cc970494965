#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Math/Box.h"
#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"

namespace ZELK {

class Camera;
class FrameBuffer;
class Material;
class Renderable;
class RenderQueue;
class Renderer;
class Texture;

// The depth maps of the directional light's real-time shadows, and the large depth map of a
// lighting bake. Each frame it renders either one square map from the scene manager's
// "DepthMapCamera" (which follows the player along the light), or, with shadow type 3 on GLES 3,
// one layer per cascade of the main camera's range, each from its own fitted light camera.
class ShadowMap : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kBakeMapSize = 16384;

    struct Frustum
    {
        virtual ~Frustum() = default;
        float fov = 0.0f;
        float aspect = 0.0f;
        float nearClip = 0.0f;
        float farClip = 0.0f;
        Vector3 corners[8];
    };
    using DepthCallback = std::function<void(Camera*)>;

    ShadowMap();
    virtual ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    void init(Camera* camera);
    // init, then one of the two depth passes.
    void render();
    void produceDepthmap();
    void produceCascadeDepthmap();
    void updateCascades(Camera* camera, Camera* depthMapCamera);
    void fitCascadeCameras(Camera* depthMapCamera);
    void updateDepthMapCamera();
    void renderBakeShadow();
    bool createMaterials();
    void applyDepthStates(Renderer* renderer);
    void setMainPlayerPos(const Vector3& position) { mainPlayerPos = position; }

    // The texture the scene's shaders sample; the default white texture while shadows are off.
    Texture* getDepthTexture() const;
    // Holds one reference for the caller, released through the texture manager.
    Texture* getBakeShadowTexture() const;
    const Matrix4& getBakeShadowMatrix() const { return bakeViewProj; }
    void addDepthCallback(const std::string& name, DepthCallback callback);
    void removeDepthCallback(const std::string& name);
    size_t getDepthCallbackCount() const { return depthCallbacks.size(); }

    // The bake covers the light-bake scene bounds that this provider gives.
    void setBakeBoundsProvider(std::function<Box()> provider) { mBakeBounds = std::move(provider); }

    // Shadows count as on when the switch value s satisfies s > 0.0001 * max(1, |s|).
    static bool isShadowOn(float value);
    // Cascades need shadow type 3 on GLES 3 or later.
    static bool isCascaded();

    const std::vector<Frustum>& getFrustums() const { return frustums; }
    const Matrix4& getCascadeViewProj(size_t i) const { return cascadeViewProj[i]; }
    float getSplitDepth(size_t i) const { return splitDepths[i]; }
    uint32_t getCurrentLevel() const { return currentLevel; }
    Texture* getLevelTexture(size_t level) const { return depthTextures[level]; }
    uint16_t getDepthFormat() const { return depthFormat; }
    uint32_t getMapSize(size_t level) const { return mapSizes[level]; }

private:
    // Draws one queue entry's geometry with the shadow material its own material calls for.
    void drawEntry(Renderable* entry, const Matrix4& lightViewProj);
    Material* shadowMaterialFor(Material* source, bool& skinned, bool& merged);
    void createLevelTexture(uint32_t level);
    void releaseUnusedLevels();
    void finishPass(bool clearDepth);

    uint32_t currentLevel = 0xFFFFFFFFu;
    bool currentCascaded = false;
    RenderQueue* shadowQueue = nullptr;
    FrameBuffer* frameBuffer = nullptr;
    Texture* bakeDepthTexture = nullptr;
    Texture* depthMapArray = nullptr;
    Texture* depthTextures[4] = {};
    uint16_t depthFormat = 0;
    Vector3 mainPlayerPos;
    uint64_t cascadeCount = 4;
    uint32_t mapSizes[4] = {2048, 1024, 512, 256};
    float splitLambda = 0.75f;
    float splitDepths[4] = {};
    std::vector<Frustum> frustums;
    Matrix4 cascadeViewProj[4];
    std::unordered_map<std::string, DepthCallback> depthCallbacks;
    Material* shadowMaterial = nullptr;
    Material* shadowSkinnedMaterial = nullptr;
    Material* shadowSkinnedMergeMaterial = nullptr;
    Material* shadowMaterialES3 = nullptr;
    Material* shadowSkinnedMaterialES3 = nullptr;
    Material* shadowSkinnedMergeMaterialES3 = nullptr;
    Matrix4 matWVP;
    Matrix4 matVP;
    Matrix4 bakeViewProj;
    std::function<Box()> mBakeBounds;
};

} // namespace ZELK
