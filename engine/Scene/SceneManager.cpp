#include "Scene/SceneManager.h"

#include <rapidjson/document.h>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Object/Root.h"
#include "Render/ResourceText.h"

namespace ZELK {

SceneManager::SceneManager() = default;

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
    initRenderQueueGroup();
    if (RenderQueue* scene = findRenderQueueByName("Scene"))
        scene->setBeginListener(&mSceneBeginListener);
    return true;
}

void SceneManager::shutdown()
{
    mRenderQueues.clear();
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

std::vector<RenderQueue*> SceneManager::sceneQueues() const
{
    // The scene is the stretch from "Background" to "FPV"; the queues after it belong to their stages.
    size_t first = 0, last = mRenderQueues.size();
    for (size_t i = 0; i < mRenderQueues.size(); ++i) {
        if (mRenderQueues[i]->getName() == "Background" && first == 0)
            first = i;
        if (mRenderQueues[i]->getName() == "FPV" && last == mRenderQueues.size())
            last = i + 1;
    }
    std::vector<RenderQueue*> queues;
    for (size_t i = first; i < last; ++i)
        queues.push_back(mRenderQueues[i].get());
    return queues;
}

void SceneManager::renderScene()
{
    for (RenderQueue* queue : sceneQueues()) {
        if (queue->isSorted())
            queue->renderQueueSorted(0, false);
        else
            queue->renderQueue(false);
        queue->clearRenderables();
    }
}

void SceneManager::renderSceneBeforeViewportLOD()
{
    for (RenderQueue* queue : sceneQueues()) {
        if (queue->isGroupFiltered())
            continue;
        queue->renderQueue(false);
        queue->clearRenderables();
    }
}

void SceneManager::renderSceneInViewportLOD()
{
    for (RenderQueue* queue : sceneQueues()) {
        if (!queue->isGroupFiltered())
            continue;
        queue->renderQueueSorted(1, false);
        queue->clearRenderablesOfGroup(1);
    }
}

void SceneManager::renderSceneAfterViewportLOD()
{
    for (RenderQueue* queue : sceneQueues()) {
        if (!queue->isGroupFiltered())
            continue;
        queue->renderQueueSorted(0, false);
        queue->clearRenderables();
    }
}

} // namespace ZELK
