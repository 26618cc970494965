#include "Scene/SceneManager.h"

#include <rapidjson/document.h>

#include <set>

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/Material.h"
#include "Render/RenderTarget.h"
#include "Render/RenderView.h"
#include "Render/Renderable.h"
#include "Render/Renderer.h"
#include "Render/ResourceText.h"
#include "Render/ShadowMap.h"
#include "Scene/CameraMain.h"
#include "Scene/CameraManager.h"
#include "Scene/QueryObject.h"
#include "Scene/Scene.h"
#include "Scene/SceneNode.h"
#include "Tessolator/TessManager.h"

namespace ZELK {

namespace {

// Timer labels must outlive the frame that records them: one interned copy per text.
const char* internedLabel(const std::string& text)
{
    static std::set<std::string> labels;
    return labels.insert(text).first->c_str();
}

// A CPU and a GPU timer scope under one label.
struct PassTimer
{
    explicit PassTimer(const char* label) : cpu(label), gpu(label) {}
    CPUTimerScope cpu;
    GPUTimerScope gpu;
};

RenderSettings& settings()
{
    static RenderSettings fallback;
    Root* root = Root::getSingletonPtr();
    return root ? root->render : fallback;
}

} // namespace

SceneManager::SceneManager()
{
    CameraManager::destroy();
    CameraManager::create();
    mShadowMap = std::make_unique<ShadowMap>();
}

SceneManager::~SceneManager()
{
    shutdown();
}

SceneLiveValues& SceneManager::liveValues()
{
    static SceneLiveValues values;
    return values;
}

bool SceneManager::initialize()
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::initialize");
    initRenderQueueGroup();
    findMarkers();

    CameraManager* cameras = CameraManager::Instance();
    mMainCamera = cameras->createCameraMain("mainCamera", Camera::PM_PERSPECTIVE, false);
    Camera::setActive(mMainCamera);
    mMainCamera->setPosition(Vector3(0, 100, 100));
    Vector3 towardsOrigin = Vector3(0, 0, 0) - Vector3(0, 100, 100);
    towardsOrigin.normalize();
    mMainCamera->setDirection(towardsOrigin);
    mMainCamera->setNearClip(0.1f);
    mMainCamera->setFarClip(256.0f);

    mDepthMapCamera = cameras->createCamera("DepthMap", Camera::PM_ORTHOGRAPHIC, false);
    mDepthMapCamera->setFarClip(50.0f);
    mDepthMapCamera->setNearClip(0.1f);
    mDepthMapCamera->setFov(0.3926991f);
    mDepthMapCamera->setDirection(Vector3(0, -1, 0));
    mDepthMapCamera->setUp(Vector3(0, 0, 1));
    mDepthMapCamera->pitch(0.785f);
    mDepthMapCamera->setWidth(40);
    mDepthMapCamera->setHeight(40);
    mDepthMapCamera->setOrthographicSize(20.0f);
    mDepthMapCamera->setAspectRatio(1.0f);
    mDepthMapCamera->update();

    if (RenderQueue* scene = findRenderQueueByName("Scene"))
        scene->setBeginListener(&mSceneBeginListener);

    mCamera2D = cameras->createCamera("2DCamera", Camera::PM_ORTHOGRAPHIC, true);
    mCamera2D->setPosition(Vector3(0, 0, 1));
    mCamera2D->setDirection(Vector3(0, 0, -1));
    mCamera2D->setNearClip(0.1f);
    mCamera2D->setFarClip(100.0f);
    mCamera2D->update();

    mLights.initLights();
    mLights.setMainLightDir(Vector3(0.16169041f, 0.80845207f, -0.5659164f));

    mRootSceneNode = new SceneNode();
    update(0.0f);
    return true;
}

void SceneManager::shutdown()
{
    delete mRootSceneNode;
    mRootSceneNode = nullptr;
    mRenderQueues.clear();
    mSky.releaseTextures();
    mFpvDepth.reset();
    mFpvDepthAfterLod.reset();
}

