#include "Util/Timer.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

TEST(TimerTest, ReadingsNeverGoBackAndAgreeAcrossUnits)
{
    Timer timer;
    EXPECT_EQ(Timer::instance(), &timer);
    uint64_t last = timer.getMilliseconds();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t ms = timer.getMilliseconds();
        EXPECT_GE(ms, last);
        last = ms;
        const uint64_t us = timer.getMicroseconds();
        EXPECT_LE(us / 1000, timer.getMilliseconds());
    }
    volatile double sink = 0;
    for (int i = 0; i < 2000000; ++i)
        sink = sink + i;
    EXPECT_GT(timer.getClockMicroseconds(), 0);
}

} // namespace
} // namespace ZELK
