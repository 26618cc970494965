#pragma once

// Native type tags of bound classes. Every proxy carries the tag of the type it was pushed as, and
// an object parameter accepts a proxy only when the tag is the parameter's class or one of its
// registered descendants. The upcasts are recorded when a class table names its parents, so
// classes with several bases and virtual bases get the compiler's own pointer adjustment.

#include <typeinfo>
#include <vector>

namespace LUA_REGISTER {

struct ClassInfo
{
    using Upcast = void* (*)(void*);
    struct Parent
    {
        const ClassInfo* info;
        Upcast cast;
    };

    const std::type_info* type;
    std::vector<Parent> parents;
};

// The tag of T, made on first use; recordClassInfo makes it findable by T's run-time type.
template <class T> ClassInfo& classInfoOf()
{
    static ClassInfo info{&typeid(T), {}};
    return info;
}

void recordClassInfo(ClassInfo& info);
// The recorded tag of a run-time type, or null.
const ClassInfo* findClassInfo(const std::type_info& type);
// Records P as a parent of C once, with the cast from a C* to its P part.
void addParentInfo(ClassInfo& child, const ClassInfo& parent, ClassInfo::Upcast cast);
// The object seen as `to`, following the recorded parents depth first; null when `to` is neither
// `from` nor one of its ancestors.
void* castObject(const ClassInfo* from, void* object, const ClassInfo* to);

template <class C, class P> void recordParent()
{
    recordClassInfo(classInfoOf<C>());
    recordClassInfo(classInfoOf<P>());
    addParentInfo(classInfoOf<C>(), classInfoOf<P>(),
                  [](void* p) -> void* { return static_cast<P*>(static_cast<C*>(p)); });
}

} // namespace LUA_REGISTER
