#include "UI/GUIEventSet.h"

#include <stdexcept>

#include "Util/StringUtil.h"

namespace ZELK {

GlobalEventHook EventSet::globalEventHook = nullptr;
GUIScriptModule* EventSet::scriptModule = nullptr;

void BoundSlot::disconnect()
{
    if (slot)
        *slot = nullptr;
    if (Event* e = event) {
        event = nullptr;
        e->unsubscribe(*this);
    }
}

Event::~Event()
{
    for (auto& entry : connections_) {
        const auto& bound = entry.second.boundSlot();
        bound->event = nullptr;
        if (bound->slot)
            *bound->slot = nullptr;
    }
    connections_.clear();
}

Connection Event::subscribe(uint32_t group, SubscriberSlot slot)
{
    Connection c(std::make_shared<BoundSlot>(group, std::move(slot), this));
    connections_.emplace_hint(connections_.upper_bound(group), group, c);
    return c;
}

void Event::fire(EventArgs& args)
{
    // Work on a snapshot: subscribers may disconnect themselves or others, or subscribe anew,
    // while the walk runs. Each callable is held for the length of its own call.
    std::vector<std::shared_ptr<SubscriberSlot>> snapshot;
    snapshot.reserve(connections_.size());
    for (const auto& entry : connections_)
        snapshot.push_back(entry.second.boundSlot()->slot);
    for (const auto& slot : snapshot) {
        if (!*slot)
            continue; // disconnected earlier in this walk
        const SubscriberSlot call = *slot;
        if (call(args))
            ++args.handled;
    }
}

void Event::unsubscribe(const BoundSlot& slot)
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it)
        if (*it->second.boundSlot() == slot) {
            connections_.erase(it);
            return;
        }
}

EventSet::~EventSet()
{
    removeAllEvents();
}

void EventSet::addEvent(const GUIString& name)
{
    if (events_.count(name))
        throw std::runtime_error(
            StringUtil::Format("An event named '%s' already exists in the EventSet.", name.c_str()).c_str());
    events_.emplace(name, std::make_unique<Event>(name));
}

Event* EventSet::getEventObject(const GUIString& name, bool autoAdd)
{
    auto it = events_.find(name);
    if (it != events_.end())
        return it->second.get();
    if (!autoAdd)
        return nullptr;
    addEvent(name);
    return events_.find(name)->second.get();
}

void EventSet::removeAllEvents()
{
    // Moved out first: a subscriber's destructor reached from here must see an empty set.
    auto events = std::move(events_);
    events_.clear();
    events.clear();
}

Connection EventSet::subscribeEvent(const GUIString& name, uint32_t group, SubscriberSlot slot)
{
    return getEventObject(name, true)->subscribe(group, std::move(slot));
}

Connection EventSet::subscribeEvent(const GUIString& name, SubscriberSlot slot)
{
    return subscribeEvent(name, kUngrouped, std::move(slot));
}

Connection EventSet::subscribeScriptedEvent(const GUIString& name, uint32_t group, int32_t functionRef)
{
    if (!scriptModule)
        throw std::runtime_error("[EventSet::subscribeScriptedEvent] No scripting module is available");
    return scriptModule->subscribeEvent(this, name, group, functionRef);
}

Connection EventSet::subscribeScriptedEvent(const GUIString& name, int32_t functionRef)
{
    return subscribeScriptedEvent(name, kUngrouped, functionRef);
}

int EventSet::fireEvent(const GUIString& name, EventArgs& args, const GUIString&)
{
    auto it = events_.find(name);
    if (it != events_.end())
        it->second->fire(args);
    return globalEventHook ? globalEventHook(this, name, args) : 0;
}

} // namespace ZELK
