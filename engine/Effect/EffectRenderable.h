#pragma once

// The unit in which effect geometry reaches the GPU. Layers reserve room with getLockPtr and write
// vertices and indices straight into the CPU pools; the renderers write the queued sorted quads,
// copy the pools into the GPU buffers and draw. Counts are kept in 32 bits and a lock that does not
// fit the pool is refused, so nothing is ever written past a pool.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Effect/EffectVertex.h"

namespace ZELK {

class EffectMaterial;
class GPUBuffer;
class Texture;

class EffectRenderable
{
public:
    // One quad queued for back-to-front writing; holds exactly four vertices.
    struct EffectVertexInfo
    {
        std::vector<EffectVertexFmt> vertices;
    };

    EffectRenderable() = default;
    ~EffectRenderable();
    EffectRenderable(const EffectRenderable&) = delete;
    EffectRenderable& operator=(const EffectRenderable&) = delete;

    // The GPU buffers are made through the renderer when one exists; the CPU pools always.
    void createVertexPool(uint32_t n);
    void createIndexPool(uint32_t n);
    void bindMaterial(Texture* texture, int32_t renderGroup, int32_t blendKind, EffectMaterial* material);
    // Counters back to an empty frame, as the pool hands the renderable out.
    void resetCounters();

    bool getLockPtr(uint32_t vertexNum, uint32_t indexNum, uint32_t& baseVertex, EffectVertexFmt*& vertices,
                    uint16_t*& indices);
    void releaseLock(uint32_t vertexNum, uint32_t indexNum);
    void setVertexInfo(float key, const std::vector<EffectVertexFmt>& vertices);
    void flushSortedQuads();
    void uploadBuffers();

    bool hasRoom(uint32_t vertexNum, uint32_t indexNum) const
    {
        return m_VertexNum + mPendingVertexNum + vertexNum <= m_VertexPoolSize &&
               m_IndexNum + mPendingIndexNum + indexNum <= m_IndexPoolSize;
    }
    void setColorFactor(float f) { mColorFactor = f; }
    float getColorFactor() const { return mColorFactor; }
    void setTintColor(const float* c)
    {
        for (int i = 0; i < 4; ++i)
            mTintColor[i] = c[i];
    }
    const float* getTintColor() const { return mTintColor; }
    const EffectVertexFmt* getVertices() const { return mVertexPool.get(); }
    const uint16_t* getIndices() const { return mIndexPool.get(); }
    GPUBuffer* getVertexBuffer() const { return mVertexBuffer; }
    GPUBuffer* getIndexBuffer() const { return mIndexBuffer; }
    Texture* getTexture() const { return mTexture; }
    EffectMaterial* getMaterial() const { return mMaterial; }

    // Hands out records of queued quads, oldest first; deleted at engine shutdown.
    static EffectVertexInfo* takeVertexInfo();
    static void giveBackVertexInfo(EffectVertexInfo* info);
    static void destroyVertexInfoQueue();

    uint32_t mRenderGroup = 0;
    uint32_t mBlendKind = 0;
    uint8_t mAttachFlag = 0;
    uint32_t m_VertexPoolSize = 0;
    uint32_t m_VertexNum = 0;
    uint32_t mPendingVertexNum = 0;
    uint32_t m_IndexPoolSize = 0;
    uint32_t m_IndexNum = 0;
    uint32_t mPendingIndexNum = 0;
    float mSortDistance = 1000.0f;
    float mColorFactor = 1.0f;
    float mTintColor[4] = {1, 1, 1, 1};

private:
    std::unique_ptr<EffectVertexFmt[]> mVertexPool;
    GPUBuffer* mVertexBuffer = nullptr;
    std::unique_ptr<uint16_t[]> mIndexPool;
    GPUBuffer* mIndexBuffer = nullptr;
    Texture* mTexture = nullptr;
    EffectMaterial* mMaterial = nullptr;
    std::multimap<float, EffectVertexInfo*> mSortedQuads;
};

} // namespace ZELK
