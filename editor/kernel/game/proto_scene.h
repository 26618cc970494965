#pragma once

// The scene editor's structural edits: the clipboard commands on the selection, part operators,
// creating scene objects, tier moves, the edit folder, drag and drop into the game view, block
// fill and replace, and the answer to the kernel's OK/Cancel prompt. The creating requests return
// no ids: the kernel's tree notifications announce the new objects.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <string>

// op: "UNION", "INTERSECT", "REVERSE", "SPLIT", "GROUP", "UNGROUP", "REPETITION", "STORAGE", "ALIGN".
bool request_scene_operator(const QString& op);
bool request_drag_instance_to_scene(int x, int y);
bool request_set_region_part(const QString& id);
bool request_create_folder(bool forward);
bool request_create_sceneui();
bool request_create_effect_part(const QString& parent);
bool request_create_audio_node(const QString& parent);
bool request_create_light(const QString& text);
bool request_add_folder(const QString& parent, bool forward);
// target: an "Instance" object's id or "Root"; position as the item view's drop indicator.
bool request_tier_changed(const QString& target, const int& position, const QList<std::string>& ids);
// Whether scene UI sits in a receptor of the selection (asked before "UNION"); false on failure.
bool request_check_sceneui_in_receptor();
bool request_add_item_child(const QString& parent, const QJsonValue& child_class);
// light: [parent id, "Instance_Light", kind].
bool request_add_light_child(const QJsonValue& light);
// The text the kernel hands back for an effect file dragged to (x, y); effect kept on failure.
bool request_drag_effect_to_scene(int x, int y, QString& effect);
bool request_drop_item_effect(const QString& effect, const QString& file, const QString& resource);
bool request_change_edit_folder(const std::string& folder);
bool request_clear_edit_folder();

bool request_send_property_btn_fun(bool ok);
bool request_cut();
bool request_copy();
bool request_delete();
bool request_frame_to_chunk();
bool request_hotfix_lua();
// Sends nothing and fails for an empty block name.
bool request_fend_set_fill_chunk(const QString& block);
bool request_editormode(const QString& text);
bool request_req_replace(const QJsonObject& replacements);
