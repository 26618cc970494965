#include "Debug/PerformanceStatistics.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "UI/RenderExperimentSwitch.h"

namespace ZELK {

namespace {

struct Experiment
{
    const char* name;
    bool RenderExperimentSwitch::*flag;
};

// A run steps through them from the last to the first.
constexpr Experiment kExperimentTable[PerformanceStatistics::kExperiments] = {
    {"DrawCallDisabled", &RenderExperimentSwitch::drawCallDisabled},
    {"MinimumGeometry", &RenderExperimentSwitch::minimumGeometry},
    {"ColorBlendDisabled", &RenderExperimentSwitch::colorBlendDisabled},
    {"ZTestDisabled", &RenderExperimentSwitch::zTestDisabled},
    {"ZWriteDisabled", &RenderExperimentSwitch::zWriteDisabled},
    {"UseSmallTexture", &RenderExperimentSwitch::useSmallTexture},
    {"UseSmallViewport", &RenderExperimentSwitch::useSmallViewport},
    {"ClearColorDisabled", &RenderExperimentSwitch::noColorClear}};

// Frame-rate bands, from the slowest: a frame's milliseconds go to the first band whose upper
// frame rate is not exceeded.
constexpr struct
{
    float maxFps;
    const char* key;
} kFpsBands[] = {{10, "battle_fps_0"},  {20, "battle_fps_10"}, {25, "battle_fps_20"},
                 {30, "battle_fps_25"}, {60, "battle_fps_30"}, {120, "battle_fps_60"}};
constexpr const char* kFastestBand = "battle_fps_120";

// Ping bands: upper ping in ms and key suffix. "150" is created with the others but no ping lands
// in it.
constexpr uint32_t kPingLimits[] = {50, 100, 200, 300, 400, 500};
constexpr const char* kPingSuffixes[] = {"0", "50", "100", "200", "300", "400"};
constexpr const char* kAllPingSuffixes[] = {"0", "50", "100", "150", "200", "300", "400", "500"};

constexpr double kNsPerSecond = 1e9;

} // namespace

uint64_t PerformanceStatistics::steadyNow()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

uint64_t PerformanceStatistics::wallNowMs()
{
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count());
}

const char* PerformanceStatistics::ExperimentName(int32_t index)
{
    return index >= 0 && index < kExperiments ? kExperimentTable[index].name : "";
}

void PerformanceStatistics::StartNewFrame()
{
    StartNewFrameAt(steadyNow());
}

void PerformanceStatistics::StartNewFrameAt(uint64_t now)
{
    ZELK_PROFILE_SCOPE("ZELK::PerformanceStatistics::StartNewFrame");
    if (firstFrame_) {
        lastFrameTime_ = now;
        firstFrame_ = false;
        return;
    }
    records_[nextRecord_] = FrameRecord{lastFrameTime_, now - lastFrameTime_, 0, 0};
    lastFrameTime_ = now;
    nextRecord_ = (nextRecord_ + 1) % kFrameRecords;
    validRecords_ = std::min(validRecords_ + 1, kFrameRecords);
    if (validRecords_ > 3) {
        const int64_t sum =
            int64_t(recordBefore(1).duration + recordBefore(2).duration + recordBefore(3).duration);
        if (2 * (sum / 3) < int64_t(newest().duration))
            jankTimes_.push_back(now);
        while (!jankTimes_.empty() && float(now - jankTimes_.front()) * 1e-9f >= 60.0f)
            jankTimes_.erase(jankTimes_.begin());
    }
    updateFpsHistogram(newest().duration);
    CPUTimer::StartNewFrame(int64_t(now));
    GPUTimer::StartNewFrame();
    profileStep();
}

void PerformanceStatistics::updateFpsHistogram(uint64_t durationNs)
{
    if (fpsHistogram_.empty()) {
        for (const auto& band : kFpsBands)
            fpsHistogram_[band.key] = 0;
        fpsHistogram_[kFastestBand] = 0;
    }
    const uint32_t ms = uint32_t(durationNs / 1000000);
    const float fps = ms ? 1000.0f / float(ms) : std::numeric_limits<float>::infinity();
    const char* key = kFastestBand;
    for (const auto& band : kFpsBands)
        if (fps <= band.maxFps) {
            key = band.key;
            break;
        }
    fpsHistogram_[key] += ms;
}

