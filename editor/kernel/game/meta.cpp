#include "kernel/game/meta.h"

#include "kernel/game/proto_meta.h"
#include "utils/log_process.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

meta::~meta()
{
    if (specifier == TYPE_SPECIFIER_ENUM)
        delete v.enum_;
    else if (specifier == TYPE_SPECIFIER_STRUCT)
        delete v.struct_;
}

namespace {

// The cache, by the type text exactly as asked. Entries are never replaced or removed; they are
// freed only when the process ends.
std::map<std::string, std::unique_ptr<meta>>& meta_set()
{
    static std::map<std::string, std::unique_ptr<meta>> set;
    return set;
}

// Types whose load is under way: a base chain that leads back to one of them would never end.
std::set<std::string>& loading()
{
    static std::set<std::string> names;
    return names;
}

} // namespace

// Loads type and the bases it needs, derived type first, each asked once; then resolves them from
// the farthest base back, so however long a chain the kernel describes, nothing recurses.
static bool load(const std::string& asked)
{
    struct Fetched
    {
        std::unique_ptr<meta> m;
        std::string base;
    };
    std::vector<Fetched> chain;
    std::string type = asked;
    std::vector<std::string> names;
    struct NamesScope
    {
        std::vector<std::string>& names;
        ~NamesScope()
        {
            for (const std::string& n : names)
                loading().erase(n);
        }
    } namesScope{names};
    for (;;) {
        LOG_PROCESS_ERROR(loading().insert(type).second);
        names.push_back(type);
        struct meta* meta = nullptr;
        std::string base;
        if (!request_meta(type, &meta, base)) {
            // The asked type itself must be there; a missing base fails the types above it below.
            LOG_PROCESS_ERROR(!chain.empty());
            break;
        }
        chain.push_back({std::unique_ptr<struct meta>(meta), base});
        if (base.empty() || meta_set().count(base))
            break;
        type = base;
    }
    // A base the kernel could not describe fails every type above it.
    for (size_t i = chain.size(); i-- > 0;) {
        struct meta* nm = chain[i].m.get();
        if (!chain[i].base.empty()) {
            const auto cached = meta_set().find(chain[i].base);
            nm->v.struct_->base = cached != meta_set().end() ? cached->second.get() : nullptr;
            LOG_PROCESS_ERROR(nm->v.struct_->base);
        }
        if (nm->specifier == TYPE_SPECIFIER_STRUCT)
            nm->v.struct_->append();
        meta_set()[names[i]] = std::move(chain[i].m);
    }
    return true;
}

meta* get_meta(const std::string& type)
{
    auto it = meta_set().find(type);
    if (it != meta_set().end())
        return it->second.get();
    LOG_PROCESS_ERROR(load(type));
    it = meta_set().find(type);
    LOG_PROCESS_ERROR(it != meta_set().end());
    return it->second.get();
}

void meta_struct::append()
{
    if (!base)
        return;
    LOG_PROCESS_ERROR_RET(base->specifier == TYPE_SPECIFIER_STRUCT, void());
    const std::vector<meta_member>& inherited = base->v.struct_->members;
    members.insert(members.begin(), inherited.begin(), inherited.end());
}

void RefreshEnumList(meta_enum* e, const char* listName)
{
    if (e->attrs.find("LIST") == e->attrs.end())
        return;
    e->constants.clear();
    // What arrived before a bad element is kept and offered; the request has logged the rest.
    request_meta_enum_list(e->name, listName ? listName : "", e);
}

bool IsNonemptyEnum(const meta_enum* e)
{
    const auto it = e->attrs.find("Nonempty");
    return it != e->attrs.end() && it->second == "true";
}

std::vector<meta_constant> EnumChoices(const meta_enum* e)
{
    std::vector<meta_constant> choices;
    if (!IsNonemptyEnum(e))
        choices.emplace_back();
    choices.insert(choices.end(), e->constants.begin(), e->constants.end());
    return choices;
}
