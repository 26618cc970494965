#include "Math/SinTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace ZELK {
namespace {

TEST(SinTable, EachThreadBuildsItsOwnTable)
{
    SinTable::build();
    ASSERT_NE(SinTable::get(), nullptr);
    EXPECT_FLOAT_EQ(SinTable::get()[SinTable::kSize / 4], 1.0f);
    EXPECT_NEAR(SinTable::get()[SinTable::kSize / 2], 0.0f, 1e-6f);
    const float* mine = SinTable::get();
    std::thread([mine] {
        EXPECT_EQ(SinTable::get(), nullptr);
        SinTable::build();
        EXPECT_NE(SinTable::get(), mine);
    }).join();
    SinTable::release();
    EXPECT_EQ(SinTable::get(), nullptr);
    SinTable::release(); // a second release frees nothing
}

// Something whose thread-local clean-up runs after the table's own, as an engine root destroyed
// at exit does: its release must find the table already gone, not free it again.
struct ReleasesLate
{
    ~ReleasesLate() { SinTable::release(); }
};

TEST(SinTable, AReleaseAfterTheThreadsCleanUpFreesNothing)
{
    std::thread([] {
        thread_local ReleasesLate late; // made first, so destroyed last
        (void)&late;
        SinTable::build();
    }).join();
}

} // namespace
} // namespace ZELK
