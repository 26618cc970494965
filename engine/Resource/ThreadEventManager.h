#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Resource/ZelkThread.h"
#include "Util/Singleton.h"

namespace ZELK {

// The background work engine objects started on the stream thread, keyed by the owner (its
// address) and a name, so that the same work starts once and an owner can cancel what it started
// when it goes away. Main thread only.
class ThreadEventManager : public Singleton<ThreadEventManager>
{
public:
    using Callback = std::function<bool(std::string&)>;
    using Event = CommonThreadEvent<std::string>;

    ThreadEventManager() = default;
    // Cancels every pending event.
    ~ThreadEventManager() override;

    // Starts the work unless the key already has pending work of that name.
    void addEvent(uint64_t key, const std::string& name, Callback respond, Callback process);
    // Forgets and cancels every event of the key.
    void removeEvents(uint64_t key);
    // Forgets one event, cancelling it when asked; true in every case.
    bool removeEvent(uint64_t key, const std::string& name, bool cancel);
    bool hasEvent(uint64_t key, const std::string& name) const;

private:
    static void cancel(Event* event);
    // A finished event leaves the registry only while it is still the event registered there: a
    // forgotten event that finishes late must not take a newer one of the same name with it.
    void completed(uint64_t key, const std::string& name, const Event* event);

    std::map<uint64_t, std::map<std::string, Event*>> mEvents;
};

} // namespace ZELK
