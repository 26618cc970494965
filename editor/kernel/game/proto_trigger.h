#pragma once

// Requests of the categories "TRIGGER" (run type, references to blue print definitions, the
// kernel's action clipboard, grouping actions) and "COMMODITY" (commodity pages and items).

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QVariantHash>

#include <string>

// "server" or "client".
bool request_set_run_type(const std::string& run_type);
// The answer text itself, unparsed; run_type is left as it was when no answer comes.
bool request_get_run_type(std::string& run_type);

// Every blue print action node that refers to the definition named by key. results is emptied
// first; each result holds the nine texts and "is_link". Always true.
bool request_search_blue_print_node(const QStringList& key, QList<QVariantHash>& results);
bool request_sync_blue_print_node(const QStringList& key, const std::string& sub_path, const std::string& op,
                                  const std::string& value);
// Where the custom trigger handling a protocol is defined: "module_name", "item_id" and
// "absolute_path" go into location when the answer has exactly three members. Always true.
bool request_find_custom_trigger_define(const QStringList& key, QVariantHash& location);
bool request_custom_trigger(const std::string& module_name, const std::string& item_id, std::string& name);

// The kernel's action clipboard.
bool request_action_copy(const std::string& trigger_type, const QJsonValue& actions);
// Appends the clipboard's action types (not cleared; keeps those before a bad element).
bool request_get_action_copy_types(QStringList& types);
bool request_action_count(int& count);
bool request_action_paste(QJsonArray& nodes, const std::string& type, const QPointF& pos);
bool request_action_merge(const QJsonValue& nodes, QJsonValue& action_group);
bool request_action_expand(const QJsonValue& groups, QJsonValue& nodes);

bool request_commodity_add_page(int page);
bool request_commodity_copy_page(int page);
bool request_commodity_copy_item(int page, int item);
