#include "Debug/GPUTimer.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "Debug/CPUTimer.h"
#include "Debug/PerformanceStatistics.h"
#include "Debug/TimerTreePrinter.h"
#include "Log/Log.h"
#include "Render/RenderInput.h"
#include "Render/Renderer.h"

namespace ZELK {

namespace {

struct Mark
{
    const char* name;     // null for an end mark
    GPUTimeObject* query; // runs from this mark to the next one; null without a renderer
};

struct GpuTimerState
{
    TimerNode root;
    bool requestedEnabled = false;
    bool enabled = false;
    int32_t depth = 0;
    int32_t requestedMaxDepth = GPUTimer::kDefaultMaxDepth;
    int32_t maxDepth = GPUTimer::kDefaultMaxDepth;

    std::vector<Mark> marks;
    // Query objects made so far; those before poolPosition belong to marks of the running frame.
    std::vector<std::unique_ptr<GPUTimeObject>> pool;
    size_t poolPosition = 0;
    GPUTimeObject* current = nullptr;
};

GpuTimerState& timer()
{
    static GpuTimerState* s = new GpuTimerState;
    return *s;
}

// The next query object of the pool, made by the renderer when the pool is exhausted; null
// without a renderer.
GPUTimeObject* takeQuery(GpuTimerState& t)
{
    if (t.poolPosition == t.pool.size()) {
        Renderer* renderer = Renderer::getSingletonPtr();
        GPUTimeObject* query = renderer ? renderer->createGPUTimeObject() : nullptr;
        if (!query)
            return nullptr;
        t.pool.emplace_back(query);
    }
    return t.pool[t.poolPosition++].get();
}

// Ends the running query and starts the next one at a new mark.
void addMark(GpuTimerState& t, const char* name)
{
    if (t.current)
        t.current->end();
    t.current = takeQuery(t);
    if (t.current)
        t.current->begin();
    t.marks.push_back({name, t.current});
}

void endCurrentQuery(GpuTimerState& t)
{
    if (t.current)
        t.current->end();
    t.current = nullptr;
}

// The last mark's query runs to the boundary and is not read, so it is dropped from its mark; the
// frame is readable once the query before it has its result, as queries finish in the order they
// were issued.
void waitForResults(std::vector<Mark>& marks)
{
    marks.back().query = nullptr;
    GPUTimeObject* query = marks[marks.size() - 2].query;
    while (query && !query->isResultAvailable())
        std::this_thread::yield();
}

// Adds the frame's spans to the current entries of the tree, which has been advanced for it.
void record(GpuTimerState& t)
{
    std::vector<uint64_t> begins;
    begins.reserve(20);
    TimerNode* node = &t.root;
    uint64_t sum = 0;
    for (const Mark& m : t.marks) {
        if (m.name) {
            node = node->child(internTimerName(m.name));
            begins.push_back(sum);
        } else if (!begins.empty()) {
            // An end mark without a begin (an unbalanced end) is ignored.
            TimerEntry& e = node->current();
            e.total += static_cast<int64_t>(sum - begins.back());
            e.count += 1;
            begins.pop_back();
            node = node->parent;
        }
        if (m.query)
            sum += m.query->getResult();
    }
    PerformanceStatistics::SetGPUTimerCount(int32_t(t.marks.size()));
    t.root.current() = TimerEntry{static_cast<int64_t>(sum), 1};
}

} // namespace

void GPUTimer::begin(const char* name)
{
    GpuTimerState& t = timer();
    if (++t.depth > t.maxDepth)
        return;
    addMark(t, name);
}

void GPUTimer::end()
{
    GpuTimerState& t = timer();
    if (!t.enabled)
        return;
    if (--t.depth >= t.maxDepth)
        return;
    addMark(t, nullptr);
}

void GPUTimer::StartNewFrame()
{
    CPUTimerScope span("GPUTimer::StartNewFrame");
    GpuTimerState& t = timer();
    endCurrentQuery(t);
    const bool wasEnabled = t.enabled;
    t.enabled = t.requestedEnabled;
    t.maxDepth = t.requestedMaxDepth;
    if (!wasEnabled) {
        t.root.clear();
    } else {
        t.root.advance();
        Renderer* renderer = Renderer::getSingletonPtr();
        if (renderer && renderer->isGPUTimerDisjoint()) {
            // A disjoint event makes every query of the frame meaningless.
            ZELK_LOG_WARNING("Disjoint occurred, GPU profiling is disabled");
            t.root.invalidate();
        } else if (t.marks.size() >= 2) {
            waitForResults(t.marks);
            record(t);
        }
    }
    // Every frame starts without marks and with the whole pool free, also after a single mark.
    t.marks.clear();
    t.poolPosition = 0;
}

void GPUTimer::SetEnable(bool on)
{
    timer().requestedEnabled = on;
}

bool GPUTimer::IsEnable()
{
    return timer().requestedEnabled;
}

bool GPUTimer::IsEnabledForFrame()
{
    return timer().enabled;
}

void GPUTimer::SetMaxDepth(int32_t n)
{
    timer().requestedMaxDepth = std::max(n, 0);
}

int64_t GPUTimer::GetLastFrameTime()
{
    const GpuTimerState& t = timer();
    return t.enabled && t.root.filled != 0 ? t.root.current().total : 0;
}

void GPUTimer::ClearMarks()
{
    GpuTimerState& t = timer();
    endCurrentQuery(t);
    t.marks.clear();
    t.pool.clear();
    t.poolPosition = 0;
}

void GPUTimer::PrintSummary(std::ostream& stream, uint64_t frameCount)
{
    printTimerTree(stream, timer().root, frameCount, printTimerSummary);
}

void GPUTimer::PrintSeries(std::ostream& stream, uint64_t frameCount)
{
    printTimerTree(stream, timer().root, frameCount, printTimerSeries);
}

void GPUTimer::PrintRatio(std::ostream& stream, uint64_t frameCount)
{
    printTimerTree(stream, timer().root, frameCount, printTimerRatio);
}

const TimerNode& GPUTimer::GetRoot()
{
    return timer().root;
}

} // namespace ZELK
