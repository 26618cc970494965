#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Math/Quaternion.h"
#include "Math/Vector3.h"
#include "Render/Renderable.h"

namespace ZELK {

class GPUBuffer;
class Material;
class PlaneObjectManager;

// A flat, coloured, textured rectangle that scripts place in a map. Ids are unique among live
// planes.
class PlaneObject
{
public:
    using Colour = std::array<float, 4>;

    PlaneObject();
    ~PlaneObject();
    PlaneObject(const PlaneObject&) = delete;
    PlaneObject& operator=(const PlaneObject&) = delete;

    static std::shared_ptr<PlaneObject> Create() { return std::make_shared<PlaneObject>(); }

    int32_t getId() const { return id; }
    const Vector3& getPosition() const { return position; }
    const Quaternion& getRotation() const { return rotation; }
    // Width and height.
    std::array<float, 2> getScale() const { return size; }
    Material* getMaterial() const { return material; }
    const Colour& getColor() const { return colour; }

    // Each setter marks the plane changed only when the value differs.
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setScale(float width, float height);
    void setMaterial(Material* m);
    void setColor(const Colour& c);

    // Enters the plane into its manager's changed set when the manager holds it.
    void markDirty();
    // c1 top left, c2 bottom right, c3 bottom left, c4 top right (local x right, y up).
    std::array<Vector3, 4> getCorners() const;

    int32_t id;
    Vector3 position;
    Quaternion rotation;
    std::array<float, 2> size{1.0f, 1.0f};
    Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
    Material* material = nullptr; // counted
    PlaneObjectManager* manager = nullptr;
};

// One material's planes as quads in one vertex array, drawn as one item.
class PlaneObjectRenderer
{
public:
    // Position, texture coordinate, colour bytes R, G, B, A.
    struct Vertex
    {
        float position[3] = {0, 0, 0};
        float texCoord[2] = {0, 0};
        uint8_t colour[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    };
    static_assert(sizeof(Vertex) == 24, "planes draw 24-byte vertices");

    explicit PlaneObjectRenderer(Material* material);
    ~PlaneObjectRenderer();
    PlaneObjectRenderer(const PlaneObjectRenderer&) = delete;
    PlaneObjectRenderer& operator=(const PlaneObjectRenderer&) = delete;

    void setQuad(int32_t planeId, const std::array<Vector3, 4>& corners, const PlaneObject::Colour& colour);
    // The last quad moves into the hole, so the array stays dense.
    void removeQuad(int32_t planeId);
    void ensureRenderInput();
    void upload();

    std::vector<Vertex> vertices;
    Material* material; // counted
    GPUBuffer* vertexBuffer = nullptr;
    std::unique_ptr<RenderInput> renderInput;
    Renderable renderable;
    bool renderInputCreated = false;
    bool hasGeometry = false;
    bool keepVertices = true;
    // Plane id -> index of its first vertex + 1.
    std::map<int32_t, int32_t> slots;
    bool changed = true;
};

// The planes of one map: it records them, remembers which changed, and once a frame rewrites the
// changed ones into their material's batch and queues every batch with quads into "Scene".
class PlaneObjectManager
{
public:
    PlaneObjectManager() = default;
    ~PlaneObjectManager();
    PlaneObjectManager(const PlaneObjectManager&) = delete;
    PlaneObjectManager& operator=(const PlaneObjectManager&) = delete;

    void spawnPlaneObject(const std::shared_ptr<PlaneObject>& plane);
    void removePlaneObject(const std::shared_ptr<PlaneObject>& plane);
    void update();

    bool holds(int32_t id) const { return planes.count(id) != 0; }

    std::map<int32_t, std::shared_ptr<PlaneObject>> planes;
    std::set<PlaneObject*> changedPlanes;
    std::map<PlaneObject*, std::shared_ptr<PlaneObjectRenderer>> batchByPlane;
    std::map<Material*, std::shared_ptr<PlaneObjectRenderer>> batchByMaterial;
};

} // namespace ZELK
