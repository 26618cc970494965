#pragma once

// A profiler scope placed at the start of engine, logic and client functions. While the
// process-wide switch is on it opens a profiler event that lasts as long as the object; while it is
// off it costs a flag test.

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {
namespace profiler {
class Event;
class ThreadScope;
} // namespace profiler
} // namespace platform

namespace ZELK {

class SwitchableProfiler
{
public:
    enum Kind : int
    {
        frame = 0,    // a frame boundary
        function = 1, // an event named after a function
        scope = 2,    // an event named by the caller
        event = 3,    // an event of the shared description for (name, file, line)
        category = 4, // an event coloured and filtered by category
        thread = 5,   // registers the calling thread under the name
    };

    // category: low 32 bits colour, high 32 bits filter (kind category only).
    SwitchableProfiler(const char* file, uint32_t line, int kind, const char* name, uint64_t category = 0);
    ~SwitchableProfiler();
    SwitchableProfiler(const SwitchableProfiler&) = delete;
    SwitchableProfiler& operator=(const SwitchableProfiler&) = delete;

    static void Enable(bool on);
    static bool IsEnable() { return enabled_.load(std::memory_order_relaxed); }
    static uint16_t GetListenPort();

private:
    void startFrame();

    static std::atomic<bool> enabled_;

    const char* file_;
    uint32_t line_;
    const char* name_;
    std::unique_ptr<platform::profiler::Event> event_;
    std::unique_ptr<platform::profiler::ThreadScope> threadScope_;
};

} // namespace ZELK

#define ZELK_PROFILE_FUNCTION()                                                                              \
    ::ZELK::SwitchableProfiler zelkProfilerScope(__FILE__, __LINE__, ::ZELK::SwitchableProfiler::function,   \
                                                 __func__)

// A scope under the given qualified name ("ZELK::Camera::update").
#define ZELK_PROFILE_SCOPE(name)                                                                             \
    ::ZELK::SwitchableProfiler zelkProfilerScope(__FILE__, __LINE__, ::ZELK::SwitchableProfiler::scope, name)
