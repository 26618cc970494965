#include "Debug/GPUTimer.h"

#include <algorithm>
#include <deque>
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

using MarkList = std::vector<Mark>;

struct GpuTimerState
{
    TimerNode root;
    bool requestedEnabled = false;
    bool enabled = false;
    int32_t depth = 0;
    int32_t requestedMaxDepth = GPUTimer::kDefaultMaxDepth;
    int32_t maxDepth = GPUTimer::kDefaultMaxDepth;

    MarkList marks;
    // Closed frames whose queries have not been folded yet, oldest first.
    std::deque<MarkList> inFlight;
    // Emptied mark lists kept for later frames, so a boundary does not allocate.
    std::vector<MarkList> spareLists;

    // Every query object made so far, and those not used by any mark.
    std::vector<std::unique_ptr<GPUTimeObject>> pool;
    std::vector<GPUTimeObject*> idle;
    GPUTimeObject* current = nullptr;
};

GpuTimerState& timer()
{
    static GpuTimerState* s = new GpuTimerState;
    return *s;
}

GPUTimeObject* takeQuery(GpuTimerState& t)
{
    if (!t.idle.empty()) {
        GPUTimeObject* query = t.idle.back();
        t.idle.pop_back();
        return query;
    }
    Renderer* renderer = Renderer::getSingletonPtr();
    GPUTimeObject* query = renderer ? renderer->createGPUTimeObject() : nullptr;
    if (query)
        t.pool.emplace_back(query);
    return query;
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

MarkList takeSpareList(GpuTimerState& t)
{
    if (t.spareLists.empty())
        return {};
    MarkList list = std::move(t.spareLists.back());
    t.spareLists.pop_back();
    return list;
}

// Gives the list's queries back to the pool and keeps the emptied list for reuse.
void recycle(GpuTimerState& t, MarkList& list)
{
    for (const Mark& m : list)
        if (m.query)
            t.idle.push_back(m.query);
    list.clear();
    t.spareLists.push_back(std::move(list));
}

void dropFramesInFlight(GpuTimerState& t)
{
    for (MarkList& frame : t.inFlight)
        recycle(t, frame);
    t.inFlight.clear();
}

// The last mark's query runs to the boundary and is not read, so the frame is readable once the
// query before it has its result. Queries finish in the order they were issued; should an earlier
// one still be running, reading it waits for it.
bool isReadable(const MarkList& frame)
{
    if (frame.size() < 2)
        return true;
    GPUTimeObject* query = frame[frame.size() - 2].query;
    return !query || query->isResultAvailable();
}

void fold(GpuTimerState& t, const MarkList& frame)
{
    t.root.advance();
    if (frame.size() < 2)
        return;
    std::vector<uint64_t> begins;
    begins.reserve(20);
    TimerNode* node = &t.root;
    uint64_t sum = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        const Mark& m = frame[i];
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
        if (i + 1 < frame.size() && m.query)
            sum += m.query->getResult();
    }
    PerformanceStatistics::setGpuMarkCount(frame.size());
    t.root.current() = TimerEntry{static_cast<int64_t>(sum), 1};
}

// Folds the frames in flight whose results are in, oldest first, waiting for the oldest ones while
// more than the allowed number are waiting.
void foldReadyFrames(GpuTimerState& t)
{
    while (!t.inFlight.empty()) {
        MarkList& oldest = t.inFlight.front();
        if (!isReadable(oldest)) {
            if (t.inFlight.size() <= GPUTimer::kMaxFramesInFlight)
                return;
            while (!isReadable(oldest))
                std::this_thread::yield();
        }
        fold(t, oldest);
        recycle(t, oldest);
        t.inFlight.pop_front();
    }
}

// A disjoint event makes every query in flight meaningless: each waiting frame is recorded as
// invalid.
void invalidateFramesInFlight(GpuTimerState& t)
{
    ZELK_LOG_WARNING("Disjoint occurred, GPU profiling is disabled");
    for (size_t i = 0; i < t.inFlight.size(); ++i) {
        t.root.advance();
        t.root.invalidate();
    }
    dropFramesInFlight(t);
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
        recycle(t, t.marks);
        t.marks = takeSpareList(t);
        dropFramesInFlight(t);
        return;
    }
    t.inFlight.push_back(std::move(t.marks));
    t.marks = takeSpareList(t);
    Renderer* renderer = Renderer::getSingletonPtr();
    if (renderer && renderer->isGPUTimerDisjoint())
        invalidateFramesInFlight(t);
    else
        foldReadyFrames(t);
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
    t.inFlight.clear();
    t.idle.clear();
    t.pool.clear();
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

size_t GPUTimer::GetFramesInFlight()
{
    return timer().inFlight.size();
}

} // namespace ZELK
