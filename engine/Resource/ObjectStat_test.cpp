#include "Resource/ObjectStat.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

class ProfilerTest : public ::testing::Test
{
protected:
    ProfilerTest() : profiler(MemoryProfiler::create()) {}
    ~ProfilerTest() override { MemoryProfiler::destroy(); }
    MemoryProfiler* profiler;
};

TEST_F(ProfilerTest, RecordsFloorAtZero)
{
    EXPECT_EQ(profiler->getCount(9), 0);
    EXPECT_EQ(profiler->getMemorySize(9), 0u);
    profiler->removeObject(9, 1);
    profiler->updateSize(9, 1, false);
    EXPECT_EQ(profiler->getMemorySize(9), 0u); // no record was created

    profiler->addObject(4);
    profiler->addObject(4);
    profiler->updateSize(4, 150, false);
    for (int i = 0; i < 3; ++i)
        profiler->removeObject(4, 100);
    EXPECT_EQ(profiler->getCount(4), 0);
    EXPECT_EQ(profiler->getMemorySize(4), 0u);

    profiler->addObject(5);
    profiler->updateSize(5, 4, false);
    profiler->updateSize(5, 10, true);
    EXPECT_EQ(profiler->getMemorySize(5), 0u);
}

// A counted object whose extra size can change, moved between types as a subclass would.
class Counted : public ObjectStat
{
public:
    explicit Counted(int32_t type) { setStatType(type); }
    ~Counted() override = default;
    uint64_t getTotalSize() const override { return 16 + extra; }
    uint64_t getExtraSize() const override { return extra; }
    void grow(uint64_t bytes)
    {
        extra += bytes;
        refreshSize();
    }
    void moveTo(int32_t type) { setStatType(type); }

    uint64_t extra = 0;
};

TEST_F(ProfilerTest, CountedObjectsReportTheirSizes)
{
    {
        Counted a(OST_PART);
        Counted b(OST_PART);
        a.grow(100);
        EXPECT_EQ(profiler->getCount(OST_PART), 2);
        EXPECT_EQ(profiler->getMemorySize(OST_PART), 16u + 116u);

        a.moveTo(OST_MESH_PART);
        EXPECT_EQ(profiler->getCount(OST_PART), 1);
        EXPECT_EQ(profiler->getMemorySize(OST_PART), 16u);
        EXPECT_EQ(profiler->getCount(OST_MESH_PART), 1);
        EXPECT_EQ(profiler->getMemorySize(OST_MESH_PART), 116u);

        a.extra = 0;
        a.grow(0);
        EXPECT_EQ(profiler->getMemorySize(OST_MESH_PART), 16u);
    }
    EXPECT_EQ(profiler->getCount(OST_PART), 0);
    EXPECT_EQ(profiler->getCount(OST_MESH_PART), 0);
    EXPECT_EQ(profiler->getMemorySize(OST_MESH_PART), 0u);
}

} // namespace
} // namespace ZELK
