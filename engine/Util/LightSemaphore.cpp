#include "Util/LightSemaphore.h"

namespace ZELK {

void LightSemaphore::signal()
{
    if (count_.fetch_add(1, std::memory_order_release) < 0)
        os_.release();
}

bool LightSemaphore::wait(int64_t timeoutMicroseconds)
{
    for (int spin = 0; spin <= kSpins; ++spin) {
        int64_t c = count_.load(std::memory_order_relaxed);
        if (c > 0 && count_.compare_exchange_strong(c, c - 1, std::memory_order_acquire))
            return true;
    }
    if (count_.fetch_sub(1, std::memory_order_acquire) > 0)
        return true;
    if (timeoutMicroseconds < 0) {
        os_.wait();
        return true;
    }
    // Whole milliseconds, as the OS wait counts them: under 1000 microseconds this is a poll.
    if (os_.waitFor(std::chrono::milliseconds(timeoutMicroseconds / 1000)))
        return true;
    // Timed out: take back the decrement, unless a signal arrived meanwhile and must be consumed.
    for (;;) {
        if (count_.fetch_add(1, std::memory_order_release) < 0)
            return false;
        if (count_.fetch_sub(1, std::memory_order_acquire) > 0 && os_.waitFor(std::chrono::milliseconds(0)))
            return true;
    }
}

} // namespace ZELK
