#include "Scene/PlaneObject.h"

#include <algorithm>
#include <cmath>

#include "Image/PixelFormat.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Render/GPUBuffer.h"
#include "Render/Material.h"
#include "Render/RenderInput.h"
#include "Render/RenderQueue.h"
#include "Render/Renderer.h"
#include "Scene/SceneManager.h"
#include "Tessolator/TessManager.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

constexpr int32_t kIdLimit = 2147483647;
constexpr uint32_t kDynamicUsage = 6;

// Ids of the live planes and the next one to hand out.
std::set<int32_t>& liveIds()
{
    static std::set<int32_t> ids;
    return ids;
}
int32_t g_nextId = 0;

int32_t takeId()
{
    const int32_t id = g_nextId;
    liveIds().insert(id);
    do {
        g_nextId = int32_t((int64_t(g_nextId) + 1) % kIdLimit);
        if (g_nextId == id)
            ZELK_EXCEPT("PlaneObject id exhausted");
    } while (liveIds().count(g_nextId));
    return id;
}

uint8_t colourByte(float v)
{
    if (v >= 1.0f)
        return 255;
    if (!(v > 0.0f))
        return 0;
    return uint8_t(std::trunc(v * 255.0f + 0.5f));
}

} // namespace

PlaneObject::PlaneObject() : id(takeId()) {}

PlaneObject::~PlaneObject()
{
    liveIds().erase(id);
    if (material)
        material->release();
}

void PlaneObject::setPosition(const Vector3& p)
{
    if (p == position)
        return;
    position = p;
    markDirty();
}

void PlaneObject::setRotation(const Quaternion& q)
{
    if (q == rotation)
        return;
    rotation = q;
    markDirty();
}

void PlaneObject::setScale(float width, float height)
{
    if (width == size[0] && height == size[1])
        return;
    size = {width, height};
    markDirty();
}

void PlaneObject::setMaterial(Material* m)
{
    if (m == material)
        return;
    if (m)
        m->addRef();
    if (material)
        material->release();
    material = m;
    markDirty();
}

void PlaneObject::setColor(const Colour& c)
{
    if (c == colour)
        return;
    colour = c;
    markDirty();
}

void PlaneObject::markDirty()
{
    if (manager && manager->holds(id))
        manager->changedPlanes.insert(this);
}

std::array<Vector3, 4> PlaneObject::getCorners() const
{
    const Vector3 r = rotation * Vector3(size[0] / 2, 0, 0);
    const Vector3 u = rotation * Vector3(0, size[1] / 2, 0);
    const Vector3& p = position;
    return {p - r + u, p + r - u, p - r - u, p + r + u};
}

PlaneObjectRenderer::PlaneObjectRenderer(Material* batchMaterial) : material(batchMaterial)
{
    if (material)
        material->addRef();
}

PlaneObjectRenderer::~PlaneObjectRenderer()
{
    renderable.renderInput = nullptr;
    renderInput.reset();
    delete vertexBuffer;
    if (material)
        material->release();
}

void PlaneObjectRenderer::setQuad(int32_t planeId, const std::array<Vector3, 4>& c,
                                  const PlaneObject::Colour& colour)
{
    auto slot = slots.find(planeId);
    if (slot == slots.end()) {
        const int32_t n = int32_t(vertices.size());
        vertices.resize(size_t(n) + 4);
        slot = slots.emplace(planeId, n + 1).first;
    }
    const uint8_t bytes[4] = {colourByte(colour[0]), colourByte(colour[1]), colourByte(colour[2]),
                              colourByte(colour[3])};
    // Bottom left, bottom right, top right, top left: the order the shared quad indices draw.
    const Vector3* corner[4] = {&c[2], &c[1], &c[3], &c[0]};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Vertex* first = &vertices[size_t(slot->second - 1)];
    for (int i = 0; i < 4; ++i) {
        first[i].position[0] = corner[i]->x;
        first[i].position[1] = corner[i]->y;
        first[i].position[2] = corner[i]->z;
        first[i].texCoord[0] = uv[i][0];
        first[i].texCoord[1] = uv[i][1];
        std::copy(bytes, bytes + 4, first[i].colour);
    }
    changed = true;
}

