#pragma once

// Class tables: every bound class is one global table named after the class, which is also the
// metatable of its objects. It holds "__name", the three shared metamethods, "__parent%d" entries
// naming the parent classes, constructors ("new", "new1", ...), method and function closures over
// the call thunks, and field accessors. A class's bindings are one block of entries:
//
//     createClassTable<Foo>("Foo", L)
//         .inherit<Base>("Base")
//         .addConstructor<float>()
//         .addMethod("getSize", &Foo::getSize)
//         .addFunction("Instance", &Foo::Instance)
//         .addField("x", &Foo::x);

#include <cstdio>
#include <cstring>
#include <new>

#include "LuaRegister/Template/Thunk.h"
#include "LuaRegister/Template/Var.h"

namespace LUA_REGISTER {

int classIndex(lua_State* L);
int classNewIndex(lua_State* L);
int classGc(lua_State* L);

// Searches the parents of the class table at `table` for the key at `key`, depth first in parent
// order; pushes the value found and answers true, or pushes nothing and answers false.
bool findInParents(lua_State* L, int table, int key);

// Makes the class table of that name unless a global of the name exists.
void makeClassTable(lua_State* L, const char* name);
// Pushes the global of that name and answers true when it is a table; pushes nothing otherwise.
bool pushClassTable(lua_State* L, const char* name);

template <class T> class ClassTableBuilder
{
public:
    ClassTableBuilder(const char* name, lua_State* L) : L_(L)
    {
        std::snprintf(classNameSlot<T>(), 256, "%s", name);
        recordClassInfo(classInfoOf<T>());
        makeClassTable(L, name);
    }

    template <class P> ClassTableBuilder& inherit(const char* parentName)
    {
        static_assert(std::is_base_of_v<P, T>, "a parent class must be a base of the class");
        std::snprintf(classNameSlot<P>(), 256, "%s", parentName);
        recordParent<T, P>();
        char key[100];
        std::snprintf(key, sizeof key, "__parent%d", parents_++);
        return set(key, [&] { lua_pushstring(L_, parentName); });
    }

    template <class... A> ClassTableBuilder& addConstructor()
    {
        char key[32] = "new";
        if (constructors_ > 0)
            std::snprintf(key, sizeof key, "new%d", constructors_);
        ++constructors_;
        return set(key, [&] { lua_pushcfunction(L_, &(ConstructorThunk<T, A...>::call)); });
    }

    // A member function, or a free function whose first parameter is the object.
    template <class F> ClassTableBuilder& addMethod(const char* name, F f)
    {
        return set(name, [&] {
            std::memcpy(lua_newuserdata(L_, sizeof f), &f, sizeof f);
            lua_pushcclosure(L_, &(MethodThunk<F>::call), 1);
        });
    }

    // A function called on the table, without an object.
    template <class R, class... A> ClassTableBuilder& addFunction(const char* name, R (*f)(A...))
    {
        return set(name, [&] {
            lua_pushlightuserdata(L_, reinterpret_cast<void*>(f));
            lua_pushcclosure(L_, &(FunctionThunk<R (*)(A...)>::call), 1);
        });
    }

    // A function that reads its own arguments and pushes its own results.
    ClassTableBuilder& addRawFunction(const char* name, lua_CFunction f)
    {
        return set(name, [&] { lua_pushcfunction(L_, f); });
    }

    template <class C, class M> ClassTableBuilder& addField(const char* name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T>, "a field must be a member of the class");
        return addAccessor<mem_var<C, M>>(name, member);
    }

    template <class C, class R> ClassTableBuilder& addProperty(const char* name, R (C::*getter)() const)
    {
        return addAccessor<prop_var<C, R>>(name, name, getter);
    }

private:
    template <class V, class... Args> ClassTableBuilder& addAccessor(const char* name, Args... args)
    {
        return set(name, [&] {
            new (lua_newuserdata(L_, sizeof(V))) V(args...);
            lua_pushlightuserdata(L_, const_cast<void*>(accessorTag()));
            lua_setuservalue(L_, -2);
        });
    }

    // Raw-sets table[key] = the value pushValue pushes, while the class's global is a table.
    template <class Push> ClassTableBuilder& set(const char* key, Push pushValue)
    {
        if (pushClassTable(L_, classNameSlot<T>())) {
            pushValue();
            lua_setfield(L_, -2, key); // class tables have no metatable: a raw set
            lua_pop(L_, 1);
        }
        return *this;
    }

    lua_State* L_;
    int constructors_ = 0;
    int parents_ = 0;
};

template <class T> ClassTableBuilder<T> createClassTable(const char* name, lua_State* L)
{
    return ClassTableBuilder<T>(name, L);
}

} // namespace LUA_REGISTER
