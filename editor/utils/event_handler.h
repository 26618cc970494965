#pragma once

// Callable handlers behind one abstract signature: a std::function, a plain function or a member
// function bound to its receiver. Owners keep them by base pointer and call Invoke.

#include <functional>
#include <utility>

namespace utils {

template <typename R, typename... Args> class _EvenvHandler
{
public:
    virtual ~_EvenvHandler() = default;
    virtual R Invoke(Args... args) = 0;
};

template <typename R, typename... Args> class _LambdaEventHandler : public _EvenvHandler<R, Args...>
{
public:
    explicit _LambdaEventHandler(std::function<R(Args...)> function) : function(std::move(function)) {}
    R Invoke(Args... args) override { return function(std::forward<Args>(args)...); }

private:
    std::function<R(Args...)> function;
};

template <typename R, typename... Args> class _StaticEventHandler : public _EvenvHandler<R, Args...>
{
public:
    using Function = R (*)(Args...);
    explicit _StaticEventHandler(Function function) : function(function) {}
    R Invoke(Args... args) override { return function(std::forward<Args>(args)...); }

private:
    Function function;
};

template <typename T, typename R, typename... Args>
class _MemberEventHandler : public _EvenvHandler<R, Args...>
{
public:
    using Method = R (T::*)(Args...);
    _MemberEventHandler(T* receiver, Method method) : receiver(receiver), method(method) {}
    R Invoke(Args... args) override { return (receiver->*method)(std::forward<Args>(args)...); }

private:
    T* receiver;
    Method method;
};

} // namespace utils
