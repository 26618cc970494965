#pragma once

// Named events of GUI windows: an event set maps names to events, an event keeps its subscribers
// ordered by group (unsigned, ascending) and, within a group, by subscription order. A subscriber
// keeps a Connection, a shared handle to its subscription, to disconnect it later.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Math/Vector2.h"
#include "Util/GUIString.h"

namespace ZELK {

class GUIWindow;
class Touch;
class Event;
class EventSet;

struct EventArgs
{
    virtual ~EventArgs() = default;
    // How many subscribers answered true.
    uint32_t handled = 0;
};

struct WindowEventArgs : EventArgs
{
    explicit WindowEventArgs(GUIWindow* w) : window(w) {}
    GUIWindow* window;
};

struct MouseEventArgs : WindowEventArgs
{
    MouseEventArgs(GUIWindow* w, int64_t id, const Vector2& p) : WindowEventArgs(w), touchId(id), position(p)
    {
    }
    int64_t touchId;
    Vector2 position;
};

struct TouchEventArgs : WindowEventArgs
{
    TouchEventArgs(GUIWindow* w, Touch* t) : WindowEventArgs(w), touch(t) {}
    Touch* touch;
};

struct EditInputArgs : WindowEventArgs
{
    EditInputArgs(GUIWindow* w, int32_t r) : WindowEventArgs(w), reason(r) {}
    int32_t reason;
};

struct ScrollEventArgs : EventArgs
{
    explicit ScrollEventArgs(float o) : offset(o) {}
    float offset;
};

using SubscriberSlot = std::function<bool(const EventArgs&)>;

// One subscription: its group, its callable (empty once disconnected) and the event holding it.
class BoundSlot
{
public:
    BoundSlot(uint32_t group, SubscriberSlot slot, Event* event)
        : group(group), slot(std::make_shared<SubscriberSlot>(std::move(slot))), event(event)
    {
    }
    ~BoundSlot() { disconnect(); }

    bool connected() const { return slot && *slot; }
    void disconnect();
    bool operator==(const BoundSlot& o) const { return slot == o.slot; }

    uint32_t group;
    std::shared_ptr<SubscriberSlot> slot;
    Event* event;
};

// The subscriber's handle; copies share the subscription. Default-constructed: never connected.
class Connection
{
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<BoundSlot> b) : bound_(std::move(b)) {}
    bool connected() const { return bound_ && bound_->connected(); }
    void disconnect()
    {
        if (bound_)
            bound_->disconnect();
    }
    const std::shared_ptr<BoundSlot>& boundSlot() const { return bound_; }

private:
    std::shared_ptr<BoundSlot> bound_;
};

class Event
{
public:
    explicit Event(const GUIString& name) : name_(name) {}
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Connection subscribe(uint32_t group, SubscriberSlot slot);
    // Calls every subscriber in order; a subscriber disconnected during the walk (by itself or
    // another) is not called, one added during the walk waits for the next firing.
    void fire(EventArgs& args);
    void unsubscribe(const BoundSlot& slot);
    const GUIString& getName() const { return name_; }
    size_t subscriberCount() const { return connections_.size(); }

private:
    GUIString name_;
    std::multimap<uint32_t, Connection> connections_;
};

// The script side answers scripted subscriptions; installed by the GUI system's owner.
class GUIScriptModule
{
public:
    virtual ~GUIScriptModule() = default;
    virtual Connection subscribeEvent(EventSet* target, const GUIString& name, uint32_t group,
                                      int32_t functionRef) = 0;
};

using GlobalEventHook = int (*)(EventSet* set, const GUIString& name, EventArgs& args);

class EventSet
{
public:
    static constexpr uint32_t kUngrouped = 0xFFFFFFFFu;

    EventSet() = default;
    virtual ~EventSet();
    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;

    // Throws std::runtime_error when the name exists already.
    void addEvent(const GUIString& name);
    Event* getEventObject(const GUIString& name, bool autoAdd = false);
    void removeAllEvents();

    virtual Connection subscribeEvent(const GUIString& name, uint32_t group, SubscriberSlot slot);
    virtual Connection subscribeEvent(const GUIString& name, SubscriberSlot slot);
    // Throws std::runtime_error when no script module is installed.
    virtual Connection subscribeScriptedEvent(const GUIString& name, uint32_t group, int32_t functionRef);
    virtual Connection subscribeScriptedEvent(const GUIString& name, int32_t functionRef);
    // Fires the event (when anybody subscribed), then the global hook; the hook's answer or 0.
    virtual int fireEvent(const GUIString& name, EventArgs& args,
                          const GUIString& eventNamespace = GUIString());

    static GlobalEventHook globalEventHook;
    static GUIScriptModule* scriptModule;

private:
    std::map<GUIString, std::unique_ptr<Event>> events_;
};

// The same event machinery under the name other engine parts use.
using GUIEvent = Event;

} // namespace ZELK
