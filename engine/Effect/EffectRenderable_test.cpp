#include <gtest/gtest.h>

#include <vector>

#include "Effect/EffectRenderable.h"

using namespace ZELK;

namespace {

std::vector<EffectVertexFmt> quadAt(float x)
{
    return std::vector<EffectVertexFmt>(4, EffectVertexFmt{x, 0, 0, 0, 0, 0});
}

struct Pools
{
    Pools(uint32_t vertices, uint32_t indices)
    {
        r.createVertexPool(vertices);
        r.createIndexPool(indices);
    }
    ~Pools() { EffectRenderable::destroyVertexInfoQueue(); }
    EffectRenderable r;
    uint32_t base = 0;
    EffectVertexFmt* v = nullptr;
    uint16_t* i = nullptr;
};

} // namespace

TEST(EffectRenderable, LocksFitTheRemainingRoomOrChangeNothing)
{
    Pools p(8, 12);
    ASSERT_TRUE(p.r.getLockPtr(4, 6, p.base, p.v, p.i));
    EXPECT_EQ(p.base, 0u);
    // One vertex more than the room, then enough vertices but too few indices.
    EXPECT_FALSE(p.r.getLockPtr(5, 6, p.base, p.v, p.i));
    EXPECT_FALSE(p.r.getLockPtr(4, 7, p.base, p.v, p.i));
    EXPECT_EQ(p.r.m_VertexNum, 4u);
    EXPECT_EQ(p.r.m_IndexNum, 6u);
    ASSERT_TRUE(p.r.getLockPtr(4, 6, p.base, p.v, p.i));
    EXPECT_EQ(p.base, 4u);
    EXPECT_EQ(p.v, p.r.getVertices() + 4);
    p.r.releaseLock(4, 6);
    EXPECT_EQ(p.r.m_VertexNum, 4u);
    EXPECT_EQ(p.r.m_IndexNum, 6u);
    // Counts beyond 16 bits are refused, not wrapped.
    EXPECT_FALSE(p.r.getLockPtr(0x10004, 6, p.base, p.v, p.i));
}

TEST(EffectRenderable, SortedQuadsAreWrittenFarToNearAndTheirRecordsReused)
{
    Pools p(16, 24);
    p.r.setVertexInfo(20, quadAt(1)); // A
    p.r.setVertexInfo(5, quadAt(2));  // B
    p.r.setVertexInfo(20, quadAt(3)); // C
    p.r.setVertexInfo(1, std::vector<EffectVertexFmt>(3));
    EXPECT_EQ(p.r.mPendingVertexNum, 12u);
    EXPECT_EQ(p.r.mPendingIndexNum, 18u);
    EXPECT_FALSE(p.r.hasRoom(8, 0));

    p.r.flushSortedQuads();
    EXPECT_EQ(p.r.mPendingVertexNum, 0u);
    ASSERT_EQ(p.r.m_VertexNum, 12u);
    const EffectVertexFmt* v = p.r.getVertices();
    EXPECT_FLOAT_EQ(v[0].x, 3);
    EXPECT_FLOAT_EQ(v[4].x, 1);
    EXPECT_FLOAT_EQ(v[8].x, 2);
    const std::vector<uint16_t> second(p.r.getIndices() + 6, p.r.getIndices() + 12);
    EXPECT_EQ(second, (std::vector<uint16_t>{4, 5, 6, 6, 5, 7}));
    EffectRenderable::EffectVertexInfo* next = EffectRenderable::takeVertexInfo();
    EXPECT_TRUE(next->vertices.empty());
    EXPECT_GE(next->vertices.capacity(), 4u);
    delete next;
}

TEST(EffectRenderable, AFullRenderableDropsSortedQuadsItCannotHold)
{
    Pools p(4, 6);
    p.r.setVertexInfo(1, quadAt(1));
    p.r.setVertexInfo(2, quadAt(2));
    p.r.flushSortedQuads();
    EXPECT_EQ(p.r.m_VertexNum, 4u);
    EXPECT_FLOAT_EQ(p.r.getVertices()[0].x, 2);
    EXPECT_EQ(p.r.mPendingIndexNum, 0u);
}
