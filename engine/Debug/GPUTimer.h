#pragma once

// GPU frame timer. Nested begin and end marks placed during a frame (main thread only) each start
// a renderer time query that runs until the next mark, so the time between two marks is the sum of
// the queries between them. At the frame boundary the frame's queries are folded into a tree of
// named nodes, the same kind of tree the CPU timer keeps. Enabling, disabling and the depth limit
// take effect at the next boundary; while disabled the tree is emptied at every boundary.
//
// The boundary reads the frame just closed at once: it waits until the GPU has answered the
// frame's queries. The query objects are kept in a pool and reused every frame.

#include <cstdint>
#include <ostream>

#include "Debug/TimerNode.h"

namespace ZELK {

class GPUTimer
{
public:
    static constexpr int32_t kDefaultMaxDepth = 100;

    // Callers test IsEnabledForFrame() first; name must stay valid until the next boundary.
    static void begin(const char* name);
    static void end();

    static void StartNewFrame();

    static void SetEnable(bool on);
    static bool IsEnable();
    // The value in force for the running frame.
    static bool IsEnabledForFrame();
    // Spans nested deeper than n are not recorded; negative values count as 0.
    static void SetMaxDepth(int32_t n);
    static int64_t GetLastFrameTime();
    // Drops the marks and destroys every query object.
    static void ClearMarks();

    static void PrintSummary(std::ostream& stream, uint64_t frameCount);
    static void PrintSeries(std::ostream& stream, uint64_t frameCount);
    static void PrintRatio(std::ostream& stream, uint64_t frameCount);

    static const TimerNode& GetRoot();
};

// Closes a GPU span when it goes out of scope.
class GPUTimerScope
{
public:
    explicit GPUTimerScope(const char* name) : active_(GPUTimer::IsEnabledForFrame())
    {
        if (active_)
            GPUTimer::begin(name);
    }
    ~GPUTimerScope()
    {
        if (active_)
            GPUTimer::end();
    }
    GPUTimerScope(const GPUTimerScope&) = delete;
    GPUTimerScope& operator=(const GPUTimerScope&) = delete;

private:
    bool active_;
};

} // namespace ZELK
