#pragma once

// Engine threads. UThreadBase owns one OS thread with its name, priority, body and a shared stop
// flag, and refuses (with a log line) every wrong lifecycle step:
//   Empty (no body) / NotStarted --start--> Running --stop/tryJoin--> Joined
//                                                   --detach-------> Detached
// A joined or detached thread cannot be restarted. UThread applies names and priorities to the
// OS thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class UThreadBase
{
public:
    enum Status : uint8_t
    {
        Empty = 0,
        NotStarted = 1,
        Running = 2,
        Joined = 3,
        Detached = 4,
    };
    enum Priority : uint32_t
    {
        PriorityLow = 0,
        PriorityNormal = 1,
        PriorityHigh = 2,
    };
    static constexpr uint32_t kInvalidThreadId = 4294967295u;

    using Body = std::function<void(std::atomic<bool>& stopFlag)>;

    UThreadBase();
    UThreadBase(const String& name, Body body);
    virtual ~UThreadBase();
    UThreadBase(const UThreadBase&) = delete;
    UThreadBase& operator=(const UThreadBase&) = delete;

    bool start();
    // Sets the stop flag and joins; the body must return once it sees the flag.
    bool stop();
    bool detach();
    bool assertCanStop();
    bool tryJoin();
    bool tryDetach();

    virtual void setName(const String& name) = 0;
    virtual void setPriority(uint32_t priority) = 0;
    virtual uint32_t getThreadId() = 0;

    const String& getName() const { return name_; }
    uint32_t getPriority() const { return priority_; }
    uint8_t getStatus() const { return status_.load(); }
    bool isStopRequested() const { return stopFlag_->load(); }

protected:
    // The thread's entry; never called by users.
    virtual void run();

    std::thread thread_;
    std::atomic<uint32_t> nativeId_{kInvalidThreadId};
    String name_;
    std::function<void()> body_;
    uint32_t priority_ = PriorityNormal;
    std::atomic<uint8_t> status_{Empty};
    std::shared_ptr<std::atomic<bool>> stopFlag_;
};

class UThread : public UThreadBase
{
public:
    using UThreadBase::UThreadBase;

    void setName(const String& name) override;
    void setPriority(uint32_t priority) override;
    uint32_t getThreadId() override;

    // The calling thread.
    static uint32_t getCurrentThreadId();
    static void setCurrentThreadName(const String& name);
    static void setThreadPriorityImpl(uint32_t priority);

protected:
    static void setThreadPriorityImpl(uint32_t threadId, uint32_t priority);
    static void setThreadNameImpl(std::thread& thread, const String& name);
};

} // namespace ZELK
