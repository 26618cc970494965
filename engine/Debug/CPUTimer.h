#pragma once

// CPU frame timer. Begin and end marks collected during a frame (main thread only) are folded at
// the frame boundary into a tree of named nodes. Enabling or disabling takes effect at the next
// boundary; while disabled the tree is emptied at every boundary.

#include <cstdint>
#include <ostream>

#include "Debug/TimerNode.h"

namespace ZELK {

class CPUTimer
{
public:
    // Callers test IsEnabledForFrame() first; name must stay valid until the frame boundary.
    static void Start(const char* name);
    static void Stop();
    // Script entry: tests the timer and interns the name itself.
    static void StartForLua(const char* name);

    static void StartNewFrame(int64_t frameStartTime);

    // Also points the physics profiler hook at this timer (on) or at nothing (off).
    static void SetEnable(bool on);
    static bool IsEnable();
    // The value in force for the running frame.
    static bool IsEnabledForFrame();
    static int64_t GetLastFrameTime();
    static void ClearMarks();

    static void PrintSummary(std::ostream& stream, uint64_t frameCount);
    static void PrintSeries(std::ostream& stream, uint64_t frameCount);

    static const TimerNode& GetRoot();
    // Steady-clock nanoseconds.
    static int64_t Now();
};

// Closes a CPU span when it goes out of scope.
class CPUTimerScope
{
public:
    explicit CPUTimerScope(const char* name) : active_(CPUTimer::IsEnabledForFrame())
    {
        if (active_)
            CPUTimer::Start(name);
    }
    ~CPUTimerScope()
    {
        if (active_)
            CPUTimer::Stop();
    }
    CPUTimerScope(const CPUTimerScope&) = delete;
    CPUTimerScope& operator=(const CPUTimerScope&) = delete;

private:
    bool active_;
};

} // namespace ZELK
