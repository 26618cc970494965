#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <cstring>
#include <map>
#include <string>
#include <vector>

// Requests of the category "MODULE": the game's modules, their item ids, an item's property map
// and the id of an item's value tree, creating, copying and deleting items, and the edits made in
// the scene editor's storage tree.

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

// Creates an item from value; item proposes the id and receives the one the kernel gave.
bool request_item_new(const std::string& module, std::string& item, const QJsonValue& value);

// Copies item; new_item proposes the copy's id and receives the one the kernel gave.
bool request_item_copy(const std::string& module, const std::string& item, std::string& new_item);

bool request_item_del(const std::string& module, const std::string& item);

// The storage tree's edits; the answers are not read.
bool request_storage_create_folder();
// position: 0 on the item, 1 above, 2 below, 3 on the empty viewport; target the path of the
// "Instance" node dropped on (or empty); paths those of the dragged nodes.
bool request_storage_tier_changed(const int& position, const QString& target, const QJsonArray& paths);
bool request_storage_delete_item(const QJsonArray& paths);
bool request_storage_repetition_item(const QJsonArray& paths);
