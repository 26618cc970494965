#include "Resource/ThreadEventManager.h"

#include <memory>

#include "Log/Log.h"

namespace ZELK {

ThreadEventManager::~ThreadEventManager()
{
    for (auto& key : mEvents)
        for (auto& named : key.second)
            cancel(named.second);
    mEvents.clear();
}

void ThreadEventManager::cancel(Event* event)
{
    if (Request* request = event->getRequest()) {
        request->cancel();
        event->Cancel();
    }
}

void ThreadEventManager::addEvent(uint64_t key, const std::string& name, Callback respond, Callback process)
{
    StreamThread* stream = StreamThread::Instance();
    if (!stream) {
        ZELK_LOG_ERROR("ThreadEventManager::addEvent without a stream thread: %s is not prepared",
                       name.c_str());
        return;
    }
    std::map<std::string, Event*>& named = mEvents[key];
    if (named.count(name))
        return;
    // The completion runs when the thread system destroys the answered event; it finds the
    // manager anew, since a forgotten event may outlive this one.
    auto self = std::make_shared<const Event*>(nullptr);
    auto* event = new Event(nullptr, name, std::move(respond), std::move(process),
                            [key, self](void*, std::string& done) {
                                if (ThreadEventManager* manager = Instance())
                                    manager->completed(key, done, *self);
                            });
    *self = event;
    named[name] = event;
    stream->addRequest(event, false);
}

void ThreadEventManager::removeEvents(uint64_t key)
{
    auto it = mEvents.find(key);
    if (it == mEvents.end())
        return;
    for (auto& named : it->second)
        cancel(named.second);
    mEvents.erase(it);
}

bool ThreadEventManager::removeEvent(uint64_t key, const std::string& name, bool doCancel)
{
    auto it = mEvents.find(key);
    if (it == mEvents.end())
        return true;
    auto named = it->second.find(name);
    if (named == it->second.end())
        return true;
    if (doCancel)
        cancel(named->second);
    it->second.erase(named);
    return true;
}

bool ThreadEventManager::hasEvent(uint64_t key, const std::string& name) const
{
    auto it = mEvents.find(key);
    return it != mEvents.end() && it->second.count(name) != 0;
}

void ThreadEventManager::completed(uint64_t key, const std::string& name, const Event* event)
{
    auto it = mEvents.find(key);
    if (it == mEvents.end())
        return;
    auto named = it->second.find(name);
    if (named != it->second.end() && named->second == event)
        it->second.erase(named);
}

} // namespace ZELK
