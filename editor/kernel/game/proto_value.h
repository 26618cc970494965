#pragma once

// Requests of the "VALUE" category that read and edit the nodes of the kernel's value trees. A node
// is addressed by its tree id, the path of its parent and its own key; an array by its own path and
// 1-based positions. None of them changes the editor's mirror: the kernel's notifications do.

#include "kernel/game/proto.h"

#include <QJsonValue>

#include <string>

// A named value of the kernel (an object), as the trigger graph reads it.
bool request_value(const std::string& type, QJsonValue& value);

// The kernel's copy of a node's value (whatever its kind; null when the answer has no "data").
bool request_node_copy(const std::string& id, const std::string& path, const std::string& index,
                       QJsonValue& ret);

bool request_op_assign(const std::string& id, const std::string& path, const std::string& index,
                       const QJsonValue& val);

// Rebuilds a member with a new type ("OP_CTOR").
bool request_op_modify_params(const std::string& id, const std::string& path, const std::string& index,
                              const QJsonValue& val);

// index 1-based; anything below 1 appends. type may be null (the kernel picks the element type).
bool request_op_insert(const std::string& id, const std::string& path, int index, const char* type,
                       const QJsonValue& val);

// index 1-based, or -1 for the last element.
bool request_op_remove(const std::string& id, const std::string& path, int index);

bool request_op_move(const std::string& id, const std::string& path, int from, int to);

bool request_node_attr(const std::string& id, const std::string& path, const std::string& index,
                       const std::string& key, std::string& val);

// Adds every attribute of the node to attrs (not cleared; a value that is not text reads as "").
bool request_node_attrs(const std::string& id, const std::string& path, const std::string& index,
                        attr_map& attrs);

bool request_node_set_attr(const std::string& id, const std::string& path, const std::string& index,
                           const std::string& key, const std::string& val);

// Open and close a recording bracket around a group of edits.
bool request_start_record();
bool request_stop_record();
