#include "Util/SignalEvent.h"

#include <chrono>

namespace ZELK {

void SignalEvent::create(int32_t manualReset)
{
    mHandle = std::make_unique<Handle>();
    mManualReset = manualReset;
}

void SignalEvent::close()
{
    mHandle.reset();
}

bool SignalEvent::set()
{
    if (!mHandle)
        return false;
    {
        std::lock_guard<std::mutex> lock(mHandle->mutex);
        mHandle->set = true;
    }
    mHandle->signalled.notify_all();
    return true;
}

bool SignalEvent::reset()
{
    if (!mHandle)
        return false;
    std::lock_guard<std::mutex> lock(mHandle->mutex);
    mHandle->set = false;
    return true;
}

bool SignalEvent::consume(Handle& h)
{
    if (!h.set)
        return false;
    if (!mManualReset)
        h.set = false;
    return true;
}

bool SignalEvent::isSet()
{
    if (!mHandle)
        return false;
    std::lock_guard<std::mutex> lock(mHandle->mutex);
    return consume(*mHandle);
}

bool SignalEvent::wait(uint32_t milliseconds)
{
    if (!mHandle)
        return false;
    Handle& h = *mHandle;
    std::unique_lock<std::mutex> lock(h.mutex);
    if (milliseconds == kInfinite)
        h.signalled.wait(lock, [&h] { return h.set; });
    else if (!h.signalled.wait_for(lock, std::chrono::milliseconds(milliseconds), [&h] { return h.set; }))
        return false;
    return consume(h);
}

} // namespace ZELK
