#pragma once

// What happens on the editor's side, told to the kernel: the value node the active editor works
// on, the active editor front, the game view's keys, mouse and focus, and single events (camera
// focus, actor file changed, receptor released, plug-in event, operation log switch); with three
// queries (modified flag, item in use, a part key's name).

#include <QJsonArray>
#include <QString>

#include <string>

class ValueNode;

// Sends nothing and fails for a null node or one that belongs to no tree.
bool request_active_node(ValueNode* node);
bool request_inactive_node();
bool request_switch_editor(const std::string& editor);
bool request_on_actor_modify(const std::string& file);
// action: "Press" or "Release"; key: the native virtual-key code.
bool request_key_event(const std::string& action, int key);
// action: "Press", "Release" or "Move"; button: Qt's button value (held buttons for "Move").
bool request_mouse_event(const std::string& action, int x, int y, int button);
// steps: whole notches since the kernel last cleared the wheel total.
bool request_mouse_wheel(int steps);
bool request_lost_focus();
bool request_camera_focus();
// The top-level "data" (a bool) whatever the answer's "ok".
bool request_editor_modified(bool& modified);
bool request_check_item(const std::string& module, const std::string& item, bool& in_use);
void request_unbind_receptor();
void request_plugin_on_event(const std::string& id, const std::string& event, const QJsonArray& args);
void request_log_operation(bool on);
// key_or_name: a part key in, its name out (the top-level "name", "" when it is not text); the key
// stays when no object comes back.
void request_part_name(QString& key_or_name);
