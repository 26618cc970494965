#pragma once

// Requests of the category "UI": the kernel's UI root, layouts and their paths, fonts, the engine's
// default layouts, adding, deleting, copying, pasting and re-parenting windows, window rectangles,
// drag steps, UDim conversion, XML content and the common value tree of a multi-selection. The
// kernel announces new windows and layout items by notification before it answers.

#include <QJsonObject>
#include <QJsonValue>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <map>
#include <string>

bool request_show_ui_root();
bool request_hide_ui_root();
bool request_load_layout(const std::string& layout_path, const std::string& layout_id);
// Inserts layout path -> layout id pairs (an existing path keeps its id); stops silently, with
// false, at an id that is not text.
bool request_get_layout_map(std::map<std::string, std::string>& layout_map);
bool request_conversion_udim(const std::string& path);
bool request_open_layout(const std::string& id);
bool request_update_layout_window();
// new_path empty: the layout file is gone.
bool request_update_layout_path(const std::string& old_path, const std::string& new_path);
bool request_delete_font(const std::string& font_path);
bool request_add_font(const QString& font_path);
// The top-level "count" (0 when it is missing or not whole) whenever "ok" is true.
bool request_get_preset_font_count(int& count);
bool request_open_engine_deflayout(const std::string& item);
// path: the children path of the new parent; index 1-based, -1 the end.
bool request_add_window(const std::string& path, const int& index, const std::string& type,
                        const QPointF& pos = QPointF(0, 0));
bool request_del_window(const QJsonValue& item_id_list);
bool request_copy_window(const QJsonValue& copy_list);
bool request_ui_copy_count(int& count);
bool request_paste_window(const std::string& path, const int& index = -1);
bool request_move_window_tier(const std::string& target_path, const QJsonValue& path_list, const int& index);
bool request_peer_move_window_tier(const std::string& target_path, const QJsonValue& path_list,
                                   const int& index);
// pos: a drag step's change, replaced by the kernel's adapted one.
bool request_adaptpos(QPointF& pos);
bool request_get_window_rect(const std::string& id, QRectF& resultRect);
bool request_get_xml_content(const std::string& xml_key, QJsonObject& xml_content);
// tree_id and paths empty for a single selection; else the layout's tree and the windows' paths.
bool request_create_common_tree(const std::string& tree_id, const QJsonValue& paths);
