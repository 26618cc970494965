#pragma once

// Windows-style waitable objects on C++ mutexes and condition variables.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

// Stays signalled from set() until reset(); every waiter wakes while it is signalled.
class ManualResetEvent
{
public:
    void set()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_all();
    }

    void reset()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = false;
    }

    bool isSet() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return signalled_;
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return signalled_; });
    }

    // False when the event stayed unsignalled for the whole time.
    bool waitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, timeout, [this] { return signalled_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

// A counting semaphore: release adds to the count (up to its maximum), a wait takes one.
class CountingSemaphore
{
public:
    explicit CountingSemaphore(int64_t initial = 0, int64_t maximum = 2147483647)
        : count_(initial), maximum_(maximum)
    {
    }

    // False when the count would pass its maximum; nothing is added then.
    bool release(int64_t n = 1)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (count_ + n > maximum_)
                return false;
            count_ += n;
        }
        if (n == 1)
            cv_.notify_one();
        else
            cv_.notify_all();
        return true;
    }

    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return count_ > 0; });
        --count_;
    }

    // A zero timeout polls.
    bool waitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!cv_.wait_for(lock, timeout, [this] { return count_ > 0; }))
            return false;
        --count_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int64_t count_;
    const int64_t maximum_;
};

} // namespace platform