void SceneManager::update(float lastFrameMs)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::update");
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras)
        return;
    const float dt = lastFrameMs * 0.001f;
    for (CameraMain* camera : cameras->getMainCameras()) {
        camera->update();
        camera->ProcessMainCameraShake(dt);
        camera->processRotationShake(dt);
    }
}

void SceneManager::updateScene()
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::updateScene");
    if (mCurrentScene)
        mCurrentScene->updateRenderQueue(1, 0);
}

void SceneManager::setDeltaPosition(const Vector3& delta)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::setDeltaPosition");
    mDeltaPosition = delta;
    refreshWorldCameraPosition();
}

void SceneManager::refreshWorldCameraPosition()
{
    const Vector3 at = mDeltaPosition + (mMainCamera ? mMainCamera->getPosition() : Vector3::ZERO);
    mWorldCameraPosition[0] = at.x;
    mWorldCameraPosition[1] = at.y;
    mWorldCameraPosition[2] = at.z;
    mWorldCameraPosition[3] = 1.0f;
    mSky.setWorldCameraPosition(at);
}

void SceneManager::onSceneDestroyed(Scene* scene)
{
    if (mCurrentScene == scene)
        mCurrentScene = nullptr;
}

void SceneManager::addCameraShake(float delay, float size, float period, int32_t repeatCount, int16_t axis)
{
    if (mMainCamera)
        mMainCamera->addCameraShake(delay, size, period, repeatCount, axis);
}

void SceneManager::addCameraShakeExtend(float delay, const Vector3& amplitude, float period,
                                        int32_t repeatCount)
{
    if (mMainCamera)
        mMainCamera->addCameraShakeExtend(delay, amplitude, period, repeatCount);
}

int32_t SceneManager::getViewportLODLevel(float viewDepth) const
{
    return settings().viewportLod && viewDepth < -64.0f ? 1 : 0;
}

void SceneManager::initRenderQueueGroup()
{
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::scope,
                               "ZELK::SceneManager::initRenderQueueGroup");
    std::string text;
    if (!readResourceText(kQueueDefineFile, text)) {
        ZELK_LOG_ERROR("RenderQueueDefine file RenderQueueDefine.json not found.");
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        ZELK_LOG_ERROR("invalid render queue define file.");
        return;
    }
    if (!doc.IsObject() || !doc.HasMember("RenderQueueGroup") || !doc["RenderQueueGroup"].IsObject())
        return;
    const rapidjson::Value& group = doc["RenderQueueGroup"];
    if (!group.HasMember("RenderQueue") || !group["RenderQueue"].IsArray())
        return;
    for (const rapidjson::Value& entry : group["RenderQueue"].GetArray()) {
        // An element without a string name is not a queue.
        if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString())
            continue;
        const std::string name(entry["name"].GetString(), entry["name"].GetStringLength());
        auto queue = std::make_unique<RenderQueue>(name);
        if (name == "Scene_Static" || name == "EdgeWithDepth" || name == "XRay")
            queue->setSorted(false);
        mRenderQueues.push_back(std::move(queue));
    }
    Root* root = Root::getSingletonPtr();
    if (root && root->render.viewportLod) {
        for (const char* name : {"Scene_Static", "Scene"})
            if (RenderQueue* queue = findRenderQueueByName(name))
                queue->setGroupFiltered(true);
    }
}

RenderQueue* SceneManager::findRenderQueueByName(const std::string& name) const
{
    for (const auto& queue : mRenderQueues)
        if (queue->getName() == name)
            return queue.get();
    return nullptr;
}

uint8_t SceneManager::getRenderQueueIndex(const std::string& name) const
{
    for (size_t i = 0; i < mRenderQueues.size(); ++i)
        if (mRenderQueues[i]->getName() == name)
            return static_cast<uint8_t>(i);
    return 0;
}

void SceneManager::findMarkers()
{
    mMarkers.background = getRenderQueueIndex("Background");
    mMarkers.scene = getRenderQueueIndex("Scene");
    mMarkers.alphaTest = getRenderQueueIndex("PartModel_AlphaTest");
    mMarkers.ocean = getRenderQueueIndex("Ocean");
    mMarkers.effect = getRenderQueueIndex("Effect");
    mMarkers.fpv = getRenderQueueIndex("FPV");
}

