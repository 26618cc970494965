#include "platform/PhysicsProfilerHook.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<btIProfiler*> g_profiler{nullptr};
}

void btSetProfiler(btIProfiler* profiler)
{
    g_profiler = profiler;
}

btIProfiler* btGetProfiler()
{
    return g_profiler;
}

} // namespace platform
