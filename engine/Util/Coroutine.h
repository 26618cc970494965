#pragma once

// Cooperative tasks resumed by a host loop. A task wraps a coroutine object whose status tells
// whether it can still run; the task manager keeps the tasks in insertion order without owning
// them and resumes each one per update pass.

#include <atomic>
#include <exception>
#include <list>

namespace ZELK {
namespace Coroutine {

// A resumable body. Status values below Ended mean it can still run.
class CoroutineBase
{
public:
    enum Status : int
    {
        Created = 0,
        Running = 1,
        Suspended = 2,
        Resumable = 3,
        Ended = 4,
    };

    virtual ~CoroutineBase() = default;

    int status() const { return status_.load(std::memory_order_acquire); }
    void setStatus(int value) { status_.store(value, std::memory_order_release); }

    // Continues the body until it yields or ends; expectedState names the state it resumes from.
    virtual bool resume(void* data, int expectedState) = 0;

private:
    std::atomic<int> status_{Created};
};

struct _TaskBase
{
    CoroutineBase* coroutine = nullptr;
    // While set, the update pass does not resume the task; cleared once the task has ended.
    bool hold = false;
};

class TaskManager
{
public:
    void AddTask(_TaskBase* task) { tasks_.push_back(task); }
    void RemoveTask(_TaskBase* task) { tasks_.remove(task); }
    bool HasTasks() const { return !tasks_.empty(); }

    // One pass over the tasks: ended ones lose their hold (and are unlinked when removeEnded is
    // set), the others are resumed unless held. Tasks appended during the pass are reached in it.
    // A task whose resume throws is unlinked, the pass goes on, and the first exception is
    // rethrown once the pass is done, so one failing task stalls neither the others nor the host.
    void Update(bool removeEnded)
    {
        std::exception_ptr failure;
        for (auto it = tasks_.begin(); it != tasks_.end();) {
            _TaskBase* task = *it;
            if (task->coroutine->status() >= CoroutineBase::Ended) {
                task->hold = false;
                if (removeEnded) {
                    it = tasks_.erase(it);
                    continue;
                }
            } else if (!task->hold) {
                try {
                    task->coroutine->resume(nullptr, CoroutineBase::Resumable);
                } catch (...) {
                    if (!failure)
                        failure = std::current_exception();
                    it = tasks_.erase(it);
                    continue;
                }
            }
            ++it;
        }
        if (failure)
            std::rethrow_exception(failure);
    }

protected:
    std::list<_TaskBase*> tasks_;
};

} // namespace Coroutine
} // namespace ZELK
