#include "Render/Renderable.h"

#include "Debug/CPUTimer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderQueue.h"
#include "Render/Renderer.h"

namespace ZELK {

Renderable::Renderable(RenderQueue* queue) : renderQueue(queue) {}

Renderable::~Renderable()
{
    if (renderQueue && RenderQueue::isLive(renderQueue))
        renderQueue->removeRenderable(this);
    renderInput = nullptr;
    setMaterial(nullptr);
}

void Renderable::setMaterial(Material* newMaterial)
{
    if (newMaterial == material)
        return;
    if (newMaterial)
        newMaterial->addRef();
    Material* old = material;
    material = newMaterial;
    if (old)
        old->release();
}

void Renderable::render(Renderer* renderer)
{
    if (!material || !renderInput)
        return;
    bool ready = false;
    {
        CPUTimerScope scope("Material::active");
        ready = material->active();
    }
    if (!ready)
        return;
    CPUTimerScope scope("Renderer::render");
    renderer->render(renderInput, true, false);
}

void Renderable::addToRenderQueue()
{
    if (renderQueue && RenderQueue::isLive(renderQueue))
        renderQueue->addRenderable(this);
}

bool Renderable::isPartBatchable() const
{
    return (renderKind == RK_PART_MODEL || renderKind == RK_DECAL) && renderInput &&
           renderInput->partShapeIndex != 6;
}

} // namespace ZELK
