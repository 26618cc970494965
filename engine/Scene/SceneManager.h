#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Render/RenderQueue.h"
#include "Scene/SceneLights.h"
#include "Scene/SceneSky.h"
#include "Util/Singleton.h"

namespace ZELK {

class CameraMain;
class Camera;
class DepthStencilView;
class Scene;
class SceneNode;
class ShadowMap;
class Texture;

// Scene values that materials borrow as shader parameters. They live at fixed addresses for the
// whole run, so a parameter may point at them once and see every later change.
struct SceneLiveValues
{
    struct PointLight
    {
        float position[3] = {0, 0, 0};
        float color[3] = {0, 0, 0};
        float intensity = 0, constant = 1, linear = 0, quadratic = 0;
    };
    struct SpotLight
    {
        float position[3] = {0, 0, 0};
        float direction[3] = {0, -1, 0};
        float color[3] = {0, 0, 0};
        float intensity = 0, constant = 1, linear = 0, quadratic = 0, cutOff = 0, outerCutOff = 0;
        float size[2] = {0, 0};
    };

    // Written by the camera at each update.
    float viewPosition[3] = {0, 0, 0};
    Matrix4 areaLightView = Matrix4::IDENTITY;

    float fogParams[3][4] = {};
    float mainLightDir[3] = {0, -1, 0};
    float mainLightColor[4] = {1, 1, 1, 1};
    float ambientColor[4] = {0, 0, 0, 1};
    float ambientStrength = 0;
    float subLightDir[3] = {0, -1, 0};
    float subLightColor[4] = {0, 0, 0, 1};
    float ambient[4] = {0, 0, 0, 1};
    Matrix4 lightSpaceMatrices[4] = {Matrix4::IDENTITY, Matrix4::IDENTITY, Matrix4::IDENTITY,
                                     Matrix4::IDENTITY};
    float lightMapIntensity = 1;
    float imageSizes[4] = {1024, 2048, 4096, 8192};
    float farBounds[4] = {0, 0, 0, 0};
    // Edge lengths of the shadow maps by size level, as the shadow map last rendered them.
    float shadowMapSizes[4] = {0, 0, 0, 0};
    float ambientEquatorColor[3] = {0, 0, 0};
    float ambientSkyColor[3] = {0, 0, 0};
    float ambientIntensity = 0;
    float dirLightDirection[3] = {0, -1, 0};
    float dirLightColor[3] = {1, 1, 1};
    float dirLightIntensity = 0;
    PointLight pointLights[4];
    SpotLight spotLight;
    SpotLight areaLight;
    int32_t blinn = 0, hdr = 0, reinhard = 0;
    float exposure = 1, gamma = 2.2f;
};

class Root;

// A scene that the game client draws itself (the root's direct-client-render mode).
class DirectClientScene
{
public:
    virtual ~DirectClientScene() = default;
    // Prepares the frame; what it returns is handed to render.
    virtual void* prepareRender(Root* root) = 0;
    virtual void render(void* prepared) = 0;
};

// The engine's scene: its cameras (made through a fresh camera manager), the root scene node, the
// render queues in the drawing order of "RenderQueueDefine.json", and the per-frame camera update
// and render passes that draw the queues.
class SceneManager : public Singleton<SceneManager>
{
public:
    static constexpr const char* kQueueDefineFile = "RenderQueueDefine.json";

    // Replaces any camera manager with a fresh, empty one.
    SceneManager();
    ~SceneManager() override;

    // Reads the queue definitions, makes the main, depth-map and 2D cameras and the root node, and
    // updates the cameras once.
    bool initialize();
    void shutdown();

    // Updates every main camera, then runs its positional and rotational shake, with the root's last
    // frame time in milliseconds.
    void update(float lastFrameMs);
    // The current scene fills the render queues.
    void updateScene();
    void setDeltaPosition(const Vector3& delta);
    void refreshWorldCameraPosition();
    const float* getWorldCameraPosition() const { return mWorldCameraPosition; }

    CameraMain* getMainCamera() const { return mMainCamera; }
    Camera* getDepthMapCamera() const { return mDepthMapCamera; }
    Camera* get2DCamera() const { return mCamera2D; }
    void setAuxCamera(Camera* camera) { mAuxCamera = camera; }
    Camera* getAuxCamera() const { return mAuxCamera; }
    SceneNode* getRootSceneNode() const { return mRootSceneNode; }
    SceneLights& getLights() { return mLights; }
    SceneSky& getSky() { return mSky; }
    void setCurrentScene(Scene* scene) { mCurrentScene = scene; }
    Scene* getCurrentScene() const { return mCurrentScene; }
    // Forgets the scene when it is the current one.
    void onSceneDestroyed(Scene* scene);
    void addCameraShake(float delay, float size, float period, int32_t repeatCount, int16_t axis);
    void addCameraShakeExtend(float delay, const Vector3& amplitude, float period, int32_t repeatCount);
    // 1 when viewport LOD is on and the view depth lies beyond 64 units, else 0.
    int32_t getViewportLODLevel(float viewDepth) const;

