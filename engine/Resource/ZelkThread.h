#pragma once

// Request threads. Work that must not stall the frame is packaged as a ThreadEvent: ProcessEvent
// runs on a worker thread, RespondEvent later on the main thread.
//
// StreamThread serves a request queue in arrival order (urgent requests go to the front) and hands
// each processed event to one of three response queues by its level; the main thread answers them
// once per frame, level 2 first, within a count and time budget. CalcThread runs a set of
// long-lived events once per frame in lock-step with the main thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Memory/AllocPolicy.h"
#include "Util/Singleton.h"
#include "platform/SyncPrimitives.h"

namespace ZELK {

class Request;

class ThreadEvent : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    virtual ~ThreadEvent() = default;

    // When RespondEvent fails: true gives the request up.
    virtual bool IsDropOnRespondFail() { return false; }
    // True: the request destroys the event with itself.
    virtual bool IsAutoDestroy() { return false; }
    // Called just before that destruction (owners clear their back-references here).
    virtual void OnAutoDestroy() {}
    // The response level, 0, 1 or 2; level 2 is answered first.
    virtual int32_t GetLevel() { return 1; }
    // When a response must be retried: true requeues at the back, false at the front.
    virtual bool IsRequeueToBack() { return false; }
    // The work, on the worker thread.
    virtual bool ProcessEvent() = 0;
    // The answer, on the main thread; true when done.
    virtual bool RespondEvent() = 0;
    // When ProcessEvent fails: true queues the request again behind the others.
    virtual bool IsRetryOnProcessFail() { return false; }

    Request* getRequest() const { return request_; }

private:
    friend class Request;
    Request* request_ = nullptr;
};

class Request : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    explicit Request(uint32_t id) : id_(id) {}
    virtual ~Request();
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    virtual void attach(ThreadEvent* event);
    virtual ThreadEvent* getEvent() { return event_; }
    virtual void cancel() { cancelled_ = true; }
    virtual bool isCancelled() { return cancelled_; }
    virtual uint32_t getId() { return id_; }

    // Failed processing attempts so far (bounded, see ThreadBase::kMaxProcessAttempts).
    uint32_t processFailures = 0;

private:
    std::atomic<bool> cancelled_{false};
    uint32_t id_;
    ThreadEvent* event_ = nullptr;
};

// The generic event built from callables; level 2 unless changed.
class BaseThreadEvent : public ThreadEvent
{
public:
    virtual void Cancel() = 0;
    virtual void SetLevel(int32_t level) = 0;
};

template <class T> class CommonThreadEvent : public BaseThreadEvent
{
public:
    using Process = std::function<bool(T&)>;
    using Respond = std::function<bool(T&)>;
    using Destroy = std::function<void(void*, T&)>;

    CommonThreadEvent(void* owner, T data, Respond respond, Process process, Destroy destroy)
        : data_(std::move(data)), owner_(owner), process_(std::move(process)), respond_(std::move(respond)),
          destroy_(std::move(destroy))
    {
    }

    ~CommonThreadEvent() override
    {
        if (!finished_ && destroy_)
            destroy_(owner_, data_);
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }

    bool IsAutoDestroy() override { return true; }
    int32_t GetLevel() override { return level_; }
    bool IsRequeueToBack() override { return true; }
    bool IsRetryOnProcessFail() override { return true; }

    bool ProcessEvent() override
    {
        Process process;
        bool finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            process = process_;
            finished = finished_;
        }
        if (finished || !process)
            return true;
        return process(data_);
    }

    bool RespondEvent() override
    {
        if (finished_ || !respond_)
            return true;
        return respond_(data_);
    }

    // Forgets the owner and every callable; the event then finishes without effect.
    void Cancel() override
    {
        destroy_ = nullptr;
        respond_ = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            process_ = nullptr;
            finished_ = true;
        }
        owner_ = nullptr;
    }

    void SetLevel(int32_t level) override { level_ = level; }

    T& getData() { return data_; }

private:
    T data_;
    void* owner_;
    std::mutex mutex_;
    bool finished_ = false;
    Process process_;
    Respond respond_;
    Destroy destroy_;
    int32_t level_ = 2;
};

class ThreadBase;

// What the OS thread runs.
struct ThreadFunction
{
    ThreadBase* owner = nullptr;
};

class Thread : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Thread() = default;
    // Waits for the thread to end, without a time limit.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False for a null function or when a thread exists already; raises the engine exception when
    // the OS refuses the thread.
    bool Init(ThreadFunction* function);

private:
    std::thread handle_;
    ThreadFunction* function_ = nullptr;
};

class ThreadBase
{
public:
    static constexpr int kLevelCount = 3;
    // A request whose processing keeps failing is answered after this many attempts.
    static constexpr uint32_t kMaxProcessAttempts = 64;

    ThreadBase() = default;
    // Shuts a running thread down first: its worker would otherwise wait for requests for ever.
    virtual ~ThreadBase();
    ThreadBase(const ThreadBase&) = delete;
    ThreadBase& operator=(const ThreadBase&) = delete;

    virtual void run();
    virtual void Startup();
    virtual void Shutdown();
    virtual bool isRunning() { return started_; }
    // The request id, or 0 when nothing was queued (stopping, or answered at once in synchronous mode).
    virtual uint32_t addRequest(ThreadEvent* event, bool urgent);
    virtual void cancelAllRequests();
    // Main thread, once per frame.
    virtual void RespondEvents();
    virtual void setPriority(int32_t priority) { priority_ = priority; }
    virtual int32_t getPriority() { return priority_; }
    virtual size_t getRequestCount();
    virtual size_t getResponseCount();
    virtual void setSynchronous(bool synchronous) { synchronous_ = synchronous; }
    virtual void ProcessNextRequest();

    uint32_t getThreadId() const { return threadId_; }

protected:
    ThreadFunction threadFunction_;
    std::atomic<uint32_t> threadId_{0};
    bool started_ = false;
    std::atomic<bool> stopping_{false};
    bool synchronous_ = false;
    uint32_t nextRequestId_ = 0;
    int32_t priority_ = 0;
    Thread* thread_ = nullptr;

    std::deque<Request*> pending_;
    std::deque<Request*> responses_[kLevelCount];
    std::deque<Request*> finished_;
    platform::ManualResetEvent* requestEvent_ = nullptr;
    platform::ManualResetEvent* exitedEvent_ = nullptr;
    std::mutex pendingLock_;
    std::mutex responseLocks_[kLevelCount];
    std::mutex finishedLock_;
};

class StreamThread : public ThreadBase, public Singleton<StreamThread>
{
};

class CalcThread : public ThreadBase
{
public:
    // doneEvent is the engine root's completion event, set after every pass.
    explicit CalcThread(platform::ManualResetEvent* doneEvent);
    ~CalcThread() override;

    void run() override;
    void Startup() override;
    void Shutdown() override;
    void RespondEvents() override;
    void ProcessNextRequest() override {}

    uint32_t addCalcEvent(ThreadEvent* event);
    size_t getCalcEventCount() const { return events_.size(); }
    // Signalled by the main thread to start a pass.
    platform::ManualResetEvent* getStartEvent() { return startEvent_; }

private:
    uint32_t eventCounter_ = 0;
    std::set<ThreadEvent*> events_;
    platform::ManualResetEvent* doneEvent_;
    platform::ManualResetEvent* startEvent_ = nullptr;
    platform::ManualResetEvent* endedEvent_ = nullptr;
};

} // namespace ZELK