void SceneManager::drawQueue(size_t index)
{
    if (index >= mRenderQueues.size() || !mRenderQueues[index])
        return;
    RenderQueue* queue = mRenderQueues[index].get();
    const char* label = internedLabel("(rs)" + queue->getName());
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::scope, label);
    PassTimer timer(label);
    // The queue's sort switch decides whether it draws sorted.
    if (queue->isSorted())
        queue->renderQueueSorted(0, false);
    else
        queue->renderQueue(false);
    queue->clearRenderables();
}

void SceneManager::drawRange(size_t first, size_t last)
{
    for (size_t i = first; i < last && i < mRenderQueues.size(); ++i)
        drawQueue(i);
}

void SceneManager::renderScene()
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::renderScene");
    {
        PassTimer timer("(RT)renderShadowMap");
        renderShadowMap();
    }
    PassTimer timer("(RT)renderScene");
    renderSceneQueues();
}

void SceneManager::renderShadowMap()
{
    PassTimer timer("(RT)renderShadowMap");
    if (mShadowMap)
        mShadowMap->render();
}

Texture* SceneManager::getShadowDepthTarget(int32_t) const
{
    return mShadowMap ? mShadowMap->getDepthTexture() : nullptr;
}

void SceneManager::updateShadowMap()
{
    if (mShadowMap)
        mShadowMap->updateDepthMapCamera();
}

void SceneManager::renderTessBetween(bool skipWhenDeferred)
{
    const RenderSettings& render = settings();
    if (TessManager* tess = TessManager::Instance())
        if (!render.directClientRender && !(skipWhenDeferred && render.deferredRendering))
            tess->renderBetween(nullptr, true);
}

void SceneManager::renderSceneQueues()
{
    if (TessManager* tess = TessManager::Instance())
        tess->endRender1(nullptr, true);
    drawRange(mMarkers.background, mMarkers.alphaTest);
    renderTessBetween(true);
    drawRange(mMarkers.alphaTest, mMarkers.ocean);
    drawRange(mMarkers.ocean, mMarkers.effect);
    const RenderSettings& render = settings();
    renderEffectsAndAfter(render.effectRender && !render.deferredRendering, mFpvDepth);
}

void SceneManager::renderEffectsAndAfter(bool drawEffectQueue, std::unique_ptr<DepthStencilView>& fpvDepth)
{
    TessManager* tess = TessManager::Instance();
    if (tess)
        tess->endRender2(nullptr);
    if (QueryObjectManager* helpers = QueryObjectManager::instance()) {
        SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::scope,
                                   "(RT)QueryObject_beforeTranslucent");
        PassTimer timer("(RT)QueryObject_beforeTranslucent");
        helpers->render(QueryObject::RM_BEFORE_TRANSLUCENT);
    }
    for (size_t i = mMarkers.effect; i < mMarkers.fpv && i < mRenderQueues.size(); ++i)
        if (i != mMarkers.effect || drawEffectQueue)
            drawQueue(i);
    renderFirstPerson(fpvDepth);
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::scope, "(rs)Render3");
    PassTimer timer("(rs)Render3");
    if (tess)
        tess->endRender3(nullptr);
    renderQueueActorTransparentNearestSlice(false);
    if (mCurrentScene)
        mCurrentScene->beginRender();
}

