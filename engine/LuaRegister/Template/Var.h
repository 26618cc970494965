#pragma once

// Field accessors: a class table holds one per field, as a full userdata under the field's name.
// The class metamethods call get from "__index" (object at 1, key at 2) and set from "__newindex"
// (object at 1, key at 2, value at 3).

#include "LuaRegister/Template/ValueShapes.h"

namespace LUA_REGISTER {

class var_base
{
public:
    virtual ~var_base() = default;
    // Pushes the field of the object at index 1.
    virtual void get(lua_State* L) = 0;
    // Stores the value at index 3 into the field of the object at index 1.
    virtual void set(lua_State* L) = 0;
};

// The user value that marks a userdata of a class table as a field accessor.
const void* accessorTag();
// The accessor at idx, or null when the value is none of ours.
var_base* toAccessor(lua_State* L, int idx);

// A data member T of C, read and written in its own type.
template <class C, class T> class mem_var final : public var_base
{
public:
    explicit mem_var(T C::*member) : member_(member) {}

    void get(lua_State* L) override { pushResult<const T&>(L, ProxyDataToCpp<C*>::get(L, 1)->*member_); }
    void set(lua_State* L) override
    {
        T value = LuaToCpp<T>::get(L, 3); // converted before the object is looked at
        ProxyDataToCpp<C*>::get(L, 1)->*member_ = std::move(value);
    }

private:
    T C::*member_;
};

// A read-only property of C read through its getter. The object is resolved with C's own pointer
// conversion (a script table for logic instances); an object of another class reads as nil.
template <class C, class T> class prop_var final : public var_base
{
public:
    using Getter = T (C::*)() const;
    prop_var(const char* name, Getter getter) : name_(name), getter_(getter) {}

    void get(lua_State* L) override
    {
        C* object = LuaToCpp<C*>::get(L, 1);
        if (!object)
            return lua_pushnil(L);
        CppToLua<std::remove_cv_t<std::remove_reference_t<T>>>::push(L, (object->*getter_)());
    }
    void set(lua_State* L) override
    {
        lua_pushfstring(L, "'%s' is a read-only property", name_);
        lua_error(L);
    }

private:
    const char* name_;
    Getter getter_;
};

} // namespace LUA_REGISTER
