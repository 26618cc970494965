#pragma once

// Call thunks: one lua_CFunction per native signature, instantiated from the type of the bound
// pointer. The arguments are converted into temporaries first (so a bad argument is reported before
// the object is looked at), then the object is resolved, the callable is copied out of upvalue 1
// and called, and the result is pushed. The temporaries die after the push. No argument count is
// checked: extra arguments are ignored, missing ones convert like nil.

#include <cstring>
#include <exception>
#include <tuple>
#include <type_traits>
#include <utility>

#include "LuaRegister/Template/ValueShapes.h"

namespace LUA_REGISTER {

// The temporary of one parameter. References and pointers to bound classes hold the resolved
// object; every other parameter holds its converted value.
template <class A, class Enable = void> struct Arg
{
    using Value = std::remove_cv_t<std::remove_reference_t<A>>;
    Value value;
    Arg(lua_State* L, int idx) : value(LuaToCpp<Value>::get(L, idx)) {}
    A pass() { return static_cast<A&&>(value); }
};
template <class A>
struct Arg<
    A, std::enable_if_t<std::is_reference_v<A> && isBoundClass<std::remove_cv_t<std::remove_reference_t<A>>>>>
{
    using Object = std::remove_cv_t<std::remove_reference_t<A>>;
    Object* object;
    Arg(lua_State* L, int idx) : object(LuaToCpp<Object*>::get(L, idx)) {}
    A pass() { return static_cast<A>(*object); }
};

// Pushes a result: a reference to a bound class as its object, anything else by its conversion.
template <class R> void pushResult(lua_State* L, R&& r)
{
    using Value = std::remove_cv_t<std::remove_reference_t<R>>;
    if constexpr (std::is_lvalue_reference_v<R> && isBoundClass<Value>)
        pushPointer(L, &r);
    else
        CppToLua<Value>::push(L, r);
}

// Runs a thunk body; a C++ exception becomes a script error once it has been left (Lua's own
// errors are not std::exceptions and pass through).
template <class Body> int guarded(lua_State* L, Body&& body)
{
    char message[512];
    try {
        return body();
    } catch (const std::exception& e) {
        std::strncpy(message, e.what(), sizeof message - 1);
        message[sizeof message - 1] = '\0';
    }
    return luaL_error(L, "native error: %s", message);
}

// Converts the arguments at first, first+1, ..., then calls f(args...) and pushes its result.
template <class R, class... A, class F, size_t... I>
int callWith(lua_State* L, int first, F&& f, std::index_sequence<I...>)
{
    std::tuple<Arg<A>...> args{Arg<A>(L, first + static_cast<int>(I))...};
    if constexpr (std::is_void_v<R>) {
        f(std::get<I>(args).pass()...);
        return 0;
    } else {
        pushResult<R>(L, f(std::get<I>(args).pass()...));
        return 1;
    }
}

template <class F> F upvalueCallable(lua_State* L)
{
    F f;
    std::memcpy(&f, lua_touserdata(L, lua_upvalueindex(1)), sizeof f);
    return f;
}

// The object of a method at index 1; null (nil, a proxy of another class, an instance of another
// class) is refused before any native code runs.
template <class C> C* selfObject(lua_State* L)
{
    C* self = LuaToCpp<C*>::get(L, 1);
    if (!self)
        raiseNoClass(L);
    return self;
}

// GCC's vptr check reads the adjusted object of a member pointer into a second base as the derived
// class and reports a false error; the call itself is the language's own.
template <class C, class F, class... A>
__attribute__((no_sanitize("vptr"))) decltype(auto) callMember(C* self, F f, A&&... a)
{
    return (self->*f)(std::forward<A>(a)...);
}

template <class F> struct MethodThunk;

template <class C, class R, class... A> struct MethodThunkBody
{
    template <class Invoke> static int run(lua_State* L, Invoke invoke)
    {
        return guarded(L, [&] {
            return callWith<R, A...>(
                L, 2,
                [&](auto&&... a) -> R { return invoke(selfObject<C>(L), std::forward<decltype(a)>(a)...); },
                std::index_sequence_for<A...>());
        });
    }
};

template <class C, class R, class... A> struct MethodThunk<R (C::*)(A...)>
{
    using F = R (C::*)(A...);
    static int call(lua_State* L)
    {
        return MethodThunkBody<C, R, A...>::run(L, [f = upvalueCallable<F>(L)](C* self, auto&&... a) -> R {
            return callMember(self, f, std::forward<decltype(a)>(a)...);
        });
    }
};
template <class C, class R, class... A> struct MethodThunk<R (C::*)(A...) const>
{
    using F = R (C::*)(A...) const;
    static int call(lua_State* L)
    {
        return MethodThunkBody<C, R, A...>::run(L, [f = upvalueCallable<F>(L)](C* self, auto&&... a) -> R {
            return callMember(self, f, std::forward<decltype(a)>(a)...);
        });
    }
};
// A free function whose first parameter is the object, called like a method.
template <class Self, class R, class... A> struct MethodThunk<R (*)(Self, A...)>
{
    using F = R (*)(Self, A...);
    using C = std::remove_cv_t<std::remove_pointer_t<std::remove_reference_t<Self>>>;
    static int call(lua_State* L)
    {
        return MethodThunkBody<C, R, A...>::run(L, [f = upvalueCallable<F>(L)](C* self, auto&&... a) -> R {
            if constexpr (std::is_pointer_v<Self>)
                return f(self, std::forward<decltype(a)>(a)...);
            else
                return f(*self, std::forward<decltype(a)>(a)...);
        });
    }
};

template <class F> struct FunctionThunk;
template <class R, class... A> struct FunctionThunk<R (*)(A...)>
{
    static int call(lua_State* L)
    {
        auto f = reinterpret_cast<R (*)(A...)>(lua_touserdata(L, lua_upvalueindex(1)));
        return guarded(L, [&] { return callWith<R, A...>(L, 1, f, std::index_sequence_for<A...>()); });
    }
};

// Builds a T from the arguments; Lua owns it through a value proxy whose metatable is T's class.
template <class T, class... A> struct ConstructorThunk
{
    static int call(lua_State* L)
    {
        return guarded(L, [&] {
            callWith<void, A...>(
                L, 1,
                [L](auto&&... a) {
                    newProxy<ValProxy<T>>(L, std::make_shared<T>(std::forward<decltype(a)>(a)...));
                    if (lua_getglobal(L, classNameSlot<T>()) == LUA_TTABLE)
                        lua_setmetatable(L, -2);
                    else
                        lua_pop(L, 1);
                },
                std::index_sequence_for<A...>());
            return 1;
        });
    }
};

} // namespace LUA_REGISTER
