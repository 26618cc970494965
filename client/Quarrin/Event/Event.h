#pragma once

// Application events: for each tag type one process-wide list of handlers. Whoever notices the
// happening raises the event, which calls every handler in subscription order. Subscribing hands
// back an unsubscribe action; calling it a second time only logs.

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Log/Log.h"

namespace QUARRIN::EVENT {

template <class Tag, class... Args> class Event
{
public:
    using Handler = std::function<bool(Args...)>;
    using Unsubscribe = std::function<void()>;

    static Unsubscribe subscribe(Handler handler)
    {
        auto& list = handlers();
        auto node = list.insert(list.end(), std::move(handler));
        auto done = std::make_shared<bool>(false);
        return [node, done]() {
            if (*done) {
                const std::string function =
                    std::string("QUARRIN::EVENT::Event<struct ") + Tag::name + ">::Subscription::unsubscribe";
                if (ZELK::Log::isEnabled(ZELK::LogLevel::Warning))
                    ZELK::Log::capture(__FILE__, __LINE__, function.c_str(), ZELK::LogLevel::Warning,
                                       "Event is unsubscribed more than once");
                return;
            }
            if (!handlers().empty())
                handlers().erase(node);
            *done = true;
        };
    }

    // Every handler runs through a copy of its callable, so a handler may unsubscribe itself or
    // another; handlers subscribed while the event is raised wait for the next raise.
    static void raise(Args... args)
    {
        const std::vector<Handler> current(handlers().begin(), handlers().end());
        for (const Handler& handler : current)
            if (handler)
                handler(args...);
    }

    static size_t size() { return handlers().size(); }

private:
    static std::list<Handler>& handlers()
    {
        static std::list<Handler> list;
        return list;
    }
};

} // namespace QUARRIN::EVENT
