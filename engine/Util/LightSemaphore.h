#pragma once

// A semaphore that stays in user space while it can: a count changed by atomic operations, and an
// OS semaphore touched only when a consumer blocks. A negative count is the number of waiters.

#include <atomic>
#include <cstdint>

#include "platform/SyncPrimitives.h"

namespace ZELK {

class LightSemaphore
{
public:
    void signal();
    // timeout in microseconds; negative waits without limit. Spins briefly before blocking.
    bool wait(int64_t timeoutMicroseconds);

    int64_t count() const { return count_.load(std::memory_order_relaxed); }

private:
    static constexpr int kSpins = 10000;

    std::atomic<int64_t> count_{0};
    platform::CountingSemaphore os_{0, 2147483647};
};

} // namespace ZELK
