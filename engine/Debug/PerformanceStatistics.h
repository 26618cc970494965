#pragma once

// Per-frame performance records. This holds what the frame timers report at each boundary.

#include <cstddef>

namespace ZELK {

class PerformanceStatistics
{
public:
    // Numbers of timer marks of the frame just closed.
    static void setCpuMarkCount(size_t count) { cpuMarkCount_ = count; }
    static void setGpuMarkCount(size_t count) { gpuMarkCount_ = count; }
    static size_t getCpuMarkCount() { return cpuMarkCount_; }
    static size_t getGpuMarkCount() { return gpuMarkCount_; }

    // The frame boundary of both frame timers: the CPU timer first, with the time taken here.
    static void StartNewFrame();

private:
    static inline size_t cpuMarkCount_ = 0;
    static inline size_t gpuMarkCount_ = 0;
};

} // namespace ZELK
