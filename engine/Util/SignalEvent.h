#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ZELK {

// A waitable flag with which threads hand work to one another. A manual-reset event stays
// signalled until reset; an automatic one is cleared by the wait or poll that it releases.
class SignalEvent
{
public:
    // The wait time that never ends.
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    // An unsignalled event.
    void create(int32_t manualReset);
    // The owner calls it while no other thread uses the event.
    void close();
    bool set();
    bool reset();
    // Polls without waiting.
    bool isSet();
    // True when the event was signalled within the time.
    bool wait(uint32_t milliseconds);
    bool isCreated() const { return mHandle != nullptr; }

private:
    struct Handle
    {
        std::mutex mutex;
        std::condition_variable signalled;
        bool set = false;
    };
    // Takes the signal of an automatic event; the handle's mutex is held.
    bool consume(Handle& h);

    std::unique_ptr<Handle> mHandle;
    int32_t mManualReset = 0;
};

} // namespace ZELK