void PerformanceStatistics::updatePing(Histogram& histogram, uint64_t& lastTime, const char* prefix,
                                       uint32_t pingMs, uint64_t now)
{
    if (!histogram.empty() && lastTime != 0) {
        std::string key = std::string(prefix) + "500";
        for (size_t i = 0; i < std::size(kPingLimits); ++i)
            if (pingMs <= kPingLimits[i]) {
                key = std::string(prefix) + kPingSuffixes[i];
                break;
            }
        histogram[key] += uint32_t((now - lastTime) / 1000000);
    } else {
        histogram.clear();
        for (const char* suffix : kAllPingSuffixes)
            histogram[std::string(prefix) + suffix] = 0;
    }
    lastTime = now;
}

void PerformanceStatistics::UpdateLogicPingAt(uint32_t pingMs, uint64_t now)
{
    updatePing(logicPingHistogram_, lastLogicPingTime_, "battle_logic_ping_", pingMs, now);
}

void PerformanceStatistics::UpdateNetPingAt(uint32_t pingMs, uint64_t now)
{
    updatePing(netPingHistogram_, lastNetPingTime_, "battle_net_ping_", pingMs, now);
}

PerformanceStatistics::Histogram PerformanceStatistics::inSeconds(const Histogram& histogram)
{
    Histogram out = histogram;
    for (auto& entry : out)
        entry.second /= 1000;
    return out;
}

PerformanceStatistics::FpsStatistics PerformanceStatistics::GetFpsStatistics(uint32_t frameCount)
{
    FpsStatistics result;
    const uint32_t n = std::min(frameCount, validRecords_);
    if (n == 0)
        return result;
    uint64_t shortest = UINT64_MAX, longest = 0;
    for (uint32_t i = 0; i < n; ++i) {
        shortest = std::min(shortest, recordBefore(i).duration);
        longest = std::max(longest, recordBefore(i).duration);
    }
    const uint64_t span = newest().start + newest().duration - recordBefore(n - 1).start;
    result.average = span ? float(double(n) * kNsPerSecond / double(span)) : 0.0f;
    result.minimum = longest ? float(kNsPerSecond / double(longest)) : 0.0f;
    result.maximum = shortest ? float(kNsPerSecond / double(shortest)) : 0.0f;
    return result;
}

std::string PerformanceStatistics::reportPath(const char* fileName)
{
    return Log::getLogPath() + fileName;
}

void PerformanceStatistics::PrintResults(uint32_t frameCount)
{
    ZELK_PROFILE_SCOPE("ZELK::PerformanceStatistics::PrintResults");
    std::ofstream out(reportPath("PerformanceStatistics.log"), std::ios::trunc);
    if (frameCount == 0) {
        const char* text = "PerformanceStatistics::PrintResults failed. frameCount must >= 1";
        ZELK_LOG_ERROR("%s", text);
        out << text;
        return;
    }
    const uint32_t n = std::min(frameCount, validRecords_);
    const FpsStatistics fps = GetFpsStatistics(n);
    int64_t cpuSum = 0, gpuSum = 0;
    int32_t cpuMin = INT32_MAX, cpuMax = INT32_MIN, gpuMin = INT32_MAX, gpuMax = INT32_MIN;
    uint64_t timeSum = 0, shortest = UINT64_MAX, longest = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const FrameRecord& r = recordBefore(i);
        cpuSum += r.cpuTimerCount;
        gpuSum += r.gpuTimerCount;
        cpuMin = std::min(cpuMin, r.cpuTimerCount);
        cpuMax = std::max(cpuMax, r.cpuTimerCount);
        gpuMin = std::min(gpuMin, r.gpuTimerCount);
        gpuMax = std::max(gpuMax, r.gpuTimerCount);
        timeSum += r.duration;
        shortest = std::min(shortest, r.duration);
        longest = std::max(longest, r.duration);
    }
    const float count = float(std::max<uint32_t>(n, 1));
    out << "==== CPU ====" << '\n';
    out << "FPS: " << fps.average << '\n';
    if (n) {
        out << "CPU Timer Count: " << float(cpuSum) / count << ", " << cpuMin << ", " << cpuMax << '\n';
        out << "GPU Timer Count: " << float(gpuSum) / count << ", " << gpuMin << ", " << gpuMax << '\n';
        out << "FrameTime: " << double(timeSum) / count / 1e6 << ", " << double(shortest) / 1e6 << ", "
            << double(longest) / 1e6;
    }
    CPUTimer::PrintSummary(out, n);
    out << "\n\n==== GPU ====";
    GPUTimer::PrintSummary(out, n);
}

