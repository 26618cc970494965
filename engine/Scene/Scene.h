#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Memory/AllocPolicy.h"
#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class GameObject;

// A loaded scene: it owns its game objects and, every frame, lets the visible ones update and fill
// the render queues, nearest first, within the "Static_Scene" budget.
class Scene : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Prepares the next frame's collection.
    void beginRender();
    // Collects the prepared objects that the main camera sees, nearest first, and lets each update
    // and queue its renderables.
    void updateRenderQueue(int32_t mode, int32_t flags);

    // Takes ownership; a named object can be found by its name.
    void addGameObject(GameObject* object);
    GameObject* getGameObject(const String& name) const;
    const std::vector<GameObject*>& getGameObjects() const { return mGameObjects; }
    // Deletes every object.
    void DestroyScene();

    // The frame time objects receive in their update.
    void setFrameTime(int32_t ms) { mFrameTimeMs = ms; }
    // Primitives queued by the last update.
    int32_t getQueuedTriangles() const { return mQueuedTriangles; }
    void setRenderBudget(int32_t triangles) { mBudget = triangles; }

private:
    std::vector<GameObject*> mGameObjects;
    int32_t mFrameTimeMs = 0;
    int32_t mQueuedTriangles = 0;
    int32_t mBudget = 1000000;
};

} // namespace ZELK
