#include "Debug/PerformanceStatistics.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"

#include <chrono>

namespace ZELK {

void PerformanceStatistics::StartNewFrame()
{
    CPUTimer::StartNewFrame(CPUTimer::Now());
    GPUTimer::StartNewFrame();
}

void PerformanceStatistics::RecordCurrentTime(const char* name)
{
    if (!enabled_)
        return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    marks_.emplace_back(name, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace ZELK
