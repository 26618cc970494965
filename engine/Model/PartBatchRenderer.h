#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Math/Vector2.h"
#include "Math/Vector3.h"
#include "Util/Singleton.h"

namespace ZELK {

class GPUBuffer;
class Material;
class RenderInput;
class Renderable;
class Texture;

// Draws the renderables of the three part queues grouped by part shape, so that every part of one
// shape draws from the shape's one shared vertex and index buffer. Where the device can, opaque
// parts draw instanced: one draw per 500 parts of a shape, all with one shared material.
class PartBatchRenderer : public Singleton<PartBatchRenderer>
{
public:
    // Part queue kinds.
    enum Kind : int32_t
    {
        PK_OPAQUE = 0,
        PK_ALPHA_TEST = 1,
        PK_TRANSPARENT = 2
    };
    static constexpr int kKinds = 3;
    static constexpr uint32_t kShapes = 8;
    // Floats per shape vertex: position, normal, texcoord (3), texcoord1 (2), blend value (3).
    static constexpr uint32_t kVertexFloats = 14;
    enum MeshState : uint8_t
    {
        MS_NONE = 0,
        MS_REGISTERED = 1,
        MS_UPLOADED = 2
    };

    struct Entry
    {
        int32_t kind;
        Renderable* renderable;
        const void* extra[2];
    };
    using Lists = std::unordered_map<uint32_t, std::vector<Entry>>;

    // Instanced drawing: parts per draw, bytes per instance record and per instance buffer.
    static constexpr uint32_t kInstancesPerDraw = 500;
    static constexpr uint32_t kInstanceRecordBytes = 84;
    static constexpr uint32_t kInstanceBufferBytes = kInstancesPerDraw * kInstanceRecordBytes;
    static constexpr const char* kInstanceMaterialName = "InstanceOpaqueSharedMaterial";

    PartBatchRenderer();
    ~PartBatchRenderer() override;

    // The queue kind of a part queue's name, or -1.
    static int32_t kindOfQueue(const std::string& queueName);

    bool initialize();
    // Empties the kind's lists.
    bool preRender(int32_t kind);
    // Takes part models and decals only; false (nothing stored) for other renderables.
    bool addRenderable(int32_t kind, Renderable* renderable, const void* extra0 = nullptr,
                       const void* extra1 = nullptr);
    // Draws the kind's lists shape by shape; false when nothing was collected for it.
    bool render(int32_t kind);
    void renderShape(int32_t kind, uint32_t shape);

    // The instanced pass of the opaque kind; false when nothing was collected for it.
    bool opaqueInstanceRender(int32_t kind);
    // Draws one shape's parts in chunks of at most 500 instances; consumes the material reference.
    void drawInstances(Material* material, const std::vector<Entry>& entries, uint32_t shape);
    // A free instance buffer for this pass; the pool grows to the most draws one pass needs.
    std::shared_ptr<GPUBuffer> acquireInstanceBuffer();
    // The first registration of a shape wins.
    void registerInstanceShapeMesh(uint32_t shape, const std::vector<Vector3>& positions,
                                   const std::vector<Vector3>& normals, const std::vector<Vector2>& uvs,
                                   const std::vector<uint16_t>& indices);
    // A new shared instance material, carrying one reference for the caller.
    Material* createInstanceMaterial(int32_t quality);
    void onQualityChanged();
    void onShadowMapTypeChanged(int32_t type);
    void setMaterialLayerTexture(Texture* texture) { mMaterialLayerTexture = texture; }
    Texture* getMaterialLayerTexture() const { return mMaterialLayerTexture; }
    Material* getInstanceMaterial() const { return mInstanceMaterial; }
    size_t getInstanceBufferCount() const { return mInstanceBuffers.size(); }
    // The 84-byte instance record of a part: world matrix rows, texture-coordinate scale, material
    // layer index and colour bytes.
    static void writeInstanceRecord(uint8_t* out, Renderable& renderable);

    // The first registration of a shape wins.
    void registerShapeMesh(uint32_t shape, const std::vector<Vector3>& positions,
                           const std::vector<Vector3>& normals, const std::vector<Vector3>& texcoords,
                           const std::vector<Vector3>& blendValues, std::vector<uint16_t> indices,
                           const std::vector<Vector2>& texcoords1);
    // Completes a registered mesh with the client's data and uploads it, once.
    void uploadShapeMesh(uint32_t shape, const std::vector<Vector3>& normals,
                         const std::vector<Vector2>& texcoords, const std::vector<Vector2>& texcoords1);

    const Lists& getBatchLists(int32_t kind) const { return mBatchLists[kind]; }
    uint8_t getShapeMeshState(uint32_t shape) const
    {
        return shape < kShapes ? mShapeMeshState[shape] : MS_NONE;
    }
    const std::vector<float>* getShapeVertices(uint32_t shape) const;
    void noteReleasedRenderable(Renderable* renderable) { mReleasedRenderables.insert(renderable); }
    void clearReleasedRenderables() { mReleasedRenderables.clear(); }
    // 1 while instances of the cube are drawn; bound by address as "isCube".
    const float* getIsCube() const { return &mIsCube; }

private:
    RenderInput* createShapeRenderInput();
    bool instancingAvailable() const;

    std::array<Lists, kKinds> mBatchLists;
    std::array<std::unordered_map<uint32_t, std::unique_ptr<RenderInput>>, kKinds> mShapeRenderInputs;
    std::unordered_set<Renderable*> mReleasedRenderables;
    std::unordered_map<uint32_t, std::unique_ptr<GPUBuffer>> mShapeVertexBuffers;
    std::unordered_map<uint32_t, std::unique_ptr<GPUBuffer>> mShapeIndexBuffers;
    std::unordered_map<uint32_t, std::vector<float>> mShapeVertices;
    std::unordered_map<uint32_t, std::vector<uint16_t>> mShapeIndices;
    std::array<uint8_t, kShapes> mShapeMeshState{};
    float mIsCube = 0.0f;
    Material* mInstanceMaterial = nullptr; // one counted reference
    std::vector<std::shared_ptr<GPUBuffer>> mInstanceBuffers, mFreeInstanceBuffers;
    std::unordered_map<uint32_t, std::unique_ptr<RenderInput>> mInstanceRenderInputs;
    // The vertex and index buffers of the instanced render inputs, which do not own them.
    std::vector<std::unique_ptr<GPUBuffer>> mInstanceMeshBuffers;
    Texture* mMaterialLayerTexture = nullptr; // not owned
};

} // namespace ZELK
