#include "Render/GizmoTransformRenderable.h"

#include <new>

#include "Render/GPUBuffer.h"
#include "Render/Renderer.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {
constexpr uint32_t kStaticUsage = 4;
constexpr uint32_t kDynamicUsage = 6;
} // namespace

GizmoTransformRenderable* GizmoTransformRenderable::create(int32_t kind)
{
    try {
        return new GizmoTransformRenderable(kind);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

GizmoTransformRenderable::GizmoTransformRenderable(int32_t kind) : GizmoTransformRenderable(kind, true) {}

GizmoTransformRenderable::GizmoTransformRenderable(int32_t kind, bool indexed)
    : kind(kind), lineWidth(kind == 1 ? 3.0f : 1.0f),
      mIndexed(indexed), mPartColors{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}
{
    mVisible.set();
}

GizmoTransformRenderable::~GizmoTransformRenderable()
{
    delete mVertexBuffer;
    delete mIndexBuffer;
    vertexCount = 0;
    capacity = 0;
}

void GizmoTransformRenderable::clearPartMatrices()
{
    if (!mPartMatrices.empty())
        mPartMatrices.clear();
}

void GizmoTransformRenderable::setPartColor(size_t index, const Vector3& colour)
{
    if (index < mPartColors.size())
        mPartColors[index] = colour;
    else
        mPartColors.push_back(colour);
}

void GizmoTransformRenderable::setPartVisible(size_t index, bool visible)
{
    if (index < mVisible.size())
        mVisible[index] = visible;
}

void GizmoTransformRenderable::setIndices(const std::vector<uint16_t>& indices)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || !mIndexed)
        return;
    delete mIndexBuffer;
    Buffer data(uint32_t(indices.size() * sizeof(uint16_t)), const_cast<uint16_t*>(indices.data()), false);
    mIndexBuffer = renderer->createIndexBuffer(kStaticUsage, data);
    mIndexCount = uint32_t(indices.size());
}

void GizmoTransformRenderable::beginPolygon()
{
    mStaging.assign(size_t(capacity) * kVertexBytes, 0);
    delete mVertexBuffer;
    mVertexBuffer = nullptr;
    delete mIndexBuffer;
    mIndexBuffer = nullptr;
    mIndexCount = 0;
    vertexCount = 0;
}

bool GizmoTransformRenderable::lockVertices(uint16_t count, uint8_t*& out)
{
    if (uint32_t(capacity) < uint32_t(vertexCount) + count || mStaging.empty())
        return false;
    out = mStaging.data() + size_t(vertexCount) * kVertexBytes;
    vertexCount = uint16_t(vertexCount + count);
    return true;
}

void GizmoTransformRenderable::endPolygon()
{
    if (Renderer* renderer = Renderer::getSingletonPtr()) {
        Buffer data(uint32_t(vertexCount) * kVertexBytes, mStaging.data(), false);
        mVertexBuffer = renderer->createVertexBuffer(kDynamicUsage, data);
    }
    std::vector<uint8_t>().swap(mStaging);
}

bool GizmoTransformRenderable::kindAllowsPart(int32_t part) const
{
    if (kind == 3 || kind == 4)
        return part == activePart;
    if (kind == 1 && flag)
        return part == activePart;
    return true;
}

bool GizmoTransformRenderable::isPartDrawn(int32_t part) const
{
    if (vertexCount == 0 || part < 1 || size_t(part) > mPartMatrices.size())
        return false;
    if (mIndexed && !isPartVisible(size_t(part - 1)))
        return false;
    return (singlePart == 0 || singlePart == part) && kindAllowsPart(part);
}

TessDraw GizmoTransformRenderable::describeDraw() const
{
    TessDraw draw;
    draw.vertexBuffer = mVertexBuffer;
    draw.stride = kVertexBytes;
    draw.indexBuffer = mIndexed ? mIndexBuffer : nullptr;
    draw.indexCount = mIndexed ? mIndexCount : 0;
    draw.vertexCount = vertexCount;
    draw.topology = uint32_t(topology);
    return draw;
}

} // namespace ZELK
