#include "Resource/ZelkThread.h"

#include <algorithm>
#include <system_error>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "Object/Exception.h"
#include "Object/Root.h"
#include "Util/Timer.h"
#include "Util/UThreadBase.h"

namespace ZELK {

namespace {

// Milliseconds of the engine timer, 0 without one.
uint32_t rootMilliseconds(const Root* root)
{
    Timer* timer = root ? root->getTimer() : nullptr;
    return timer ? static_cast<uint32_t>(timer->getMilliseconds()) : 0;
}

// Creates and starts the OS thread; on any failure nothing is left behind.
bool startThread(Thread*& thread, ThreadFunction& function)
{
    thread = new Thread;
    bool ok = false;
    try {
        ok = thread->Init(&function);
    } catch (...) {
        delete thread;
        thread = nullptr;
        throw;
    }
    if (!ok) {
        delete thread;
        thread = nullptr;
    }
    return ok;
}

} // namespace

Request::~Request()
{
    if (event_ && event_->IsAutoDestroy()) {
        event_->OnAutoDestroy();
        delete event_;
    }
}

void Request::attach(ThreadEvent* event)
{
    event_ = event;
    event->request_ = this;
}

Thread::~Thread()
{
    if (handle_.joinable())
        handle_.join();
}

bool Thread::Init(ThreadFunction* function)
{
    if (!function || handle_.joinable())
        return false;
    function_ = function;
    try {
        handle_ = std::thread([function] { function->owner->run(); });
    } catch (const std::system_error&) {
        ZELK_EXCEPT("Error: _beginthreadex fail! Thread::Init");
    }
    return true;
}

ThreadBase::~ThreadBase()
{
    ThreadBase::Shutdown();
    // Requests queued on a thread that never started are destroyed unanswered.
    for (Request* r : pending_)
        delete r;
    pending_.clear();
    delete requestEvent_;
    delete exitedEvent_;
}

void ThreadBase::Startup()
{
    if (started_)
        return;
    stopping_ = false;
    threadFunction_.owner = this;
    requestEvent_ = new platform::ManualResetEvent;
    exitedEvent_ = new platform::ManualResetEvent;
    if (!startThread(thread_, threadFunction_)) {
        delete requestEvent_;
        requestEvent_ = nullptr;
        delete exitedEvent_;
        exitedEvent_ = nullptr;
        ZELK_EXCEPT("Error: Init thread fail! EEThreadManager::Startup");
    }
    started_ = true;
    ZELK_LOG_INFO("Thread Pool Startuped");
}

void ThreadBase::Shutdown()
{
    if (!started_)
        return;
    cancelAllRequests();
    {
        std::lock_guard<std::mutex> lock(finishedLock_);
        for (Request* r : finished_)
            delete r;
        finished_.clear();
    }
    {
        std::lock_guard<std::mutex> lock(pendingLock_);
        for (Request* r : pending_)
            delete r;
        pending_.clear();
    }
    stopping_ = true;
    requestEvent_->set();
    exitedEvent_->wait();
    exitedEvent_->reset();
    delete thread_;
    thread_ = nullptr;
    delete requestEvent_;
    requestEvent_ = nullptr;
    delete exitedEvent_;
    exitedEvent_ = nullptr;

    // What was processed is still answered; cancelled requests are only destroyed.
    for (int level = kLevelCount - 1; level >= 0; --level) {
        std::lock_guard<std::mutex> lock(responseLocks_[level]);
        for (Request* r : responses_[level]) {
            if (!r->isCancelled())
                r->getEvent()->RespondEvent();
            delete r;
        }
        responses_[level].clear();
    }
    started_ = false;
    ZELK_LOG_INFO("Stream thread Ended.");
}

void ThreadBase::run()
{
    threadId_ = UThread::getCurrentThreadId();
    while (!stopping_) {
        bool empty;
        {
            std::lock_guard<std::mutex> lock(pendingLock_);
            empty = pending_.empty();
        }
        if (empty) {
            requestEvent_->wait();
            requestEvent_->reset();
            if (stopping_)
                break;
        }
        ProcessNextRequest();
    }
    exitedEvent_->set();
}

uint32_t ThreadBase::addRequest(ThreadEvent* event, bool urgent)
{
    if (stopping_)
        return 0;
    if (synchronous_) {
        event->ProcessEvent();
        event->RespondEvent();
        if (event->IsAutoDestroy())
            delete event;
        return 0;
    }
    Request* request = new Request(++nextRequestId_);
    request->attach(event);
    {
        std::lock_guard<std::mutex> lock(pendingLock_);
        if (urgent)
            pending_.push_front(request);
        else
            pending_.push_back(request);
    }
    // Before Startup there is no worker to wake: the request waits and runs once it starts.
    if (requestEvent_)
        requestEvent_->set();
    return request->getId();
}

void ThreadBase::cancelAllRequests()
{
    std::lock_guard<std::mutex> lock(pendingLock_);
    for (Request* r : pending_)
        r->cancel();
}

void ThreadBase::ProcessNextRequest()
{
    std::unique_lock<std::mutex> pendingLock(pendingLock_);
    if (pending_.empty())
        return;
    Request* r = pending_.front();
    pending_.pop_front();
    if (r->isCancelled()) {
        std::lock_guard<std::mutex> finishedLock(finishedLock_);
        finished_.push_back(r);
        return;
    }
    pendingLock.unlock();

    ThreadEvent* e = r->getEvent();
    if (!e->ProcessEvent() && e->IsRetryOnProcessFail()) {
        // Retrying for ever would spin this thread; after a bounded number of attempts the event
        // is answered like one that does not retry.
        if (++r->processFailures < kMaxProcessAttempts) {
            std::lock_guard<std::mutex> lock(pendingLock_);
            pending_.push_back(r);
            return;
        }
        ZELK_LOG_WARNING("ThreadEvent %u failed to process %u times, answered without it", r->getId(),
                         kMaxProcessAttempts);
    }

    const int32_t level = e->GetLevel();
    if (static_cast<uint32_t>(level) >= static_cast<uint32_t>(kLevelCount)) {
        delete r;
        ZELK_LOG_WARNING("ThreadEvent GetLevel() is %d, out of range 0 ~ E_MAX_COUNT !", level);
        return;
    }
    std::lock_guard<std::mutex> lock(responseLocks_[level]);
    if (!stopping_)
        responses_[level].push_back(r);
    else
        delete r; // processed while stopping: released without an answer
}

void ThreadBase::RespondEvents()
{
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::function,
                               "ZELK::ThreadBase::RespondEvents");
    {
        std::lock_guard<std::mutex> lock(finishedLock_);
        for (Request* r : finished_)
            delete r;
        finished_.clear();
    }
    const size_t total = getResponseCount();
    if (total == 0)
        return;

