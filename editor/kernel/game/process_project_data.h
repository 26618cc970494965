#pragma once

#include <QJsonObject>

// Handlers of the notifications that keep the project folder in step with the game's working copy,
// and of the property dock and the block-list and region tools. Each answers exactly {"ok": bool}.

QJsonObject process_original_data_preprocess(const QJsonObject& req);
QJsonObject process_save_original_data(const QJsonObject& req);
QJsonObject process_save_original_map_data(const QJsonObject& req);
QJsonObject process_recently_block(const QJsonObject& req);
QJsonObject process_clean_property_dock(const QJsonObject& req);
QJsonObject process_editor_obj_type(const QJsonObject& req);
QJsonObject process_show_property_dock_move(const QJsonObject& req);
QJsonObject process_show_property_dock_scale(const QJsonObject& req);
QJsonObject show_property_TF_btn(const QJsonObject& req);
QJsonObject process_show_block_list_tf_btn(const QJsonObject& req);
QJsonObject process_show_region_tf_btn(const QJsonObject& req);