void PlaneObjectRenderer::removeQuad(int32_t planeId)
{
    auto slot = slots.find(planeId);
    if (slot == slots.end())
        return;
    const size_t n = vertices.size();
    if (n > 4) {
        const int32_t hole = slot->second;
        std::copy(vertices.end() - 4, vertices.end(), vertices.begin() + (hole - 1));
        vertices.resize(n - 4);
        for (auto& other : slots)
            if (other.second == int32_t(n) - 3)
                other.second = hole;
    } else {
        vertices.clear();
    }
    slots.erase(planeId);
    changed = true;
}

void PlaneObjectRenderer::ensureRenderInput()
{
    if (renderInputCreated)
        return;
    renderInputCreated = true;
    renderable.setMaterial(material);
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !material)
        return;
    renderInput.reset(renderer->createRenderInput(
        {{VS_POSITION, PF_RGB32_FLOAT}, {VS_TEXCOORD, PF_RG32_FLOAT}, {VS_COLOR, PF_RGBA8_UNORM}},
        material->getProgram()));
    renderable.renderInput = renderInput.get();
}

void PlaneObjectRenderer::upload()
{
    ensureRenderInput();
    const size_t n = vertices.size();
    Renderer* renderer = Renderer::getSingletonPtr();
    if (n == 0 || !renderer || !renderInput) {
        hasGeometry = false;
        if (renderInput)
            renderInput->setVertexBuffer(nullptr, 0);
        delete vertexBuffer;
        vertexBuffer = nullptr;
        return;
    }
    hasGeometry = true;
    Buffer bytes(uint32_t(n * sizeof(Vertex)), vertices.data(), false);
    GPUBuffer* previous = vertexBuffer;
    vertexBuffer = renderer->createVertexBuffer(kDynamicUsage, bytes);
    renderInput->setVertexBuffer(vertexBuffer, sizeof(Vertex));
    renderInput->vertexCount = uint32_t(n);
    delete previous;
    if (!keepVertices)
        vertices.clear();
    TessManager* tess = TessManager::Instance();
    GPUBuffer* quads = tess ? tess->getQuadIndexBuffer() : nullptr;
    if (!quads) {
        hasGeometry = false;
        return;
    }
    // The shared index buffer covers a fixed number of quads; planes beyond it are not drawn rather
    // than read past its end.
    uint32_t quadCount = uint32_t(n / 4);
    if (quadCount > TessManager::kQuadsPerIndexBuffer) {
        ZELK_LOG_WARNING("%u planes of one material, only %u are drawn", quadCount,
                         TessManager::kQuadsPerIndexBuffer);
        quadCount = TessManager::kQuadsPerIndexBuffer;
    }
    renderInput->setVertexBuffer(vertexBuffer, sizeof(Vertex), quads, quadCount * 6);
}

PlaneObjectManager::~PlaneObjectManager()
{
    for (auto& entry : planes)
        entry.second->manager = nullptr;
}

void PlaneObjectManager::spawnPlaneObject(const std::shared_ptr<PlaneObject>& plane)
{
    if (!plane || plane->manager)
        return;
    planes[plane->id] = plane;
    plane->manager = this;
    plane->markDirty();
}

void PlaneObjectManager::removePlaneObject(const std::shared_ptr<PlaneObject>& plane)
{
    if (!plane || !holds(plane->id))
        return;
    PlaneObject* p = plane.get();
    p->manager = nullptr;
    auto batch = batchByPlane.find(p);
    if (batch != batchByPlane.end()) {
        if (batch->second)
            batch->second->removeQuad(p->id);
        batchByPlane.erase(batch);
    }
    changedPlanes.erase(p);
    planes.erase(p->id);
}

void PlaneObjectManager::update()
{
    for (PlaneObject* plane : changedPlanes) {
        if (!plane->material)
            continue;
        std::shared_ptr<PlaneObjectRenderer>& batch = batchByMaterial[plane->material];
        std::shared_ptr<PlaneObjectRenderer>& held = batchByPlane[plane];
        if (held && held != batch)
            held->removeQuad(plane->id);
        if (!batch)
            batch = std::make_shared<PlaneObjectRenderer>(plane->material);
        batch->setQuad(plane->id, plane->getCorners(), plane->colour);
        held = batch;
    }
    changedPlanes.clear();
    SceneManager* scene = SceneManager::Instance();
    RenderQueue* queue = scene ? scene->findRenderQueueByName("Scene") : nullptr;
    for (auto& entry : batchByMaterial) {
        PlaneObjectRenderer* batch = entry.second.get();
        if (!batch)
            continue;
        if (batch->changed)
            batch->upload();
        if (batch->hasGeometry && queue)
            queue->addRenderable(&batch->renderable);
    }
}

} // namespace ZELK
