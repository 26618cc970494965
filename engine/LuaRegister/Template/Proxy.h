#pragma once

// Native objects in Lua: every one is a full userdata holding one proxy, whose kind says who owns
// the object. Pushers make proxies with the class table of the object's class as metatable;
// ProxyDataToCpp gets the object back, checking that the userdata is one of ours (never reading a
// foreign or light userdata as a proxy) and that its class is the one asked for or derives from it.

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

#include <lua.hpp>

#include "LuaRegister/Template/ClassInfo.h"
#include "LuaRegister/Template/Util/ClassName.h"
#include "Util/Ref.h"

namespace LUA_REGISTER {

enum class ProxyKind : uint8_t
{
    Pointer,
    Value,
    Shared,
    AutoRef,
    Handle,
};

class ProxyImpl
{
public:
    virtual ~ProxyImpl() = default;
    // True when the proxy holds its object through a heap shared pointer.
    virtual bool isShared() const { return false; }
    // The held shared pointer (shared kinds), so that a shared parameter can share the ownership.
    virtual std::shared_ptr<void> sharedObject() const { return {}; }
    // The object a handle names now, null when the handle is stale (handle kind).
    virtual void* resolveHandle() const { return nullptr; }

    // The object address in the meaning of the kind: the object (pointer kind), the heap shared
    // pointer (value and shared kinds), null (reference and handle kinds).
    void* object = nullptr;
    ProxyKind kind;
    // The type the object was pushed as, and the object seen as that type.
    const ClassInfo* info;
    void* typed = nullptr;
    // The object's run-time class when it is a bound class other than the pushed type.
    const ClassInfo* dynamicInfo = nullptr;
    void* dynamicTyped = nullptr;

protected:
    ProxyImpl(ProxyKind k, const ClassInfo* i) : kind(k), info(i) {}

