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
class RenderInput;
class Renderable;

// Draws the renderables of the three part queues grouped by part shape, so that every part of one
// shape draws from the shape's one shared vertex and index buffer.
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

    std::array<Lists, kKinds> mBatchLists;
    std::array<std::unordered_map<uint32_t, std::unique_ptr<RenderInput>>, kKinds> mShapeRenderInputs;
    std::unordered_set<Renderable*> mReleasedRenderables;
    std::unordered_map<uint32_t, std::unique_ptr<GPUBuffer>> mShapeVertexBuffers;
    std::unordered_map<uint32_t, std::unique_ptr<GPUBuffer>> mShapeIndexBuffers;
    std::unordered_map<uint32_t, std::vector<float>> mShapeVertices;
    std::unordered_map<uint32_t, std::vector<uint16_t>> mShapeIndices;
    std::array<uint8_t, kShapes> mShapeMeshState{};
    float mIsCube = 0.0f;
};

} // namespace ZELK
