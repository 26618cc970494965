#include "Effect/EffectRenderable.h"

#include <cstring>
#include <deque>

#include "Effect/EffectMaterial.h"
#include "Log/Log.h"
#include "Render/GPUBuffer.h"
#include "Render/Renderer.h"
#include "Util/Buffer.h"

namespace ZELK {

namespace {

// Indices are 16 bits wide, so a pool never holds more vertices than they can name.
constexpr uint32_t kMaxVertices = 65536;
constexpr uint32_t kBufferUsage = 6;

std::deque<EffectRenderable::EffectVertexInfo*>*& vertexInfoQueue()
{
    static std::deque<EffectRenderable::EffectVertexInfo*>* queue = nullptr;
    return queue;
}

template <typename T> GPUBuffer* createBuffer(bool index, T* pool, uint32_t n)
{
    Renderer* renderer = Renderer::getSingletonPtr();
    if (!renderer || n == 0)
        return nullptr;
    Buffer data(uint32_t(n * sizeof(T)), pool, false);
    return index ? renderer->createIndexBuffer(kBufferUsage, data)
                 : renderer->createVertexBuffer(kBufferUsage, data);
}

} // namespace

EffectRenderable::~EffectRenderable()
{
    for (auto& entry : mSortedQuads)
        delete entry.second;
    delete mVertexBuffer;
    delete mIndexBuffer;
}

void EffectRenderable::createVertexPool(uint32_t n)
{
    if (n > kMaxVertices)
        n = kMaxVertices;
    delete mVertexBuffer;
    mVertexPool.reset(new EffectVertexFmt[n]());
    m_VertexPoolSize = n;
    m_VertexNum = 0;
    mVertexBuffer = createBuffer(false, mVertexPool.get(), n);
}

void EffectRenderable::createIndexPool(uint32_t n)
{
    delete mIndexBuffer;
    mIndexPool.reset(new uint16_t[n]());
    m_IndexPoolSize = n;
    m_IndexNum = 0;
    mIndexBuffer = createBuffer(true, mIndexPool.get(), n);
}

void EffectRenderable::bindMaterial(Texture* texture, int32_t renderGroup, int32_t blendKind,
                                    EffectMaterial* material)
{
    mTexture = texture;
    mRenderGroup = uint32_t(renderGroup);
    mBlendKind = uint32_t(blendKind);
    mMaterial = material;
}

void EffectRenderable::resetCounters()
{
    m_VertexNum = m_IndexNum = mPendingVertexNum = mPendingIndexNum = 0;
    mSortDistance = 1000.0f;
}

bool EffectRenderable::getLockPtr(uint32_t vertexNum, uint32_t indexNum, uint32_t& baseVertex,
                                  EffectVertexFmt*& vertices, uint16_t*& indices)
{
    const char* lacking = nullptr;
    if (uint64_t(m_VertexNum) + vertexNum > m_VertexPoolSize)
        lacking = "vertices";
    else if (uint64_t(m_IndexNum) + indexNum > m_IndexPoolSize)
        lacking = "indices";
    if (lacking) {
        ZELK_LOG_ERROR(
            "No enough space for %s. vertexNum:%u, m_VertexNum:%u, m_VertexPoolSize:%u, indexNum:%u, "
            "m_IndexNum:%u, m_IndexPoolSize:%u",
            lacking, vertexNum, m_VertexNum, m_VertexPoolSize, indexNum, m_IndexNum, m_IndexPoolSize);
        return false;
    }
    baseVertex = m_VertexNum;
    vertices = mVertexPool.get() + m_VertexNum;
    indices = mIndexPool.get() + m_IndexNum;
    m_VertexNum += vertexNum;
    m_IndexNum += indexNum;
    return true;
}

void EffectRenderable::releaseLock(uint32_t vertexNum, uint32_t indexNum)
{
    m_VertexNum -= vertexNum < m_VertexNum ? vertexNum : m_VertexNum;
    m_IndexNum -= indexNum < m_IndexNum ? indexNum : m_IndexNum;
}

void EffectRenderable::setVertexInfo(float key, const std::vector<EffectVertexFmt>& vertices)
{
    if (vertices.size() != 4) {
        ZELK_LOG_ERROR("error: vertices num should be 4 !");
        return;
    }
    EffectVertexInfo* info = takeVertexInfo();
    info->vertices = vertices;
    mSortedQuads.emplace(key, info);
    mPendingVertexNum += 4;
    mPendingIndexNum += 6;
}

void EffectRenderable::flushSortedQuads()
{
    for (auto it = mSortedQuads.rbegin(); it != mSortedQuads.rend(); ++it) {
        mPendingVertexNum -= 4;
        mPendingIndexNum -= 6;
        const std::vector<EffectVertexFmt>& quad = it->second->vertices;
        uint32_t base = 0;
        EffectVertexFmt* v = nullptr;
        uint16_t* i = nullptr;
        if (quad.size() != 4 || !getLockPtr(4, 6, base, v, i))
            continue;
        std::memcpy(v, quad.data(), 4 * sizeof(EffectVertexFmt));
        const uint16_t b = uint16_t(base);
        const uint16_t order[6] = {
            b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
        std::memcpy(i, order, sizeof order);
    }
    for (auto& entry : mSortedQuads)
        giveBackVertexInfo(entry.second);
    mSortedQuads.clear();
}

void EffectRenderable::uploadBuffers()
{
    if (mVertexBuffer)
        mVertexBuffer->updateSubData(0, uint32_t(m_VertexNum * sizeof(EffectVertexFmt)), mVertexPool.get());
    if (mIndexBuffer)
        mIndexBuffer->updateSubData(0, uint32_t(m_IndexNum * sizeof(uint16_t)), mIndexPool.get());
}

EffectRenderable::EffectVertexInfo* EffectRenderable::takeVertexInfo()
{
    auto*& queue = vertexInfoQueue();
    if (!queue || queue->empty()) {
        auto* info = new EffectVertexInfo;
        info->vertices.reserve(4);
        return info;
    }
    EffectVertexInfo* info = queue->front();
    queue->pop_front();
    return info;
}

void EffectRenderable::giveBackVertexInfo(EffectVertexInfo* info)
{
    auto*& queue = vertexInfoQueue();
    if (!queue)
        queue = new std::deque<EffectVertexInfo*>;
    info->vertices.clear();
    queue->push_back(info);
}

void EffectRenderable::destroyVertexInfoQueue()
{
    auto*& queue = vertexInfoQueue();
    if (!queue)
        return;
    for (EffectVertexInfo* info : *queue)
        delete info;
    delete queue;
    queue = nullptr;
}

} // namespace ZELK
