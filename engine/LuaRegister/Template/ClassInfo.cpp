#include "LuaRegister/Template/ClassInfo.h"

#include <typeindex>
#include <unordered_map>

namespace LUA_REGISTER {

namespace {

// Written at registration on the Lua thread, read while pushing on the same thread.
std::unordered_map<std::type_index, const ClassInfo*>& recorded()
{
    static auto* map = new std::unordered_map<std::type_index, const ClassInfo*>;
    return *map;
}

} // namespace

void recordClassInfo(ClassInfo& info)
{
    recorded().emplace(*info.type, &info);
}

const ClassInfo* findClassInfo(const std::type_info& type)
{
    auto& map = recorded();
    auto it = map.find(type);
    return it == map.end() ? nullptr : it->second;
}

void addParentInfo(ClassInfo& child, const ClassInfo& parent, ClassInfo::Upcast cast)
{
    for (const ClassInfo::Parent& p : child.parents)
        if (p.info == &parent)
            return;
    child.parents.push_back({&parent, cast});
}

void* castObject(const ClassInfo* from, void* object, const ClassInfo* to)
{
    if (!from || !object)
        return nullptr;
    if (from == to)
        return object;
    for (const ClassInfo::Parent& p : from->parents)
        if (void* found = castObject(p.info, p.cast(object), to))
            return found;
    return nullptr;
}

} // namespace LUA_REGISTER
