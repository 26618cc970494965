#pragma once

// The physics library's profiler hook: one process-wide object told when the library enters and
// leaves its internal stages. Empty at start.

namespace platform {

class btIProfiler
{
public:
    virtual ~btIProfiler() = default;
    virtual void enterZone(const char* name) = 0;
    virtual void leaveZone() = 0;
};

void btSetProfiler(btIProfiler* profiler);
btIProfiler* btGetProfiler();

} // namespace platform