    // Creates one queue per entry of the define file, in file order.
    void initRenderQueueGroup();
    // The first queue with exactly that name, or null.
    RenderQueue* findRenderQueueByName(const std::string& name) const;
    // The index of the first queue with that name; 0 when none has it.
    uint8_t getRenderQueueIndex(const std::string& name) const;
    const std::vector<std::unique_ptr<RenderQueue>>& getRenderQueues() const { return mRenderQueues; }

    // The shadow map, then the scene's queues from "Background" to "FPV", each emptied after it
    // draws.
    void renderScene();
    void renderShadowMap();
    void renderSceneQueues();
    // The viewport-LOD split of renderScene: queues with the per-level flag draw their level-1
    // renderables inside the viewport and the rest after it.
    void renderSceneBeforeViewportLOD();
    void renderSceneInViewportLOD();
    void renderSceneAfterViewportLOD();
    // Draws "ActorTransparentNearestSlice" twice, depth then colour, so that each actor shows only
    // its nearest transparent layer.
    void renderQueueActorTransparentNearestSlice(bool accumulateAlpha);

    // The shadow map's current depth texture (the white default while shadows are off); the index
    // is accepted and not used.
    Texture* getShadowDepthTarget(int32_t index = 0) const;
    ShadowMap* getShadowMap() const { return mShadowMap.get(); }
    // The shadow map follows changed light-view settings.
    void updateShadowMap();
    bool isBakeEnabled() const { return mBake; }
    void setBakeEnabled(bool on) { mBake = on; }
    const float* getBackgroundColour() const { return mBackgroundColour; }
    // The colour the scene clears to from the next frame on (the tessellation manager's second pass
    // hands it to the render targets).
    void setBackgroundColour(float r, float g, float b, float a)
    {
        mBackgroundColour[0] = r;
        mBackgroundColour[1] = g;
        mBackgroundColour[2] = b;
        mBackgroundColour[3] = a;
    }

    static SceneLiveValues& liveValues();

    // The engine root's per-frame calls and its shadow-settings notice.
    void beginFrame(uint32_t frameCounter) { mFrameCounter = frameCounter; }
    void refreshShadow() { updateShadowMap(); }
    uint32_t getFrameCounter() const { return mFrameCounter; }
    // Cleared by the engine configuration step.
    bool sceneFlagClearedByConfig = false;

    // The client's own scene for the direct-client-render mode, or null.
    void setDirectClientScene(DirectClientScene* scene) { mClientScene = scene; }
    DirectClientScene* getDirectClientScene() const { return mClientScene; }

private:
    // Indices of the queues that bound the passes' ranges; a missing name gives 0.
    struct Markers
    {
        size_t background = 0, scene = 0, alphaTest = 0, ocean = 0, effect = 0, fpv = 0;
    };
    void findMarkers();
    // Draws and empties the queues of [first, last).
    void drawRange(size_t first, size_t last);
    void drawQueue(size_t index);
    void renderEffectsAndAfter(bool drawEffectQueue, std::unique_ptr<DepthStencilView>& fpvDepth);
    void renderFirstPerson(std::unique_ptr<DepthStencilView>& cachedDepth);
    // The tessellation manager's sky-box step, skipped for a client-drawn scene (and, when asked,
    // under deferred shading).
    void renderTessBetween(bool skipWhenDeferred);

    CameraMain* mMainCamera = nullptr;
    Camera* mDepthMapCamera = nullptr;
    Camera* mCamera2D = nullptr;
    Camera* mAuxCamera = nullptr;
    SceneNode* mRootSceneNode = nullptr;
    Scene* mCurrentScene = nullptr;
    Vector3 mDeltaPosition;
    float mWorldCameraPosition[4] = {0, 0, 0, 1};
    Markers mMarkers;
    SceneLights mLights;
    SceneSky mSky;
    std::unique_ptr<DepthStencilView> mFpvDepth, mFpvDepthAfterLod;
    DirectClientScene* mClientScene = nullptr;
    std::vector<std::unique_ptr<RenderQueue>> mRenderQueues;
    std::unique_ptr<ShadowMap> mShadowMap;
    SceneRenderBeginListener mSceneBeginListener;
    bool mBake = false;
    uint32_t mFrameCounter = 0;
    float mBackgroundColour[4] = {0.5f, 0.5f, 1.0f, 1.0f};
};

} // namespace ZELK
