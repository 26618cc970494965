#include "Scene/Scene.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "Debug/SwitchableProfiler.h"
#include "Scene/Camera.h"
#include "Scene/GameObject.h"

namespace ZELK {

Scene::Scene() = default;

Scene::~Scene()
{
    DestroyScene();
}

void Scene::addGameObject(GameObject* object)
{
    if (object)
        mGameObjects.push_back(object);
}

GameObject* Scene::getGameObject(const String& name) const
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::getGameObject");
    for (GameObject* object : mGameObjects)
        if (object->name == name)
            return object;
    return nullptr;
}

void Scene::DestroyScene()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::DestroyScene");
    for (GameObject* object : mGameObjects)
        delete object;
    mGameObjects.clear();
}

void Scene::beginRender()
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::beginRender");
}

void Scene::updateRenderQueue(int32_t, int32_t)
{
    ZELK_PROFILE_SCOPE("ZELK::Scene::updateRenderQueue");
    Camera* camera = Camera::getActiveCamera();
    // Nearest first; objects equal in distance, x and z count as one.
    auto nearer = [](const std::tuple<float, float, float, GameObject*>& a,
                     const std::tuple<float, float, float, GameObject*>& b) {
        return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
               std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b));
    };
    std::set<std::tuple<float, float, float, GameObject*>, decltype(nearer)> sorted(nearer);
    for (GameObject* object : mGameObjects) {
        if (!object->enabled)
            continue;
        if (!object->isPrepared()) {
            object->prepare();
            if (!object->isPrepared())
                continue;
        }
        if (!object->isInFrustum(*camera))
            continue;
        sorted.emplace(object->getDistanceToCamera(), object->position.x, object->position.z, object);
    }
    mQueuedTriangles = 0;
    for (const auto& entry : sorted) {
        if (mQueuedTriangles > mBudget)
            continue;
        GameObject* object = std::get<3>(entry);
        object->update(mFrameTimeMs);
        if (object->render())
            mQueuedTriangles += object->getTriangleCount();
    }
}

} // namespace ZELK
