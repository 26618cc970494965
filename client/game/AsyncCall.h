#pragma once

// Calls other threads hand to the main tick. post appends under the mutex; the main tick runs
// realCall until it reports an empty queue, so calls posted while one runs run in the same frame.

#include <deque>
#include <functional>
#include <mutex>

namespace QUARRIN {

class UAsyncCall
{
public:
    using Call = std::function<void()>;

    void post(Call call)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(std::move(call));
    }

    // Runs the oldest queued call outside the lock; false when the queue was empty.
    bool realCall()
    {
        Call call;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (calls_.empty())
                return false;
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        if (call)
            call();
        return true;
    }

    // Drops every queued call without running it; the calls are destroyed outside the lock.
    void discardAll()
    {
        std::deque<Call> removed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            removed.swap(calls_);
        }
    }

private:
    std::mutex mutex_;
    std::deque<Call> calls_;
};

} // namespace QUARRIN
