#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Requests of the category "MODULE": the game's modules, their item ids, an item's property map
// and the id of an item's value tree.

// Orders pooled texts by their content, so a lookup with any text of the same content succeeds.
struct PooledTextLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// An item's properties: pooled name to pooled value (see InternString).
using prop_map = std::map<const char*, const char*, PooledTextLess>;

// Appends the module names to list (not cleared first).
bool request_module_list(std::vector<std::string>& list);

// Appends the module's item ids to list (not cleared first).
bool request_item_list(const std::string& module, std::vector<std::string>& list);

// Stores the item's properties in props, replacing entries of the same name.
bool request_item_prop(const std::string& module, const std::string& item, prop_map& props);

// The id of the item's value tree; id is untouched on failure.
bool request_item_data(const std::string& module, const std::string& item, std::string& id);
