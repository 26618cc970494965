#pragma once

// Thread naming and priorities over POSIX threads.

#include <cstdint>
#include <pthread.h>
#include <string>
#include <sys/types.h>

namespace platform {

// Thread names are cut to the 15 characters the system keeps.
void setThreadName(pthread_t thread, const std::string& name);
void setCurrentThreadName(const std::string& name);

// Priority steps: -2 lowest, 0 normal, 2 highest, applied as nice values of the thread. Raising a
// priority needs privileges; when the system refuses, false is returned and the thread is unchanged.
bool setThreadPriority(pid_t threadId, int step);

// The kernel's id of the calling thread.
uint32_t currentThreadId();

} // namespace platform
