#pragma once

// Hands the progress, success or failure of an HTTP job running on a worker thread to callbacks
// that run on the main thread. Copies share one state; the main thread calls tickAll once per
// frame, which runs the callback matching each state and forgets promises that finished.

#include "Memory/MemoryAllocatorConfig.h"

#include <functional>
#include <memory>
#include <mutex>

namespace ZELK {

class HttpPromise
{
public:
    using ProgressFn = std::function<void(double progress, float total)>;
    using SuccessFn = std::function<void()>;
    using ErrorFn = std::function<void(const String& message)>;

    struct Data
    {
        std::mutex mutex;
        // 0..1 running (completed fraction), above 1 succeeded, below 0 or not a number failed.
        double progress = 0.0;
        float total = 0.0f;
        String message;
        ProgressFn progressCallback;
        SuccessFn successCallback;
        ErrorFn errorCallback;
    };

    // A new running promise, registered for tickAll. Main thread.
    static HttpPromise create();

    void onProgress(ProgressFn fn);
    void onSuccess(SuccessFn fn);
    void onError(ErrorFn fn);

    // Called by the job, from any thread.
    void setProgress(double progress, float total);
    void resolve();
    void reject(const String& message);

    // Main thread, once per frame.
    static void tickAll();
    // Promises still visited by tickAll.
    static size_t pendingCount();

    const std::shared_ptr<Data>& data() const { return data_; }

private:
    HttpPromise() : data_(std::make_shared<Data>()) {}

    std::shared_ptr<Data> data_;
};

} // namespace ZELK
