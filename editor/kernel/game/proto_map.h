#pragma once

// Map, region and camera requests: the finished region, the focused item's configuration, the map
// camera and map position records, and one-way commands about maps, entities, block lists and
// regions. None of them reads "ok": an answer object is handed over whole.

#include <QJsonObject>
#include <QString>

#include <string>

// The answer of "finish_region", which must not be empty.
bool request_get_region(QJsonObject& out);
bool request_set_scene_position();
bool request_delete_entity_data(const QString& text);
// type: the focused item's module; cfg: a path whose last segment is the item. Both kept when the
// answer has no text "cfg".
bool request_get_item_cfg(QString& type, QString& cfg);
bool request_change_map(const std::string& text);
bool request_set_map_camera(const QJsonObject& camera);
bool request_get_map_camera(QJsonObject& out);
bool request_set_map_pos(const QString& key, const QJsonObject& pos);
bool request_get_map_pos(const QString& key, QJsonObject& out);
bool request_save_map_pos();
bool request_clear_map_mca(const std::string& text);
bool request_add_block_list();
bool request_add_region();
bool request_replace_focus(const std::string& module, const std::string& item);