    template <class T> void bindObject(T* p)
    {
        typed = p;
        if constexpr (std::is_polymorphic_v<T>) {
            if (p && typeid(*p) != typeid(T)) {
                dynamicInfo = findClassInfo(typeid(*p));
                if (dynamicInfo)
                    dynamicTyped = dynamic_cast<void*>(p);
            }
        }
    }
};

template <class T> class PtrProxy final : public ProxyImpl
{
public:
    explicit PtrProxy(T* p) : ProxyImpl(ProxyKind::Pointer, &classInfoOf<T>())
    {
        object = p;
        bindObject(p);
    }
};

// Value and shared-pointer proxies differ only in how the shared pointer was obtained.
template <class T, ProxyKind K> class SharedHolder : public ProxyImpl
{
public:
    explicit SharedHolder(std::shared_ptr<T> p) : ProxyImpl(K, &classInfoOf<T>())
    {
        auto* held = new std::shared_ptr<T>(std::move(p));
        object = held;
        bindObject(held->get());
    }
    ~SharedHolder() override { delete static_cast<std::shared_ptr<T>*>(object); }
    bool isShared() const override { return true; }
    std::shared_ptr<void> sharedObject() const override { return *static_cast<std::shared_ptr<T>*>(object); }
};

// Lua owns a copy of a value (or an object a constructor built).
template <class T> class ValProxy final : public SharedHolder<T, ProxyKind::Value>
{
public:
    using SharedHolder<T, ProxyKind::Value>::SharedHolder;
};

// Lua shares ownership with the native side.
template <class T> class Shared_PtrProxy final : public SharedHolder<T, ProxyKind::Shared>
{
public:
    using SharedHolder<T, ProxyKind::Shared>::SharedHolder;
};

// Lua holds one reference of an intrusively counted object.
template <class T> class AutoRefProxy final : public ProxyImpl
{
public:
    explicit AutoRefProxy(ZELK::Ref<T> r)
        : ProxyImpl(ProxyKind::AutoRef, &classInfoOf<T>()), ref(std::move(r))
    {
        bindObject(ref.get());
    }
    ~AutoRefProxy() override { ref.reset(); }

    ZELK::Ref<T> ref;
};

// Objects that live in a handle table (GUI windows): a type specialises HandleTraits with
// `static uint32_t handleOf(const T*)` and `static T* find(uint32_t)` (null for a stale handle).
template <class T, class Enable = void> struct HandleTraits
{
    static constexpr bool bound = false;
};

template <class T> class RestrictedHandleProxy final : public ProxyImpl
{
public:
    explicit RestrictedHandleProxy(T* p)
        : ProxyImpl(ProxyKind::Handle, &classInfoOf<T>()), handle(HandleTraits<T>::handleOf(p))
    {
    }
    void* resolveHandle() const override { return HandleTraits<T>::find(handle); }

    uint32_t handle;
};

// --- Identification and errors --------------------------------------------------------------------

// The user value that marks a userdata as a live proxy. Cleared when the proxy is destroyed, so a
// collected or explicitly finalised proxy is never used again.
const void* proxyTag();

// The proxy at idx, or null when the value is no live proxy of ours.
inline ProxyImpl* toProxy(lua_State* L, int idx)
{
    if (lua_type(L, idx) != LUA_TUSERDATA)
        return nullptr;
    lua_getuservalue(L, idx);
    const bool ours = lua_touserdata(L, -1) == proxyTag();
    lua_pop(L, 1);
    return ours ? static_cast<ProxyImpl*>(lua_touserdata(L, idx)) : nullptr;
}

// "\n no class at first argument. (forgot ':' expression ?)" with Lua's traceback.
[[noreturn]] void raiseNoClass(lua_State* L);
[[noreturn]] void raiseError(lua_State* L, const char* format, int index = 0);

// The proxy's object seen as `target`; null when its class is not target or a descendant, or when
// its handle is stale.
void* proxyObjectAs(const ProxyImpl* proxy, const ClassInfo* target);

// --- Pushing --------------------------------------------------------------------------------------

template <class T> char* classNameSlot()
{
    static char slot[256];
    return slot;
}

// Sets the metatable of the userdata on top: the class table recorded for the run-time type's
// name, else the global named by the static type's slot.
void setObjectMetatable(lua_State* L, const char* runtimeTypeName, const char* staticSlot);

template <class Proxy, class... Args> Proxy* newProxy(lua_State* L, Args&&... args)
{
    void* block = lua_newuserdata(L, sizeof(Proxy));
    Proxy* proxy = new (block) Proxy(std::forward<Args>(args)...);
    lua_pushlightuserdata(L, const_cast<void*>(proxyTag()));
    lua_setuservalue(L, -2);
    return proxy;
}

template <class T> const char* runtimeTypeName(const T* p)
{
    if constexpr (std::is_polymorphic_v<T>)
        return typeid(*p).name();
    else
        return typeid(T).name();
}

template <class T> void pushPointer(lua_State* L, T* p)
{
    using U = std::remove_cv_t<T>;
    if (!p)
        return lua_pushnil(L);
    newProxy<PtrProxy<U>>(L, const_cast<U*>(p));
    setObjectMetatable(L, runtimeTypeName(p), classNameSlot<U>());
}

template <class T> void pushShared(lua_State* L, const std::shared_ptr<T>& p)
{
    using U = std::remove_cv_t<T>;
    if (!p)
        return lua_pushnil(L);
    newProxy<Shared_PtrProxy<U>>(L, std::const_pointer_cast<U>(p));
    setObjectMetatable(L, runtimeTypeName(p.get()), classNameSlot<U>());
}

template <class T> void pushRef(lua_State* L, const ZELK::Ref<T>& r)
{
    if (!r)
        return lua_pushnil(L);
    newProxy<AutoRefProxy<T>>(L, r);
    setObjectMetatable(L, runtimeTypeName(r.get()), classNameSlot<T>());
}

// A copy owned by Lua; the metatable is always that of the static type.
template <class T> void pushValue(lua_State* L, T value)
{
    using U = std::remove_cv_t<T>;
    newProxy<ValProxy<U>>(L, std::make_shared<U>(std::move(value)));
    setObjectMetatable(L, typeid(U).name(), classNameSlot<U>());
}

template <class T> void pushHandle(lua_State* L, T* p)
{
    if (!p)
        return lua_pushnil(L);
    newProxy<RestrictedHandleProxy<T>>(L, p);
    setObjectMetatable(L, runtimeTypeName(p), classNameSlot<T>());
}

// --- Getting the object back ----------------------------------------------------------------------

template <class P> struct ProxyDataToCpp;

// Plain pointers (also references, and the object of a method at index 1). Objects held by a
// shared pointer are taken only at index 1: elsewhere the callee might keep a pointer that Lua
// frees.
template <class T> struct ProxyDataToCpp<T*>
{
    using U = std::remove_cv_t<T>;

    static U* get(lua_State* L, int idx)
    {
        if constexpr (HandleTraits<U>::bound) {
            ProxyImpl* proxy = toProxy(L, idx);
            if (!proxy) {
                if (lua_type(L, idx) != LUA_TUSERDATA)
                    raiseNoClass(L);
                raiseError(L, "type does not match. stack index %d", idx);
            }
            if (proxy->kind != ProxyKind::Handle)
                raiseError(L, "type does not match. stack index %d", idx);
            void* object = proxy->resolveHandle();
            if (!object)
                raiseError(L, "access object by invalid handle. stack index %d", idx);
            object = castObject(proxy->info, object, &classInfoOf<U>());
            if (!object)
                raiseError(L, "type does not match. stack index %d", idx);
            return static_cast<U*>(object);
        } else {
            ProxyImpl* proxy = toProxy(L, idx);
            if (!proxy)
                raiseNoClass(L);
            if (idx != 1 && (proxy->kind == ProxyKind::Value || proxy->kind == ProxyKind::Shared))
                raiseError(L, "ProxyDataToCpp error: need pure ptr get shared_ptr");
            return objectOf(L, proxy);
        }
    }

    // The object of any proxy kind (a value argument is copied from it).
    static U* objectOf(lua_State* L, const ProxyImpl* proxy)
    {
        const ClassInfo* target = &classInfoOf<U>();
        void* object = proxy->info == target && proxy->typed ? proxy->typed : proxyObjectAs(proxy, target);
        if (!object)
            raiseNoClass(L);
        return static_cast<U*>(object);
    }
};

template <class T> struct ProxyDataToCpp<ZELK::Ref<T>>
{
    static ZELK::Ref<T> get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return {};
        ProxyImpl* proxy = toProxy(L, idx);
        if (!proxy)
            raiseNoClass(L);
        void* object = proxy->kind == ProxyKind::AutoRef ? proxyObjectAs(proxy, &classInfoOf<T>()) : nullptr;
        if (!object)
            raiseError(L, "ProxyDataToCpp error: need to be ZELK::Ref");
        return ZELK::Ref<T>(static_cast<T*>(object));
    }
};

template <class T> struct ProxyDataToCpp<std::shared_ptr<T>>
{
    static std::shared_ptr<T> get(lua_State* L, int idx)
    {
        if (lua_isnil(L, idx))
            return {};
        ProxyImpl* proxy = toProxy(L, idx);
        if (!proxy)
            raiseNoClass(L);
        if (!proxy->isShared())
            raiseError(L, "ProxyDataToCpp error: need shared_ptr get pure ptr");
        void* object = proxyObjectAs(proxy, &classInfoOf<T>());
        if (!object)
            raiseNoClass(L);
        return std::shared_ptr<T>(proxy->sharedObject(), static_cast<T*>(object));
    }
};

} // namespace LUA_REGISTER
