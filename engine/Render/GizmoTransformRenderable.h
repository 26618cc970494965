#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "Math/Matrix4.h"
#include "Math/Vector3.h"
#include "Memory/AllocPolicy.h"
#include "Tessolator/TessBatches.h"

namespace ZELK {

class GPUBuffer;

// The geometry of one transform gizmo: one vertex buffer (position and normal, 24 bytes a vertex)
// shared by several parts, each drawn with its own matrix and colour. The gizmo builds the mesh once
// and re-adds the part matrices every frame.
class GizmoTransformRenderable : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    static constexpr uint32_t kVertexBytes = 24;
    static constexpr uint16_t kCapacity = 2048;

    // Null when allocation fails.
    static GizmoTransformRenderable* create(int32_t kind);
    explicit GizmoTransformRenderable(int32_t kind);
    virtual ~GizmoTransformRenderable();
    GizmoTransformRenderable(const GizmoTransformRenderable&) = delete;
    GizmoTransformRenderable& operator=(const GizmoTransformRenderable&) = delete;

    void addPartMatrix(const Matrix4& matrix) { mPartMatrices.push_back(matrix); }
    void clearPartMatrices();
    size_t getPartCount() const { return mPartMatrices.size(); }
    // Index 0-based.
    Matrix4 getPartMatrix(size_t index) const { return mPartMatrices[index]; }
    // Replaces the colour at the index, or appends it at or beyond the list's end.
    void setPartColor(size_t index, const Vector3& colour);
    const std::vector<Vector3>& getPartColors() const { return mPartColors; }
    // Index 0-based; false at or beyond the six bits.
    bool isPartVisible(size_t index) const { return index < mVisible.size() && mVisible[index]; }
    void setPartVisible(size_t index, bool visible);
    // The index buffer (static storage); set after beginPolygon, which deletes it.
    void setIndices(const std::vector<uint16_t>& indices);

    // Staging array of capacity vertices; both GPU buffers are deleted, the vertex count is 0.
    void beginPolygon();
    // False (nothing changes) when `count` more vertices do not fit.
    bool lockVertices(uint16_t count, uint8_t*& out);
    // Uploads the staged vertices into a new vertex buffer and frees the staging array.
    void endPolygon();

    // Part number 1-based: whether the gizmo queue draws that part this frame.
    bool isPartDrawn(int32_t part) const;
    TessDraw describeDraw() const;

    Vector3 value;
    Vector3 lightPos;
    Matrix4 viewMatrix = Matrix4::IDENTITY;
    Matrix4 projMatrix = Matrix4::IDENTITY;
    float scale = 0.0f;
    int32_t topology = 3;
    int32_t kind;
    int32_t activePart = 0;
    int32_t singlePart = 0;
    uint8_t flag = 0;
    float lineWidth;
    uint16_t vertexCount = 0;
    uint16_t capacity = kCapacity;

protected:
    // The second-generation gizmos draw without indices and without visibility bits.
    explicit GizmoTransformRenderable(int32_t kind, bool indexed);
    bool kindAllowsPart(int32_t part) const;

    bool mIndexed;
    GPUBuffer* mVertexBuffer = nullptr;
    GPUBuffer* mIndexBuffer = nullptr;
    uint32_t mIndexCount = 0;
    std::vector<uint8_t> mStaging;
    std::vector<Matrix4> mPartMatrices;
    std::vector<Vector3> mPartColors;
    std::bitset<6> mVisible;
};

} // namespace ZELK
