#include "Debug/CPUTimer.h"

#include <chrono>
#include <vector>

#include "Debug/PerformanceStatistics.h"
#include "Debug/TimerTreePrinter.h"
#include "platform/PhysicsProfilerHook.h"

namespace ZELK {

namespace {

struct Mark
{
    const char* name; // null for an end mark
    int64_t time;
};

struct CpuTimerState
{
    TimerNode root;
    bool requestedEnabled = false;
    bool enabled = false;
    std::vector<Mark> marks;
};

CpuTimerState& timer()
{
    static CpuTimerState* s = new CpuTimerState;
    return *s;
}

// Feeds the physics library's stages into the CPU timer.
class btPerformStatics : public platform::btIProfiler
{
public:
    void enterZone(const char* name) override
    {
        if (CPUTimer::IsEnabledForFrame())
            CPUTimer::Start(name);
    }
    void leaveZone() override { CPUTimer::Stop(); }
};

btPerformStatics g_cpuTimerHook;

} // namespace

int64_t CPUTimer::Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CPUTimer::Start(const char* name)
{
    timer().marks.push_back({name, Now()});
}

void CPUTimer::Stop()
{
    if (timer().enabled)
        timer().marks.push_back({nullptr, Now()});
}

void CPUTimer::StartForLua(const char* name)
{
    if (timer().enabled)
        Start(internTimerName(name));
}

void CPUTimer::StartNewFrame(int64_t frameStartTime)
{
    CpuTimerState& t = timer();
    const bool wasEnabled = t.enabled;
    t.enabled = t.requestedEnabled;
    if (!wasEnabled) {
        t.root.clear();
        return;
    }
    t.root.advance();
    std::vector<int64_t> begins;
    begins.reserve(20);
    TimerNode* current = &t.root;
    for (const Mark& m : t.marks) {
        if (m.name) {
            current = current->child(internTimerName(m.name));
            begins.push_back(m.time);
        } else if (!begins.empty()) {
            // An end mark without a begin (an unbalanced Stop) is ignored.
            TimerEntry& e = current->current();
            e.total += m.time - begins.back();
            e.count += 1;
            begins.pop_back();
            current = current->parent;
        }
    }
    PerformanceStatistics::SetCPUTimerCount(int32_t(t.marks.size()));
    if (!t.marks.empty())
        t.root.current() = TimerEntry{t.marks.back().time - t.marks.front().time, 1};
    t.marks.clear();
    if (t.enabled) {
        t.marks.push_back({"CPUTimer::StartNewFrame", frameStartTime});
        t.marks.push_back({nullptr, Now()});
    }
}

void CPUTimer::SetEnable(bool on)
{
    timer().requestedEnabled = on;
    platform::btSetProfiler(on ? &g_cpuTimerHook : nullptr);
}

bool CPUTimer::IsEnable()
{
    return timer().requestedEnabled;
}

bool CPUTimer::IsEnabledForFrame()
{
    return timer().enabled;
}

int64_t CPUTimer::GetLastFrameTime()
{
    const CpuTimerState& t = timer();
    return t.enabled && t.root.filled != 0 ? t.root.current().total : 0;
}

void CPUTimer::ClearMarks()
{
    timer().marks.clear();
}

void CPUTimer::PrintSummary(std::ostream& stream, uint64_t frameCount)
{
    printTimerTree(stream, timer().root, frameCount, printTimerSummary);
}

void CPUTimer::PrintSeries(std::ostream& stream, uint64_t frameCount)
{
    printTimerTree(stream, timer().root, frameCount, printTimerSeries);
}

const TimerNode& CPUTimer::GetRoot()
{
    return timer().root;
}

} // namespace ZELK
