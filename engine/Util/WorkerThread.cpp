#include "Util/WorkerThread.h"

#include <exception>

#include "Log/Log.h"

namespace ZELK {

namespace {
SafeWorkerThread* g_defaultWorker = nullptr;
}

WorkerThread::WorkerThread(const String& name) : WorkerThread(name, std::make_shared<SharedData>()) {}

WorkerThread::WorkerThread(const String& name, const Config& config)
    : WorkerThread(name, std::make_shared<SharedData>())
{
    runInline_ = config.runInline;
    shared_->waitTimeout = config.waitTimeout;
    setPriority(config.priority);
}

WorkerThread::WorkerThread(const String& name, std::shared_ptr<SharedData> shared)
    : UThread(name, [shared, name](std::atomic<bool>& stopFlag) { workerLoop(shared, name, stopFlag); }),
      shared_(std::move(shared))
{
}

void WorkerThread::post(Task task)
{
    if (runInline_) {
        task();
        return;
    }
    shared_->queue.enqueue(std::move(task));
    shared_->semaphore.signal();
}

void WorkerThread::workerLoop(const std::shared_ptr<SharedData>& shared, const String& name,
                              std::atomic<bool>& stopFlag)
{
    Task task;
    while (!stopFlag.load()) {
        if (!shared->semaphore.wait(shared->waitTimeout))
            continue;
        if (!shared->queue.tryDequeue(task))
            continue;
        try {
            task();
        } catch (const std::exception& e) {
            ZELK_LOG_ERROR("WorkerThread %s: task failed: %s", name.c_str(), e.what());
        } catch (...) {
            ZELK_LOG_ERROR("WorkerThread %s: task failed with an unknown exception", name.c_str());
        }
        task = nullptr;
    }
}

SafeWorkerThread::SafeWorkerThread(const String& name) : WorkerThread(name, Config{}) {}

SafeWorkerThread::~SafeWorkerThread()
{
    stop();
}

SafeWorkerThread* getDefaultWorkerThread()
{
    if (!g_defaultWorker) {
        g_defaultWorker = new SafeWorkerThread("DefaultWorkerThread");
        g_defaultWorker->start();
    }
    return g_defaultWorker;
}

void destroyDefaultWorkerThread()
{
    if (!g_defaultWorker)
        return;
    g_defaultWorker->stop();
    delete g_defaultWorker;
    g_defaultWorker = nullptr;
}

} // namespace ZELK
