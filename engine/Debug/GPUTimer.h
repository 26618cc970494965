#pragma once

// GPU frame timer. Nested begin and end marks placed during a frame (main thread only) each start
// a renderer time query that runs until the next mark, so the time between two marks is the sum of
// the queries between them. At the frame boundary the frame's queries are folded into a tree of
// named nodes, the same kind of tree the CPU timer keeps. Enabling, disabling and the depth limit
// take effect at the next boundary; while disabled the tree is emptied at every boundary.
//
// The GPU runs behind the CPU, so a frame's queries may not have their results at its boundary.
// Such a frame stays in flight and is folded at a later boundary, once its results are in; only
// when kMaxFramesInFlight frames are waiting does the boundary wait for the oldest one.

#include <cstdint>
#include <ostream>

#include "Debug/TimerNode.h"

namespace ZELK {

class GPUTimer
{
public:
    static constexpr int32_t kDefaultMaxDepth = 100;
    static constexpr size_t kMaxFramesInFlight = 3;

    // Callers test IsEnabledForFrame() first; name must stay valid until the frame is folded.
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
    // Drops the marks and the frames in flight and destroys every query object.
    static void ClearMarks();

    static void PrintSummary(std::ostream& stream, uint64_t frameCount);
    static void PrintSeries(std::ostream& stream, uint64_t frameCount);
    static void PrintRatio(std::ostream& stream, uint64_t frameCount);

    static const TimerNode& GetRoot();
    // Frames whose queries have not been folded yet.
    static size_t GetFramesInFlight();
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
