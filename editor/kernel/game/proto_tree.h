#pragma once

// Requests that bring the kernel's value trees into being, mirror them and delete them.

#include <QJsonValue>

#include <string>

class ValueNode;

// A new kernel tree of the struct type, filled from val (null for none); id receives its id.
bool request_tree_create(const std::string& type, const QJsonValue& val, std::string& id);

bool request_tree_delete(const std::string& id);

// Fetches the whole tree and builds its mirror; root receives the new, unbound root node. False
// with root untouched when the answer or the build fails.
bool request_tree_sync(const std::string& id, ValueNode*& root);

// Tells the kernel that the scene editor has been left; the answer is not read.
void request_scene_reset();