    const Root* root = Root::getSingletonPtr();
    const uint32_t max = root ? root->getThreadRespondEventMaxNum() : 99;
    const uint32_t budget = root ? root->getMaxEventsHandleTime() : 4294967295u;
    const size_t n = std::min<size_t>(total, max);

    for (int level = kLevelCount - 1; level >= 0; --level) {
        if (n == 0)
            continue;
        const uint32_t start = rootMilliseconds(root);
        uint32_t now = start;
        size_t handled = 0;
        for (;;) {
            ++handled;
            if (now - start >= budget)
                break;
            std::lock_guard<std::mutex> lock(responseLocks_[level]);
            std::deque<Request*>& queue = responses_[level];
            if (queue.empty())
                break;
            Request* r = queue.front();
            queue.pop_front();
            if (r->isCancelled()) {
                delete r;
            } else {
                ThreadEvent* e = r->getEvent();
                if (e->RespondEvent() || e->IsDropOnRespondFail())
                    delete r;
                else if (e->IsRequeueToBack())
                    queue.push_back(r);
                else
                    queue.push_front(r);
            }
            now = rootMilliseconds(root);
            if (handled >= n)
                break;
        }
    }
}

size_t ThreadBase::getRequestCount()
{
    std::lock_guard<std::mutex> lock(pendingLock_);
    return pending_.size();
}

size_t ThreadBase::getResponseCount()
{
    size_t count = 0;
    for (int level = kLevelCount - 1; level >= 0; --level) {
        std::lock_guard<std::mutex> lock(responseLocks_[level]);
        count += responses_[level].size();
    }
    return count;
}

CalcThread::CalcThread(platform::ManualResetEvent* doneEvent) : doneEvent_(doneEvent) {}

CalcThread::~CalcThread()
{
    Shutdown();
    delete startEvent_;
    delete endedEvent_;
}

void CalcThread::Startup()
{
    if (started_)
        return;
    stopping_ = false;
    threadFunction_.owner = this;
    startEvent_ = new platform::ManualResetEvent;
    endedEvent_ = new platform::ManualResetEvent;
    if (!startThread(thread_, threadFunction_)) {
        delete startEvent_;
        startEvent_ = nullptr;
        delete endedEvent_;
        endedEvent_ = nullptr;
        ZELK_EXCEPT("Error: Init thread fail! CalcThread::Startup");
    }
    started_ = true;
    ZELK_LOG_INFO("CalcThread Started");
}

void CalcThread::Shutdown()
{
    if (!started_)
        return;
    stopping_ = true;
    startEvent_->set();
    endedEvent_->wait();
    endedEvent_->reset();
    delete thread_;
    thread_ = nullptr;
    delete startEvent_;
    startEvent_ = nullptr;
    delete endedEvent_;
    endedEvent_ = nullptr;
    for (ThreadEvent* e : events_)
        delete e;
    events_.clear();
    eventCounter_ = 0;
    started_ = false;
    ZELK_LOG_INFO("CalcThread thread Ended.");
}

void CalcThread::run()
{
    threadId_ = UThread::getCurrentThreadId();
    // One done signal before the first pass, so the main thread's first wait ends at once.
    doneEvent_->set();
    startEvent_->wait();
    startEvent_->reset();
    while (!stopping_) {
        for (auto it = events_.begin(); it != events_.end();) {
            ThreadEvent* e = *it;
            if (e->ProcessEvent()) {
                ++it;
                continue;
            }
            it = events_.erase(it);
            --eventCounter_;
            delete e;
        }
        doneEvent_->set();
        startEvent_->wait();
        startEvent_->reset();
    }
    endedEvent_->set();
}

void CalcThread::RespondEvents()
{
    for (ThreadEvent* e : events_)
        e->RespondEvent();
}

uint32_t CalcThread::addCalcEvent(ThreadEvent* event)
{
    events_.insert(event);
    return ++eventCounter_;
}

} // namespace ZELK
