#pragma once

#include <cstdint>

#include "Memory/AllocPolicy.h"

namespace ZELK {

class Material;
class RenderInput;
class RenderQueue;
class Renderer;
class SceneNode;

// The unit of drawing: one render input drawn with one material. Queues hold renderables by
// pointer; a renderable unlinks itself from the last queue that held it when it dies.
class Renderable : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    enum Kind : int32_t
    {
        RK_ORDINARY = 0,
        RK_PART_MODEL = 1,
        RK_STATIC_BATCH = 3,
        RK_DECAL = 5
    };

    explicit Renderable(RenderQueue* queue = nullptr);
    virtual ~Renderable();
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;

    // Makes the material current and draws the render input. Nothing is drawn when the material
    // cannot be made current (no material, or a program that does not build).
    virtual void render(Renderer* renderer);

    // Queues the renderable again in the queue that held it last (owners that keep renderables
    // across frames re-queue them every frame).
    void addToRenderQueue();
    // Part models and decals whose geometry is not a line loop go to the part batch renderer.
    bool isPartBatchable() const;

    // Holds one counted reference to the material; the previous one is released.
    void setMaterial(Material* material);
    Material* getMaterial() const { return material; }

    RenderQueue* renderQueue = nullptr;
    RenderInput* renderInput = nullptr; // not owned
    int32_t renderKind = RK_ORDINARY;
    uint8_t renderDirectly = 0;
    // The "Scene" queue draws its items far (large) to near when it sorts.
    float sortDepth = 0.0f;
    int32_t renderGroup = 0;
    SceneNode* sceneNode = nullptr;

private:
    Material* material = nullptr;
};

} // namespace ZELK
