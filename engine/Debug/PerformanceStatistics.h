#pragma once

// Frame timing for the game client and scripts: a ring of the last 5000 frame times, janks over
// the last minute, time histograms by frame rate and by logic and network ping, named section and
// area timings, and an A/B profiling run that switches one render experiment on and off frame by
// frame. Reports go to files in the engine's log folder and to the engine log. It drives the CPU
// and GPU frame timers once per frame. Process-wide state, main thread only.

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZELK {

class PerformanceStatistics
{
public:
    static constexpr uint32_t kFrameRecords = 5000;
    static constexpr int32_t kExperiments = 8;

    struct FrameRecord
    {
        uint64_t start = 0;    // steady-clock ns
        uint64_t duration = 0; // ns
        int32_t cpuTimerCount = 0;
        int32_t gpuTimerCount = 0;
    };
    struct FpsStatistics
    {
        float average = 0, minimum = 0, maximum = 0;
    };
    using Histogram = std::map<std::string, uint32_t>;

    // Once per frame from the game's main tick; the first call after start-up or Reset only takes
    // its time stamp.
    static void StartNewFrame();
    static void StartNewFrameAt(uint64_t nowNs);
    static void Reset();

    // Named wall-clock marks (ms), kept while recording is on.
    static void RecordCurrentTime(const std::string& name);
    static void StartRecordCurrentAreaTime(const std::string& name);
    static void StopRecordCurrentAreaTime(const std::string& name);
    static void PrintRecordTimeString(bool force);
    static void SetEnableRecordTime(bool on) { recordEnabled_ = on; }
    static void SetNeedPrintRecordTime(bool on) { needPrint_ = on; }
    // Section and area reports; both log their text and empty their list.
    static std::string PrintSectionRecordTime();
    static std::string PrintAreaRecordTime();

    static void UpdateLogicPing(uint32_t pingMs) { UpdateLogicPingAt(pingMs, steadyNow()); }
    static void UpdateNetPing(uint32_t pingMs) { UpdateNetPingAt(pingMs, steadyNow()); }
    static void UpdateLogicPingAt(uint32_t pingMs, uint64_t nowNs);
    static void UpdateNetPingAt(uint32_t pingMs, uint64_t nowNs);

    static FpsStatistics GetFpsStatistics(uint32_t frameCount);
    // Numbers of timer records of the newest frame, written by the frame timers.
    static void SetCPUTimerCount(int32_t n) { newest().cpuTimerCount = n; }
    static void SetGPUTimerCount(int32_t n) { newest().gpuTimerCount = n; }
    static const FrameRecord& GetNewestRecord() { return newest(); }
    static uint32_t GetValidRecordCount() { return validRecords_; }

    // Reports into "PerformanceStatistics.log", "RecordSeries.log" and "ProfilingReport.log".
    static void PrintResults(uint32_t frameCount);
    static void PrintRecordSeries(uint32_t frameCount);
    static void ProfilePerformance(uint32_t frameCount);
    static bool IsProfiling() { return profileStepsLeft_ > 0; }

    static void SetCPUTimerEnabled(bool on);
    static void SetGPUTimerEnabled(bool on);
    static void SetGPUTimerNestingDepthLimit(int32_t depth);
    static uint32_t GetJankCount() { return uint32_t(jankTimes_.size()); }
    static int64_t GetCPULastFrameRecordTotalTime();
    static int64_t GetGPULastFrameRecordTotalTime();
    // The histograms in whole seconds.
    static Histogram GetFpsInfo() { return inSeconds(fpsHistogram_); }
    static Histogram GetNetPingInfo() { return inSeconds(netPingHistogram_); }
    static Histogram GetLogicPingInfo() { return inSeconds(logicPingHistogram_); }
    // Names of the render experiments in table order.
    static const char* ExperimentName(int32_t index);

private:
    struct Area
    {
        std::vector<uint64_t> starts, stops;
    };

    static uint64_t steadyNow();
    static uint64_t wallNowMs();
    static FrameRecord& newest() { return records_[(nextRecord_ + kFrameRecords - 1) % kFrameRecords]; }
    // The record `back` frames before the newest (0 = the newest).
    static const FrameRecord& recordBefore(uint32_t back)
    {
        return records_[(nextRecord_ + 2 * kFrameRecords - 1 - back) % kFrameRecords];
    }
    static void updateFpsHistogram(uint64_t durationNs);
    static void updatePing(Histogram& histogram, uint64_t& lastTime, const char* prefix, uint32_t pingMs,
                           uint64_t nowNs);
    static void profileStep();
    static void setExperiment(int32_t index, bool on);
    static std::string reportPath(const char* fileName);
    static Histogram inSeconds(const Histogram& histogram);

    static inline std::vector<FrameRecord> records_ = std::vector<FrameRecord>(kFrameRecords);
    static inline uint32_t nextRecord_ = 0;
    static inline uint32_t validRecords_ = 0;
    static inline uint64_t lastFrameTime_ = 0;
    static inline bool firstFrame_ = true;
    static inline std::vector<uint64_t> jankTimes_;
    static inline Histogram fpsHistogram_, logicPingHistogram_, netPingHistogram_;
    static inline uint64_t lastLogicPingTime_ = 0, lastNetPingTime_ = 0;
    static inline std::vector<std::pair<std::string, uint64_t>> sections_;
    static inline std::unordered_map<std::string, Area> areas_;
    static inline bool recordEnabled_ = false, needPrint_ = false;
    static inline int32_t profileStepsLeft_ = 0, framesPerStep_ = 0, stepFrame_ = 0;
    static inline bool profileToggle_ = false;
    static inline std::ofstream profilingReport_;
};

} // namespace ZELK
