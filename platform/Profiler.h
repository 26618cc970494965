#pragma once

// In-memory profiler back end: event descriptions, timed events per thread, frames with their
// durations and tags, and thread registrations. It keeps what it records for inspection; it has no
// capture server.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace profiler {

struct EventDescription
{
    std::string name;
    std::string file;
    uint32_t line = 0;
    uint32_t color = 0;
    uint32_t filter = 0;
    uint32_t flags = 0;
};

enum DescriptionFlags : uint32_t
{
    IsCustomName = 1,
    CopyName = 2,
    CopyFile = 4,
};

// Descriptions live until the process ends.
const EventDescription* createDescription(const char* name, const char* file, uint32_t line, uint32_t color,
                                          uint32_t filter, uint32_t flags);
// One shared description per (name, file, line).
const EventDescription* sharedDescription(const char* name, const char* file, uint32_t line);
const EventDescription* mainFrameDescription();

struct EventRecord
{
    const EventDescription* description = nullptr;
    int64_t start = 0; // steady-clock nanoseconds
    int64_t end = 0;
    std::string thread; // the registered name of the thread, empty when unregistered
    std::vector<std::pair<std::string, uint64_t>> tags;
};

// A running event; stopping it records it.
class Event
{
public:
    explicit Event(const EventDescription* description);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void addTag(const char* name, uint64_t value);

private:
    EventRecord record_;
};

// Registers the calling thread under a name for its lifetime.
class ThreadScope
{
public:
    explicit ThreadScope(const char* name);
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;
};

// Ends the current frame (recording its duration), updates and begins the next; returns the new
// frame's number.
uint32_t nextFrame();

// Capturing switched on or off by the application.
void setCapturing(bool on);
bool isCapturing();
// The port of the capture server's socket; 0: this back end has none.
uint16_t listenPort();

// What was recorded, oldest first, for inspection; clearRecords forgets it.
std::vector<EventRecord> recordedEvents();
std::vector<int64_t> frameDurations();
std::vector<std::string> registeredThreads();
void clearRecords();

} // namespace profiler
} // namespace platform
