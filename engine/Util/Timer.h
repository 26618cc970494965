#pragma once

// The engine timer: elapsed time since its creation on the steady clock.

#include <chrono>
#include <cstdint>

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

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace ZELK
