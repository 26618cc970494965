#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Math/Matrix4.h"

namespace ZELK {

class GPUBuffer;
class ShaderProgram;

enum VertexSemantic : uint16_t
{
    VS_POSITION,
    VS_NORMAL,
    VS_COLOR,
    VS_COLOR1,
    VS_TEXCOORD,
    VS_TEXCOORD1,
    VS_TEXCOORD2,
    VS_TEXCOORD3,
    VS_TEXCOORD4,
    VS_BLENDINDICES,
    VS_BLENDWEIGHTS,
    VS_TANGENT,
    VS_BINORMAL,
    VS_ETC,
    VS_TEXINDEX,
    VS_BRIGHTNESS
};

enum PrimitiveTopology : uint32_t
{
    PT_POINT_LIST = 0,
    PT_LINE_LIST = 1,
    PT_LINE_STRIP = 2,
    PT_TRIANGLE_LIST = 3,
    PT_TRIANGLE_STRIP = 4,
    PT_TRIANGLE_FAN = 5,
    PT_LINE_LOOP = 6
};

// What one draw reads: a vertex buffer with its layout, optional index buffers and per-instance
// data. The graphics backend binds it to the program that draws.
class RenderInput
{
public:
    // One element of a vertex layout; elements lie back to back in list order.
    struct VertexElement
    {
        uint16_t semantic;
        uint16_t format; // a pixel format value

        bool operator==(const VertexElement& o) const { return semantic == o.semantic && format == o.format; }
    };

    // One per-instance attribute at a location fixed by the shaders that draw instanced.
    struct InstanceElement
    {
        const char* name;
        uint32_t nameLength;
        uint32_t location;
        uint16_t format;
        uint8_t normalized;
    };

    RenderInput() = default;
    virtual ~RenderInput();
    RenderInput(const RenderInput&) = delete;
    RenderInput& operator=(const RenderInput&) = delete;

    // Sets the vertex buffer and its stride and, when given, the primary index buffer and count.
    virtual void setVertexBuffer(GPUBuffer* vertexBuffer, uint32_t stride, GPUBuffer* indexBuffer = nullptr,
                                 uint32_t indexCount = 0);
    // Stores the line width, then binds as setBuffers.
    virtual void setVertexAndIndexBuffer(GPUBuffer* vertexBuffer, uint32_t stride, GPUBuffer* indexBuffer,
                                         uint32_t indexSize, float width);
    // The vertex buffer and stride; an index buffer (2-byte indices) only when one is given, so a
    // null one keeps the previous index binding.
    virtual void setBuffers(GPUBuffer* vertexBuffer, uint32_t stride, GPUBuffer* indexBuffer,
                            uint32_t indexSize);
    // Replaces the second index buffer (drawn as lines); the previous one is deleted.
    virtual void setSecondIndexBuffer(GPUBuffer* indexBuffer, uint32_t indexCount);
    // Forgets every buffer and count without deleting anything; queues call it before re-binding.
    virtual void unbindBuffers();

    // Working and source copies of the vertices (and, when given, of the indices) that model
    // entities edit and the mesh batches upload. Earlier copies are replaced.
    void setCpuData(const void* vertices, uint32_t stride, uint32_t count, const void* indices,
                    uint32_t indexSize, uint32_t indexCount);
    void setCpuVertexData(const void* vertices, uint32_t stride, uint32_t count)
    {
        setCpuData(vertices, stride, count, nullptr, 0, 0);
    }
    void freeCpuData();
    const std::vector<uint8_t>& getCpuVertices() const { return mCpuVertices; }
    const std::vector<uint8_t>& getCpuIndices() const { return mCpuIndices; }

    // Edits of the working vertices (position at byte 0, normal at 12, light-map coordinates at
    // 32, the per-vertex parameter at 40); each answers whether anything changed.
    // The light-map rectangle of the object's bake, when the bake is valid.
    bool applyLightMapRect(const void* sceneObject);
    bool setVertexParam(float value);
    // Source positions as points and normals as directions (normalised unless near zero).
    bool applyWorldMatrix(const Matrix4& matrix);

    // Where the vertices sit in the shared batch buffers, per batch slot (0 to 10); slot -1 is the
    // current slot.
    static constexpr int32_t kBatchSlots = 11;
    int32_t getBatchBufferIndex(int32_t slot = -1) const;
    void setBatchBufferIndex(int32_t value, int32_t slot = -1);
    int32_t getBatchVertexOffset(int32_t slot = -1) const;
    void setBatchVertexOffset(int32_t value, int32_t slot = -1);
    int32_t getBatchIndexOffset(int32_t slot = -1) const;
    void setBatchIndexOffset(int32_t value, int32_t slot = -1);
    // Slot -1 marks every slot.
    void setBatchDirty(bool dirty, int32_t slot = -1);
    bool isBatchDirty(int32_t slot = -1) const;

    virtual void bind(bool useSecondIndices) = 0;
    virtual bool unbind() = 0;
    virtual void bindInstance() = 0;
    virtual void unbindInstance() = 0;

    uint32_t id = 0;
    GPUBuffer* vertexBuffer = nullptr; // not owned
    uint32_t vertexStride = 0;
    GPUBuffer* indexBuffer = nullptr; // not owned
    uint32_t indexCount = 0;
    GPUBuffer* secondIndexBuffer = nullptr; // owned
    uint32_t secondIndexCount = 0;
    uint32_t vertexCount = 0;
    uint32_t firstVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t statVertexOffset = 0;
    uint32_t statIndexOffset = 0;
    uint32_t topology = PT_TRIANGLE_LIST;
    // The primitive shape of a part's geometry; 6 (the default) keeps it out of part batching.
    uint32_t partShapeIndex = 6;
    ShaderProgram* referenceProgram = nullptr; // not owned
    bool instancing = false;
    uint32_t instanceCount = 0;
    std::shared_ptr<GPUBuffer> instanceBuffer;
    std::vector<InstanceElement> instanceElements;
    float lineWidth = 1.0f;
    std::string name;
    int32_t currentBatchSlot = -1;

private:
    // The slot an operation means, or -1 when it means the current slot and none is set.
    int32_t resolveSlot(int32_t slot) const;

    uint32_t mCpuStride = 0;
    uint32_t mCpuIndexSize = 0;
    std::vector<uint8_t> mCpuVertices, mSourceVertices, mCpuIndices, mSourceIndices;
    int32_t mBatchBufferIndex[kBatchSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mBatchVertexOffset[kBatchSlots] = {};
    int32_t mBatchIndexOffset[kBatchSlots] = {};
    bool mBatchDirty[kBatchSlots] = {};
    Matrix4 mLastWorld = Matrix4::IDENTITY;
    float mLastVertexParam = 0.0f;
};

// One GPU elapsed-time query.
class GPUTimeObject
{
public:
    virtual ~GPUTimeObject() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
    virtual bool isResultAvailable() = 0;
    // Elapsed GPU time in nanoseconds.
    virtual uint64_t getResult() = 0;
};

} // namespace ZELK
