#include "module.h"

#include "kernel/game/proto_module.h"
#include "signal_hub.h"
#include "utils/log_process.h"
#include "vnode.h"
#include "vtree.h"

#include <algorithm>
#include <memory>
#include <regex>

Item::Item(const std::string& module, const std::string& item) : module_(module), item_(item) {}

Item::~Item()
{
    if (tree_)
        TreeSet::GetInst().DisConnect(tree_->Id());
}

bool Item::Init()
{
    LOG_PROCESS_ERROR(request_item_prop(module_, item_, props_));
    return true;
}

const char* Item::GetProperty(const char* name) const
{
    const auto it = props_.find(name);
    return it != props_.end() ? it->second : nullptr;
}

ValueNode* Item::GetVal()
{
    if (!tree_) {
        std::string id;
        LOG_PROCESS_ERROR(request_item_data(module_, item_, id));
        LOG_PROCESS_ERROR(TreeSet::GetInst().Connect(id, &tree_));
        // Views that hold only the tree find the owning item through these.
        tree_->setProperty("module", module_.c_str());
        tree_->setProperty("item", item_.c_str());
    }
    LOG_PROCESS_ERROR(tree_);
    return tree_->Root();
}

bool Item::ResetProperties()
{
    props_.clear();
    LOG_PROCESS_ERROR(request_item_prop(module_, item_, props_));
    emit onPropertiesReset();
    return true;
}

Module::Module(const std::string& module) : module_(module) {}

Module::~Module()
{
    for (auto& entry : items_)
        delete entry.second;
}

bool Module::Init()
{
    item_ids_.clear();
    std::vector<std::string> list;
    LOG_PROCESS_ERROR(request_item_list(module_, list));
    for (auto it = list.begin(); it != list.end(); ++it)
        LOG_PROCESS_ERROR(AddItem(*it, false));
    return true;
}

bool Module::AddItem(const std::string& item, bool notify)
{
    LOG_PROCESS_ERROR(items_.find(item) == items_.end());
    std::unique_ptr<Item> obj(new Item(module_, item));
    LOG_PROCESS_ERROR(obj->Init());
    items_[item] = obj.release();
    item_ids_.push_back(item);
    if (notify)
        emit Signal::GetInst()->onAddItem(module_, item);
    return true;
}

bool Module::DelItem(const std::string& item)
{
    auto it = items_.find(item);
    LOG_PROCESS_ERROR(it != items_.end());
    // Listeners may still read the item while they hear of its deletion; one of them may also have
    // made the kernel delete it already, so it is looked up again afterwards.
    emit Signal::GetInst()->onDelItem(module_, item);
    it = items_.find(item);
    LOG_PROCESS_ERROR(it != items_.end());
    delete it->second;
    items_.erase(it);
    item_ids_.erase(std::remove(item_ids_.begin(), item_ids_.end(), item), item_ids_.end());
    return true;
}

Item* Module::GetItem(const std::string& item) const
{
    const auto it = items_.find(item);
    return it != items_.end() ? it->second : nullptr;
}

bool Module::HasItem(const std::string& item) const
{
    return items_.count(item) != 0;
}

std::vector<std::string> Module::GetItemIds() const
{
    std::vector<std::string> ids;
    ids.reserve(items_.size());
    for (const auto& entry : items_)
        ids.push_back(entry.first);
    return ids;
}

int Module::CountMatchingItems(const std::string& base, const std::string& pattern) const
{
    // Every id the caller's pattern can match starts with base itself, so the walk starts there (an
    // id escaped for the pattern would sort elsewhere and skip copies).
    std::regex expression;
    try {
        expression.assign(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        LOG_PROCESS_ERROR(!"a valid pattern");
    }
    int count = 0;
    for (auto it = items_.lower_bound(base); it != items_.end(); ++it)
        count += std::regex_match(it->first, expression) ? 1 : 0;
    return count;
}

ModuleMgr& ModuleMgr::GetInst()
{
    static ModuleMgr inst;
    return inst;
}

ModuleMgr::~ModuleMgr() = default;

bool ModuleMgr::Init()
{
    std::vector<std::string> list;
    LOG_PROCESS_ERROR(request_module_list(list));
    for (auto it = list.begin(); it != list.end(); ++it) {
        std::unique_ptr<Module> m(new Module(*it));
        LOG_PROCESS_ERROR(m->Init());
        // A name listed twice replaces the earlier module.
        Module*& slot = modules_[*it];
        delete slot;
        slot = m.release();
    }
    return true;
}

Module* ModuleMgr::GetModule(const std::string& name) const
{
    const auto it = modules_.find(name);
    LOG_PROCESS_ERROR(it != modules_.end());
    return it->second;
}

std::vector<std::string> ModuleMgr::GetModuleNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : modules_)
        names.push_back(entry.first);
    return names;
}

bool ModuleMgr::Release()
{
    for (auto& entry : modules_)
        delete entry.second;
    modules_.clear();
    return true;
}
