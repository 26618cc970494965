#pragma once

// The engine timer: elapsed time since its creation on the steady clock.

#include <chrono>
#include <cstdint>
#include <ctime>

namespace ZELK {

class Timer
{
public:
    Timer();
    ~Timer();

    // The process-wide timer, null before one exists.
    static Timer* instance();

    void reset() { start_ = std::chrono::steady_clock::now(); }
    uint64_t getMilliseconds() const;
    uint64_t getMicroseconds() const;
    // Processor-clock time since the timer was made, in microseconds, as the runtime's clock()
    // counts it; it passes through a 32-bit float, so large values lose their low bits.
    int64_t getClockMicroseconds() const;

private:
    std::clock_t startClock_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace ZELK
