#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"
#include "Render/RenderQueue.h"
#include "Util/Singleton.h"

namespace ZELK {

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

// The render queues of the scene, in the drawing order of "RenderQueueDefine.json", and the
// per-frame scene pass that draws them.
class SceneManager : public Singleton<SceneManager>
{
public:
    static constexpr const char* kQueueDefineFile = "RenderQueueDefine.json";

    SceneManager();
    ~SceneManager() override;

    // Reads the queue definitions and installs the "Scene" queue's begin listener.
    bool initialize();
    void shutdown();

    // Creates one queue per entry of the define file, in file order.
    void initRenderQueueGroup();
    // The first queue with exactly that name, or null.
    RenderQueue* findRenderQueueByName(const std::string& name) const;
    // The index of the first queue with that name; 0 when none has it.
    uint8_t getRenderQueueIndex(const std::string& name) const;
    const std::vector<std::unique_ptr<RenderQueue>>& getRenderQueues() const { return mRenderQueues; }

    // Draws the scene's queues in list order (sorted ones sorted) and empties them.
    void renderScene();
    // The viewport-LOD split of renderScene: queues with the per-level flag draw their level-1
    // renderables inside the viewport and the rest after it.
    void renderSceneBeforeViewportLOD();
    void renderSceneInViewportLOD();
    void renderSceneAfterViewportLOD();

    // The shadow map's current depth texture; null while no shadow map exists.
    Texture* getShadowDepthTarget() const { return nullptr; }
    bool isBakeEnabled() const { return mBake; }
    void setBakeEnabled(bool on) { mBake = on; }
    const float* getBackgroundColour() const { return mBackgroundColour; }

    static SceneLiveValues& liveValues();

    // The engine root's per-frame calls and its shadow-settings notice.
    void beginFrame(uint32_t frameCounter) { mFrameCounter = frameCounter; }
    void update() {}
    void refreshShadow() {}
    uint32_t getFrameCounter() const { return mFrameCounter; }
    // Cleared by the engine configuration step.
    bool sceneFlagClearedByConfig = false;

    // The client's own scene for the direct-client-render mode, or null.
    void setDirectClientScene(DirectClientScene* scene) { mClientScene = scene; }
    DirectClientScene* getDirectClientScene() const { return mClientScene; }

private:
    std::vector<RenderQueue*> sceneQueues() const;

    DirectClientScene* mClientScene = nullptr;
    std::vector<std::unique_ptr<RenderQueue>> mRenderQueues;
    SceneRenderBeginListener mSceneBeginListener;
    bool mBake = false;
    uint32_t mFrameCounter = 0;
    float mBackgroundColour[4] = {0.5f, 0.5f, 1.0f, 1.0f};
};

} // namespace ZELK