void PerformanceStatistics::PrintRecordSeries(uint32_t frameCount)
{
    ZELK_PROFILE_SCOPE("ZELK::PerformanceStatistics::PrintRecordSeries");
    std::ofstream out(reportPath("RecordSeries.log"), std::ios::trunc);
    if (frameCount == 0) {
        const char* text = "PerformanceStatistics::PrintRecordSeries failed. frameCount must >= 1";
        ZELK_LOG_ERROR("%s", text);
        out << text;
        return;
    }
    out << "==== CPU ====";
    CPUTimer::PrintSeries(out, frameCount);
    out << "\n\n==== GPU ====";
    GPUTimer::PrintSeries(out, frameCount);
}

void PerformanceStatistics::ProfilePerformance(uint32_t frameCount)
{
    ZELK_PROFILE_SCOPE("ZELK::PerformanceStatistics::ProfilePerformance");
    if (profileStepsLeft_ > 0)
        return;
    profilingReport_.close();
    profilingReport_.clear();
    profilingReport_.open(reportPath("ProfilingReport.log"), std::ios::trunc);
    if (frameCount <= 1) {
        const char* text = "PerformanceStatistics::ProfilePerformance failed. frameCount must >= 2";
        ZELK_LOG_ERROR("%s", text);
        profilingReport_ << text;
        profilingReport_.close();
        return;
    }
    GPUTimer::SetEnable(true);
    profileStepsLeft_ = kExperiments;
    profileToggle_ = false;
    framesPerStep_ = int32_t(std::min(frameCount, kFrameRecords) / 2 * 2);
}

void PerformanceStatistics::setExperiment(int32_t index, bool on)
{
    RenderExperimentSwitch::instance().*kExperimentTable[index].flag = on;
}

void PerformanceStatistics::profileStep()
{
    if (profileStepsLeft_ <= 0)
        return;
    const int32_t experiment = profileStepsLeft_ - 1;
    if (stepFrame_ < framesPerStep_) {
        setExperiment(experiment, profileToggle_);
        profileToggle_ = !profileToggle_;
        ++stepFrame_;
        return;
    }
    setExperiment(experiment, false);
    --profileStepsLeft_;
    profileToggle_ = false;
    stepFrame_ = 0;
    std::ofstream& out = profilingReport_;
    out << "==== " << kExperimentTable[experiment].name << "====" << '\n';
    const uint32_t m = std::min<uint32_t>(validRecords_, uint32_t(framesPerStep_));
    double avgFps[2] = {0, 0}, maxFps[2] = {0, 0}, minFps[2] = {0, 0};
    for (uint32_t parity = 0; parity < 2; ++parity) {
        uint64_t sum = 0, shortest = UINT64_MAX, longest = 0;
        for (uint32_t back = parity; back < m; back += 2) {
            const uint64_t d = recordBefore(back).duration;
            sum += d;
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
        }
        avgFps[parity] = sum ? kNsPerSecond / double(sum) * double(m / 2) : 0.0;
        maxFps[parity] = shortest && shortest != UINT64_MAX ? kNsPerSecond / double(shortest) : 0.0;
        minFps[parity] = longest ? kNsPerSecond / double(longest) : 0.0;
    }
    const double ratio = avgFps[0] / avgFps[1];
    out << "FPS: " << ratio << '\n';
    out << "FrameTime: " << 1.0 / ratio << ", " << 1.0 / (minFps[0] / minFps[1]) << ", "
        << 1.0 / (maxFps[0] / maxFps[1]);
    GPUTimer::PrintRatio(out, uint64_t(framesPerStep_));
    out << "\n\n";
    if (profileStepsLeft_ == 0) {
        out.flush();
        out.close();
    }
}

