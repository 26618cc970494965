#include "Render/RenderInput.h"

#include <cmath>
#include <cstring>

#include "Render/GPUBuffer.h"
#include "Render/LightBakeManager.h"

namespace ZELK {

namespace {

constexpr uint32_t kNormalOffset = 12;
constexpr uint32_t kLightMapOffset = 32;
constexpr uint32_t kParamOffset = 40;

float* floatsAt(std::vector<uint8_t>& bytes, size_t offset)
{
    return reinterpret_cast<float*>(bytes.data() + offset);
}

// One batch-slot array read or written at a resolved slot (-1: none).
int32_t readSlot(const int32_t* values, int32_t slot, int32_t none)
{
    return slot < 0 ? none : values[slot];
}

void writeSlot(int32_t* values, int32_t slot, int32_t value)
{
    if (slot >= 0)
        values[slot] = value;
}

void copyFloats(float* to, const float* from, size_t n)
{
    std::memcpy(to, from, n * sizeof(float));
}

} // namespace

RenderInput::~RenderInput()
{
    delete secondIndexBuffer;
}

void RenderInput::setVertexBuffer(GPUBuffer* vb, uint32_t stride, GPUBuffer* ib, uint32_t count)
{
    vertexBuffer = vb;
    vertexStride = stride;
    if (ib) {
        indexBuffer = ib;
        indexCount = count;
    }
}

void RenderInput::setVertexAndIndexBuffer(GPUBuffer* vb, uint32_t stride, GPUBuffer* ib, uint32_t indexSize,
                                          float width)
{
    lineWidth = width;
    setBuffers(vb, stride, ib, indexSize);
}

void RenderInput::setBuffers(GPUBuffer* vb, uint32_t stride, GPUBuffer* ib, uint32_t)
{
    // Every index here is 16 bits wide; the size argument only mirrors the callers' records.
    vertexBuffer = vb;
    vertexStride = stride;
    if (ib)
        indexBuffer = ib;
}

void RenderInput::setSecondIndexBuffer(GPUBuffer* ib, uint32_t count)
{
    if (secondIndexBuffer != ib)
        delete secondIndexBuffer;
    secondIndexBuffer = ib;
    secondIndexCount = count;
}

void RenderInput::unbindBuffers()
{
    vertexBuffer = nullptr;
    vertexStride = 0;
    vertexCount = 0;
    indexBuffer = nullptr;
    indexCount = 0;
    // The second index buffer is the input's own: dropping it without deleting it would leak it.
    setSecondIndexBuffer(nullptr, 0);
}

void RenderInput::setCpuData(const void* vertices, uint32_t stride, uint32_t count, const void* indices,
                             uint32_t indexSize, uint32_t indexTotal)
{
    const auto* v = static_cast<const uint8_t*>(vertices);
    mCpuVertices.assign(v, v + size_t(stride) * count);
    mSourceVertices = mCpuVertices;
    mCpuStride = stride;
    vertexCount = count;
    if (indices) {
        const auto* i = static_cast<const uint8_t*>(indices);
        mCpuIndices.assign(i, i + size_t(indexSize) * indexTotal);
        mSourceIndices = mCpuIndices;
        mCpuIndexSize = indexSize;
        indexCount = indexTotal;
    }
}

void RenderInput::freeCpuData()
{
    mCpuVertices.clear();
    mSourceVertices.clear();
    mCpuIndices.clear();
    mSourceIndices.clear();
    mCpuStride = 0;
    mCpuIndexSize = 0;
    vertexCount = 0;
    indexCount = 0;
}

bool RenderInput::applyLightMapRect(const void* sceneObject)
{
    LightBakeManager* bakes = LightBakeManager::Instance();
    const LightBake* bake = bakes ? bakes->getLightBake(sceneObject) : nullptr;
    if (!bake || !bake->valid || mCpuStride < kParamOffset + 4)
        return false;
    for (size_t at = 0; at + mCpuStride <= mCpuVertices.size(); at += mCpuStride) {
        const float* source = floatsAt(mSourceVertices, at + kLightMapOffset);
        float* uv = floatsAt(mCpuVertices, at + kLightMapOffset);
        uv[0] = source[0] * bake->scale[0] + bake->offset[0];
        uv[1] = source[1] * bake->scale[1] + bake->offset[1];
        std::memset(mCpuVertices.data() + at + kParamOffset, 0, 4);
    }
    return true;
}

bool RenderInput::setVertexParam(float value)
{
    if (value == mLastVertexParam)
        return false;
    mLastVertexParam = value;
    if (mCpuStride >= kParamOffset + 4)
        for (size_t at = 0; at + mCpuStride <= mCpuVertices.size(); at += mCpuStride)
            copyFloats(floatsAt(mCpuVertices, at + kParamOffset), &value, 1);
    return true;
}

bool RenderInput::applyWorldMatrix(const Matrix4& m)
{
    if (std::memcmp(&m, &mLastWorld, sizeof(Matrix4)) == 0)
        return false;
    mLastWorld = m;
    if (mCpuStride < kNormalOffset + 12)
        return true;
    for (size_t at = 0; at + mCpuStride <= mCpuVertices.size(); at += mCpuStride) {
        const float* p = floatsAt(mSourceVertices, at);
        const float* n = floatsAt(mSourceVertices, at + kNormalOffset);
        float out[6];
        for (int c = 0; c < 3; ++c) {
            out[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
            out[3 + c] = n[0] * m[0][c] + n[1] * m[1][c] + n[2] * m[2][c];
        }
        const float length = std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5]);
        if (length > 1e-8f)
            for (int c = 3; c < 6; ++c)
                out[c] /= length;
        copyFloats(floatsAt(mCpuVertices, at), out, 3);
        copyFloats(floatsAt(mCpuVertices, at + kNormalOffset), out + 3, 3);
    }
    return true;
}

int32_t RenderInput::resolveSlot(int32_t slot) const
{
    if (slot == -1)
        slot = currentBatchSlot;
    return slot >= 0 && slot < kBatchSlots ? slot : -1;
}

int32_t RenderInput::getBatchBufferIndex(int32_t slot) const
{
    return readSlot(mBatchBufferIndex, resolveSlot(slot), -1);
}

void RenderInput::setBatchBufferIndex(int32_t value, int32_t slot)
{
    writeSlot(mBatchBufferIndex, resolveSlot(slot), value);
}

int32_t RenderInput::getBatchVertexOffset(int32_t slot) const
{
    return readSlot(mBatchVertexOffset, resolveSlot(slot), 0);
}

void RenderInput::setBatchVertexOffset(int32_t value, int32_t slot)
{
    writeSlot(mBatchVertexOffset, resolveSlot(slot), value);
}

int32_t RenderInput::getBatchIndexOffset(int32_t slot) const
{
    return readSlot(mBatchIndexOffset, resolveSlot(slot), 0);
}

void RenderInput::setBatchIndexOffset(int32_t value, int32_t slot)
{
    writeSlot(mBatchIndexOffset, resolveSlot(slot), value);
}

void RenderInput::setBatchDirty(bool dirty, int32_t slot)
{
    if (slot == -1) {
        std::fill(std::begin(mBatchDirty), std::end(mBatchDirty), dirty);
        return;
    }
    if (slot >= 0 && slot < kBatchSlots)
        mBatchDirty[slot] = dirty;
}

bool RenderInput::isBatchDirty(int32_t slot) const
{
    slot = resolveSlot(slot);
    return slot >= 0 && mBatchDirty[slot];
}

} // namespace ZELK
