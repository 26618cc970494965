#include "Debug/PerformanceStatistics.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"

namespace ZELK {

void PerformanceStatistics::StartNewFrame()
{
    CPUTimer::StartNewFrame(CPUTimer::Now());
    GPUTimer::StartNewFrame();
}

} // namespace ZELK
