#include "platform/Profiler.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace platform {
namespace profiler {

namespace {

// Recorded events are kept up to this count; older ones are dropped.
constexpr size_t kMaxRecords = 100000;

int64_t now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct State
{
    std::mutex mutex;
    std::deque<std::unique_ptr<EventDescription>> descriptions;
    std::map<std::tuple<std::string, std::string, uint32_t>, const EventDescription*> shared;
    std::deque<EventRecord> events;
    std::vector<int64_t> frames;
    int64_t frameStart = 0;
    uint32_t frameNumber = 0;
    std::vector<std::string> threads;
    bool capturing = false;
};

State& state()
{
    static State* s = new State;
    return *s;
}

// Plain characters, so registrations may end after the thread's other objects are gone.
thread_local char tl_threadName[64];

const EventDescription* addDescription(State& s, const char* name, const char* file, uint32_t line,
                                       uint32_t color, uint32_t filter, uint32_t flags)
{
    auto d = std::make_unique<EventDescription>();
    d->name = name ? name : "";
    d->file = file ? file : "";
    d->line = line;
    d->color = color;
    d->filter = filter;
    d->flags = flags;
    s.descriptions.push_back(std::move(d));
    return s.descriptions.back().get();
}

} // namespace

const EventDescription* createDescription(const char* name, const char* file, uint32_t line, uint32_t color,
                                          uint32_t filter, uint32_t flags)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return addDescription(s, name, file, line, color, filter, flags);
}

const EventDescription* sharedDescription(const char* name, const char* file, uint32_t line)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto key = std::make_tuple(std::string(name ? name : ""), std::string(file ? file : ""), line);
    auto it = s.shared.find(key);
    if (it != s.shared.end())
        return it->second;
    const EventDescription* d = addDescription(s, name, file, line, 0, 0, 0);
    s.shared.emplace(std::move(key), d);
    return d;
}

const EventDescription* mainFrameDescription()
{
    static const EventDescription* d = createDescription("Frame", "", 0, 0, 0, 0);
    return d;
}

Event::Event(const EventDescription* description)
{
    record_.description = description;
    record_.thread = tl_threadName;
    record_.start = now();
}

Event::~Event()
{
    record_.end = now();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.events.size() >= kMaxRecords)
        s.events.pop_front();
    s.events.push_back(std::move(record_));
}

void Event::addTag(const char* name, uint64_t value)
{
    record_.tags.emplace_back(name ? name : "", value);
}

ThreadScope::ThreadScope(const char* name)
{
    std::snprintf(tl_threadName, sizeof tl_threadName, "%s", name ? name : "");
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.threads.push_back(tl_threadName);
}

ThreadScope::~ThreadScope()
{
    State& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        for (auto it = s.threads.begin(); it != s.threads.end(); ++it)
            if (*it == tl_threadName) {
                s.threads.erase(it);
                break;
            }
    }
    tl_threadName[0] = '\0';
}

uint32_t nextFrame()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const int64_t t = now();
    if (s.frameNumber > 0)
        s.frames.push_back(t - s.frameStart);
    s.frameStart = t;
    return ++s.frameNumber;
}

void setCapturing(bool on)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().capturing = on;
}

bool isCapturing()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().capturing;
}

uint16_t listenPort()
{
    return 0;
}

std::vector<EventRecord> recordedEvents()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return {state().events.begin(), state().events.end()};
}

std::vector<int64_t> frameDurations()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().frames;
}

std::vector<std::string> registeredThreads()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().threads;
}

void clearRecords()
{
    std::lock_guard<std::mutex> lock(state().mutex);
    state().events.clear();
    state().frames.clear();
}

} // namespace profiler
} // namespace platform
