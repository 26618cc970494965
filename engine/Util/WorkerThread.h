#pragma once

// A thread that runs tasks posted by one producer, in order. The loop waits on a light semaphore
// for at most waitTimeout microseconds at a time, so it notices a stop request within that time
// (plus the running task). A task that throws is logged and the loop goes on.

#include <functional>
#include <memory>

#include "Util/LightSemaphore.h"
#include "Util/SpscBlockQueue.h"
#include "Util/UThreadBase.h"

namespace ZELK {

class WorkerThread : public UThread
{
public:
    using Task = std::function<void()>;

    struct SharedData
    {
        int64_t waitTimeout = 10; // microseconds; negative waits without limit
        SpscBlockQueue<Task> queue{15};
        LightSemaphore semaphore;
    };

    struct Config
    {
        uint32_t priority = PriorityNormal;
        int64_t waitTimeout = 1000;
        bool runInline = false;
    };

    explicit WorkerThread(const String& name);
    WorkerThread(const String& name, const Config& config);
    ~WorkerThread() override = default;

    // Only one thread may post to a worker. With runInline the task runs at once on the caller.
    void post(Task task);

    const std::shared_ptr<SharedData>& shared() const { return shared_; }

private:
    WorkerThread(const String& name, std::shared_ptr<SharedData> shared);
    static void workerLoop(const std::shared_ptr<SharedData>& shared, const String& name,
                           std::atomic<bool>& stopFlag);

    std::shared_ptr<SharedData> shared_;
    bool runInline_ = false;
};

// Stops and joins itself when destroyed.
class SafeWorkerThread : public WorkerThread
{
public:
    explicit SafeWorkerThread(const String& name);
    ~SafeWorkerThread() override;
};

// The process-wide worker for short background jobs, created and started on first use (main
// thread only).
SafeWorkerThread* getDefaultWorkerThread();
void destroyDefaultWorkerThread();

} // namespace ZELK
