#include "Util/Timer.h"

namespace ZELK {

namespace {
Timer* g_timer = nullptr;
}

Timer::Timer() : startClock_(std::clock()), start_(std::chrono::steady_clock::now())
{
    g_timer = this;
}

Timer::~Timer()
{
    if (g_timer == this)
        g_timer = nullptr;
}

Timer* Timer::instance()
{
    return g_timer;
}

uint64_t Timer::getMilliseconds() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

uint64_t Timer::getMicroseconds() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_)
        .count();
}

int64_t Timer::getClockMicroseconds() const
{
    // clock() counts CLOCKS_PER_SEC ticks a second; the engine's unit is the microsecond.
    const float ticks = float(std::clock() - startClock_);
    return int64_t(ticks * (1000000.0f / float(CLOCKS_PER_SEC)));
}

} // namespace ZELK