void PerformanceStatistics::RecordCurrentTime(const std::string& name)
{
    if (recordEnabled_)
        sections_.emplace_back(name, wallNowMs());
}

void PerformanceStatistics::StartRecordCurrentAreaTime(const std::string& name)
{
    if (recordEnabled_)
        areas_[name].starts.push_back(wallNowMs());
}

void PerformanceStatistics::StopRecordCurrentAreaTime(const std::string& name)
{
    if (!recordEnabled_)
        return;
    auto found = areas_.find(name);
    if (found != areas_.end())
        found->second.stops.push_back(wallNowMs());
}

void PerformanceStatistics::PrintRecordTimeString(bool force)
{
    if (!needPrint_ && !force)
        return;
    if (recordEnabled_)
        sections_.emplace_back("record end", wallNowMs());
    PrintSectionRecordTime();
    PrintAreaRecordTime();
    needPrint_ = false;
    recordEnabled_ = false;
}

std::string PerformanceStatistics::PrintSectionRecordTime()
{
    if (sections_.empty())
        return std::string();
    std::string text;
    char line[256];
    const uint64_t total = sections_.back().second - sections_.front().second;
    for (size_t i = 0; i + 1 < sections_.size(); ++i) {
        const uint64_t difference = sections_[i + 1].second - sections_[i].second;
        std::snprintf(line, sizeof line, "%32s \t%32s\t time:%5llu \t %2.4f%%\n", sections_[i].first.c_str(),
                      sections_[i + 1].first.c_str(), static_cast<unsigned long long>(difference),
                      double(1.0f / float(total) * float(difference) * 100.0f));
        text += line;
    }
    std::snprintf(line, sizeof line, "%32s \t%32s\t time:%5llu\n", sections_.front().first.c_str(),
                  sections_.back().first.c_str(), static_cast<unsigned long long>(total));
    text += line;
    ZELK_LOG_INFO("-------------------\n%s", text.c_str());
    sections_.clear();
    return text;
}

std::string PerformanceStatistics::PrintAreaRecordTime()
{
    if (areas_.empty())
        return std::string();
    std::string text;
    char line[256];
    for (const auto& [name, area] : areas_) {
        if (area.starts.size() != area.stops.size()) {
            text += name + "area number exception\n";
            continue;
        }
        uint64_t sum = 0;
        for (size_t k = 0; k < area.starts.size(); ++k)
            sum += area.stops[k] - area.starts[k];
        std::snprintf(line, sizeof line, "%32s \tcount%5u\t time:%5llu\n", name.c_str(),
                      unsigned(area.starts.size()), static_cast<unsigned long long>(sum));
        text += line;
    }
    ZELK_LOG_INFO("-------------------\n%s", text.c_str());
    areas_.clear();
    return text;
}

void PerformanceStatistics::Reset()
{
    ZELK_PROFILE_SCOPE("ZELK::PerformanceStatistics::Reset");
    CPUTimer::ClearMarks();
    GPUTimer::ClearMarks();
    jankTimes_.clear();
    firstFrame_ = true;
    profileStepsLeft_ = 0;
    lastFrameTime_ = lastLogicPingTime_ = lastNetPingTime_ = 0;
    fpsHistogram_.clear();
    logicPingHistogram_.clear();
    netPingHistogram_.clear();
    validRecords_ = 0;
    profileToggle_ = false;
    stepFrame_ = 0;
    framesPerStep_ = 0;
}

void PerformanceStatistics::SetCPUTimerEnabled(bool on)
{
    CPUTimer::SetEnable(on);
}

void PerformanceStatistics::SetGPUTimerEnabled(bool on)
{
    GPUTimer::SetEnable(on);
}

void PerformanceStatistics::SetGPUTimerNestingDepthLimit(int32_t depth)
{
    GPUTimer::SetMaxDepth(depth);
}

int64_t PerformanceStatistics::GetCPULastFrameRecordTotalTime()
{
    return CPUTimer::IsEnable() ? CPUTimer::GetLastFrameTime() : 0;
}

int64_t PerformanceStatistics::GetGPULastFrameRecordTotalTime()
{
    return GPUTimer::IsEnable() ? GPUTimer::GetLastFrameTime() : 0;
}

} // namespace ZELK
