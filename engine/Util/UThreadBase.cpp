#include "Util/UThreadBase.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "Debug/SwitchableProfiler.h"
#include "Log/Log.h"
#include "platform/ThreadControl.h"

namespace ZELK {

UThreadBase::UThreadBase() : stopFlag_(std::make_shared<std::atomic<bool>>(false)) {}

UThreadBase::UThreadBase(const String& name, Body body) : UThreadBase()
{
    name_ = name;
    status_ = NotStarted;
    body_ = [flag = stopFlag_, body = std::move(body)] { body(*flag); };
}

UThreadBase::~UThreadBase()
{
    if (status_ == Running)
        ZELK_LOG_WARNING("UThread %s is destructed while it's still running", name_.c_str());
    // An OS thread left running outlives its object: run() touches nothing of it after the body.
    if (thread_.joinable())
        thread_.detach();
}

bool UThreadBase::start()
{
    switch (status_.load()) {
    case Empty:
        ZELK_LOG_ERROR("Failed to start UThread: UThread is empty");
        return false;
    case NotStarted:
        break;
    case Running:
        ZELK_LOG_ERROR("Failed to start UThread: UThread is already running");
        return false;
    case Joined:
        ZELK_LOG_ERROR("Failed to start UThread: UThread is already joined");
        return false;
    case Detached:
        ZELK_LOG_ERROR("Failed to start UThread: UThread is already detached");
        return false;
    default:
        ZELK_LOG_ERROR("Failed to start UThread: Unknown UThread status %d", status_.load());
        return false;
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        ZELK_LOG_ERROR("%s", e.what());
        return false;
    }
    // The OS id is known once the thread runs; names and priorities need it.
    while (nativeId_.load() == kInvalidThreadId)
        std::this_thread::yield();
    status_ = Running;
    setName(name_);
    setPriority(priority_);
    return true;
}

void UThreadBase::run()
{
    // Registers the thread with the profiler while profiling is on.
    SwitchableProfiler profile(__FILE__, __LINE__, SwitchableProfiler::thread, name_.c_str());
    std::function<void()> body = body_;
    status_ = Running;
    nativeId_ = platform::currentThreadId();
    body();
}

bool UThreadBase::stop()
{
    if (!assertCanStop())
        return false;
    *stopFlag_ = true;
    return tryJoin();
}

bool UThreadBase::detach()
{
    if (!assertCanStop())
        return false;
    return tryDetach();
}

bool UThreadBase::assertCanStop()
{
    switch (status_.load()) {
    case Running:
        return true;
    case Empty:
        ZELK_LOG_ERROR("Failed to stop UThread: UThread is empty");
        return false;
    case NotStarted:
        ZELK_LOG_ERROR("Failed to stop UThread: UThread is not started");
        return false;
    case Joined:
        ZELK_LOG_ERROR("Failed to stop UThread: UThread is already joined");
        return false;
    case Detached:
        ZELK_LOG_ERROR("Failed to stop UThread: UThread is already detached");
        return false;
    default:
        ZELK_LOG_ERROR("Failed to stop UThread: Unknown UThread status %d", status_.load());
        return false;
    }
}

bool UThreadBase::tryJoin()
{
    bool ok = true;
    try {
        thread_.join();
    } catch (const std::system_error& e) {
        ZELK_LOG_ERROR("%s", e.what());
        ok = false;
    }
    status_ = Joined;
    return ok;
}

bool UThreadBase::tryDetach()
{
    bool ok = true;
    try {
        thread_.detach();
    } catch (const std::system_error& e) {
        ZELK_LOG_ERROR("%s", e.what());
        ok = false;
    }
    status_ = Detached;
    return ok;
}

void UThread::setName(const String& name)
{
    name_ = name;
    if (status_ == Running)
        setThreadNameImpl(thread_, name_);
}

void UThread::setPriority(uint32_t priority)
{
    priority_ = priority;
    if (status_ == Running)
        setThreadPriorityImpl(nativeId_.load(), priority);
}

uint32_t UThread::getThreadId()
{
    return status_ == Running ? nativeId_.load() : kInvalidThreadId;
}

uint32_t UThread::getCurrentThreadId()
{
    return platform::currentThreadId();
}

void UThread::setCurrentThreadName(const String& name)
{
    platform::setCurrentThreadName(name.c_str());
}

void UThread::setThreadPriorityImpl(uint32_t priority)
{
    setThreadPriorityImpl(platform::currentThreadId(), priority);
}

void UThread::setThreadPriorityImpl(uint32_t threadId, uint32_t priority)
{
    int step;
    switch (priority) {
    case PriorityLow:
        step = -2;
        break;
    case PriorityNormal:
        step = 0;
        break;
    case PriorityHigh:
        step = 2;
        break;
    default:
        ZELK_LOG_ERROR("unsupported priority value %d", static_cast<int>(priority));
        return;
    }
    // Raising a priority needs privileges the process may not have: the thread then runs as it is.
    if (!platform::setThreadPriority(static_cast<pid_t>(threadId), step))
        ZELK_LOG_WARNING("Thread %u keeps its priority: %s", threadId, std::strerror(errno));
}

void UThread::setThreadNameImpl(std::thread& thread, const String& name)
{
    if (thread.joinable())
        platform::setThreadName(thread.native_handle(), name.c_str());
}

} // namespace ZELK