void SceneManager::renderFirstPerson(std::unique_ptr<DepthStencilView>& cachedDepth)
{
    if (mMarkers.fpv >= mRenderQueues.size())
        return;
    RenderQueue* fpv = mRenderQueues[mMarkers.fpv].get();
    if (fpv->getRenderables().empty())
        return;
    GPUTimerScope timer("(rs)FPV");
    RenderTargetManager* targets = RenderTargetManager::Instance();
    Renderer* renderer = Renderer::getSingletonPtr();
    RenderTarget* target = targets ? targets->getRenderTargetByID(targets->getCurrentTargetID()) : nullptr;
    DepthStencilView* own = target ? target->getDepthStencilView() : nullptr;
    if (!renderer || !own) {
        drawQueue(mMarkers.fpv);
        return;
    }
    // First-person geometry gets a depth buffer of its own so that it never cuts into the world.
    if (!cachedDepth || cachedDepth->getWidth() != own->getWidth() ||
        cachedDepth->getHeight() != own->getHeight())
        cachedDepth.reset(
            renderer->createDepthStencilView(own->getFormat(), false, own->getWidth(), own->getHeight()));
    if (!cachedDepth) {
        drawQueue(mMarkers.fpv);
        return;
    }
    cachedDepth->onAttached();
    renderer->clear(ClearColour{}, false, true, false, 1.0f);
    drawQueue(mMarkers.fpv);
    own->onAttached();
}

void SceneManager::renderSceneBeforeViewportLOD()
{
    PassTimer timer("(RT)renderSceneBeforeViewportLOD");
    {
        PassTimer shadow("(RT)renderShadowMap");
        renderShadowMap();
    }
    if (TessManager* tess = TessManager::Instance())
        tess->endRender1(nullptr, true);
    for (size_t i = mMarkers.background; i <= mMarkers.scene && i < mRenderQueues.size(); ++i) {
        RenderQueue* queue = mRenderQueues[i].get();
        if (!queue->isGroupFiltered()) {
            drawQueue(i);
            continue;
        }
        queue->renderQueueSorted(0, false);
        queue->clearRenderablesOfGroup(0);
    }
    renderTessBetween(false);
}

void SceneManager::renderSceneInViewportLOD()
{
    PassTimer timer("(RT)renderSceneInViewportLOD");
    for (size_t i = mMarkers.background; i <= mMarkers.scene && i < mRenderQueues.size(); ++i) {
        RenderQueue* queue = mRenderQueues[i].get();
        if (!queue->isGroupFiltered())
            continue;
        queue->renderQueueSorted(1, false);
        queue->clearRenderablesOfGroup(1);
    }
}

void SceneManager::renderSceneAfterViewportLOD()
{
    PassTimer timer("(RT)renderSceneAfterViewportLOD");
    drawRange(mMarkers.scene + 1, mMarkers.ocean);
    drawRange(mMarkers.ocean, mMarkers.effect);
    renderEffectsAndAfter(settings().effectRender, mFpvDepthAfterLod);
}

void SceneManager::renderQueueActorTransparentNearestSlice(bool accumulateAlpha)
{
    ZELK_PROFILE_SCOPE("ZELK::SceneManager::renderQueueActorTransparentNearestSlice");
    RenderQueue* queue = findRenderQueueByName("ActorTransparentNearestSlice");
    if (!queue || queue->getRenderables().empty())
        return;
    for (int pass = 0; pass < 2; ++pass) {
        BlendDesc blend;
        blend.blendEnable = pass == 1;
        blend.srcBlend = BlendDesc::BF_SRC_ALPHA;
        blend.dstBlend = BlendDesc::BF_INV_SRC_ALPHA;
        blend.blendOP = BlendDesc::BOP_ADD;
        blend.srcAlphaBlend = BlendDesc::BF_ONE;
        blend.dstAlphaBlend = accumulateAlpha ? BlendDesc::BF_ONE : BlendDesc::BF_ZERO;
        blend.alphaBlendOP = BlendDesc::BOP_ADD;
        blend.colorWriteMask = pass == 1 ? CMASK_ALL : CMASK_NONE;
        DepthStencilDesc depth;
        depth.depthEnable = true;
        depth.depthFunc = RenderState::CF_LESS_EQUAL;
        depth.writeDepth = pass == 0;
        depth.frontStencilEnable = depth.backStencilEnable = false;
        for (Renderable* renderable : queue->getRenderables()) {
            if (Material* material = renderable->getMaterial()) {
                material->setBlendState(blend);
                material->setDepthState(depth);
            }
        }
        queue->renderQueue(false);
    }
    queue->clearRenderables();
}

} // namespace ZELK
