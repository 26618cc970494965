#pragma once

// Typed callbacks for objects that are not QObjects, or that need a typed result synchronously.
// A SingleEvent holds at most one handler and returns its result; a MultiEvent calls an ordered
// list of handlers. Handlers are owned by their event; member handlers hold plain pointers, so a
// subscriber disconnects itself before it goes. GUI thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace utils {

template <typename R, typename... Args> class _EvenvHandler
{
public:
    virtual ~_EvenvHandler() = default;
    virtual R Invoke(Args... args) = 0;
};

template <typename C, typename R, typename... Args>
class _MemberEventHandler : public _EvenvHandler<R, Args...>
{
public:
    using Method = R (C::*)(Args...);
    _MemberEventHandler(C* object, Method method) : object_(object), method_(method) {}
    R Invoke(Args... args) override { return (object_->*method_)(args...); }
    bool Is(C* object, Method method) const { return object_ == object && method_ == method; }

private:
    C* object_;
    Method method_;
};

template <typename R, typename... Args> class _LambdaEventHandler : public _EvenvHandler<R, Args...>
{
public:
    _LambdaEventHandler(std::function<R(Args...)> fn, uint64_t key) : fn_(std::move(fn)), key_(key) {}
    R Invoke(Args... args) override { return fn_(args...); }
    uint64_t Key() const { return key_; }

private:
    std::function<R(Args...)> fn_;
    uint64_t key_; // 0: no key
};

template <typename R, typename... Args> class _StaticEventHandler : public _EvenvHandler<R, Args...>
{
public:
    explicit _StaticEventHandler(R (*fn)(Args...)) : fn_(fn) {}
    R Invoke(Args... args) override { return fn_(args...); }

private:
    R (*fn_)(Args...);
};

template <typename R, typename... Args> class SingleEvent
{
public:
    SingleEvent() = default;
    virtual ~SingleEvent() { Clear(); }
    SingleEvent(const SingleEvent&) = delete;
    SingleEvent& operator=(const SingleEvent&) = delete;

    template <typename C> void Connect(C* object, R (C::*method)(Args...))
    {
        Hold(new _MemberEventHandler<C, R, Args...>(object, method));
    }
    void Connect(std::function<R(Args...)> fn)
    {
        Hold(new _LambdaEventHandler<R, Args...>(std::move(fn), 0));
    }
    void Connect(R (*fn)(Args...)) { Hold(new _StaticEventHandler<R, Args...>(fn)); }

    void Clear()
    {
        delete handler_;
        handler_ = nullptr;
    }

    bool IsConnected() const { return handler_ != nullptr; }

    R Fire(Args... args)
    {
        if (!handler_)
            return R();
        return handler_->Invoke(args...);
    }

private:
    void Hold(_EvenvHandler<R, Args...>* handler)
    {
        Clear();
        handler_ = handler;
    }

    _EvenvHandler<R, Args...>* handler_ = nullptr;
};

template <typename R, typename... Args> class MultiEvent;

template <typename... Args> class MultiEvent<void, Args...>
{
public:
    MultiEvent() = default;
    virtual ~MultiEvent() { Clear(); }
    MultiEvent(const MultiEvent&) = delete;
    MultiEvent& operator=(const MultiEvent&) = delete;

    // Connecting a pair again moves it to the end of the list.
    template <typename C> void Connect(C* object, void (C::*method)(Args...))
    {
        Disconnect(object, method);
        handlers_.push_back(new _MemberEventHandler<C, void, Args...>(object, method));
    }

    // A keyed handler replaces the one with the same key; keyless (0) handlers are never replaced.
    void Connect(std::function<void(Args...)> fn, uint64_t key = 0)
    {
        if (key != 0)
            Disconnect(key);
        handlers_.push_back(new _LambdaEventHandler<void, Args...>(std::move(fn), key));
    }

    template <typename C> void Disconnect(C* object, void (C::*method)(Args...))
    {
        RemoveFirst([&](_EvenvHandler<void, Args...>* h) {
            auto* m = dynamic_cast<_MemberEventHandler<C, void, Args...>*>(h);
            return m && m->Is(object, method);
        });
    }

    void Disconnect(uint64_t key)
    {
        RemoveFirst([&](_EvenvHandler<void, Args...>* h) {
            auto* l = dynamic_cast<_LambdaEventHandler<void, Args...>*>(h);
            return l && l->Key() == key;
        });
    }

    // Calls every handler in list order. Handlers may connect and disconnect during the fire: one
    // appended is called in the same fire, one removed ahead of the fire position is skipped.
    // A fire from inside one of this event's own handlers (the same thread) runs nested instead
    // of waiting for the lock it already holds.
    void Fire(Args... args)
    {
        const bool nested = firing_thread_ == std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        if (!nested)
            lock.lock();
        const size_t outer = fire_pos_;
        const std::thread::id outerThread = firing_thread_;
        firing_thread_ = std::this_thread::get_id();
        for (fire_pos_ = 0; fire_pos_ < handlers_.size(); ++fire_pos_)
            handlers_[fire_pos_]->Invoke(args...);
        fire_pos_ = outer;
        firing_thread_ = outerThread;
    }

    void Clear()
    {
        std::unique_lock<std::mutex> lock(mutex_, std::defer_lock);
        if (firing_thread_ != std::this_thread::get_id())
            lock.lock();
        for (auto* h : handlers_)
            delete h;
        handlers_.clear();
    }

    size_t Size() const { return handlers_.size(); }

private:
    template <typename Match> void RemoveFirst(Match match)
    {
        size_t i = 0;
        for (; i < handlers_.size(); ++i) {
            if (match(handlers_[i])) {
                delete handlers_[i];
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        // A removal at or before the handler being called moves the rest one place down; from 0
        // the position wraps and the fire's increment brings it back to 0.
        if (i <= fire_pos_)
            --fire_pos_;
    }

    std::mutex mutex_;
    std::vector<_EvenvHandler<void, Args...>*> handlers_;
    size_t fire_pos_ = 0;
    std::thread::id firing_thread_;
};

} // namespace utils
