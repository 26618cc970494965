#pragma once

// Per-frame performance records. This holds what the frame timers report at each boundary.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

    // Start-up marks: while switched on, each call keeps (name, milliseconds on the steady clock).
    static void setEnabled(bool on) { enabled_ = on; }
    static void RecordCurrentTime(const char* name);
    static const std::vector<std::pair<std::string, int64_t>>& getTimeMarks() { return marks_; }

private:
    static inline bool enabled_ = false;
    static inline std::vector<std::pair<std::string, int64_t>> marks_;
    static inline size_t cpuMarkCount_ = 0;
    static inline size_t gpuMarkCount_ = 0;
};

} // namespace ZELK
