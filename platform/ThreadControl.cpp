#include "platform/ThreadControl.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr size_t kMaxThreadName = 15;
}

void setThreadName(pthread_t thread, const std::string& name)
{
    pthread_setname_np(thread, name.substr(0, kMaxThreadName).c_str());
}

void setCurrentThreadName(const std::string& name)
{
    setThreadName(pthread_self(), name);
}

bool setThreadPriority(pid_t threadId, int step)
{
    // Windows' highest step maps to a nice value well above normal; lowest well below.
    const int nice = step <= -2 ? 10 : step >= 2 ? -10 : 0;
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

uint32_t currentThreadId()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

} // namespace platform
