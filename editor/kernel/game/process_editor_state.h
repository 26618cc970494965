#pragma once

#include <QJsonObject>

// Handlers of the notifications that report editor state no value tree carries: tool button states,
// job progress, login status, undo availability, the gizmo mode, UI widget rectangles, focus and
// menus. Params are read with the JSON accessors' defaults; nothing is rejected for a missing key.

QJsonObject process_update_req_count(const QJsonObject& req);
QJsonObject process_open_progress_window(const QJsonObject& req);
QJsonObject process_onglpc(const QJsonObject& req);
QJsonObject process_set_selectbtn_state(const QJsonObject& req);
QJsonObject process_set_movebtn_state(const QJsonObject& req);
QJsonObject process_set_replacebtn_state(const QJsonObject& req);
QJsonObject process_set_fillbtn_state(const QJsonObject& req);
QJsonObject process_set_deletebtn_state(const QJsonObject& req);
QJsonObject process_show_msg_to_qt(const QJsonObject& req);
QJsonObject process_inform_qt_logging_status(const QJsonObject& req);
QJsonObject process_forced_to_logout(const QJsonObject& req);
QJsonObject send_entity_id(const QJsonObject& req);
QJsonObject process_on_focus_clear(const QJsonObject& req);
QJsonObject process_on_click_block(const QJsonObject& req);
QJsonObject process_show_module_dock_item(const QJsonObject& req);
QJsonObject process_sync_camera_pos(const QJsonObject& req);
QJsonObject process_birth_position(const QJsonObject& req);
QJsonObject process_clear_wheel_value(const QJsonObject& req);
QJsonObject process_sync_widget_rect(const QJsonObject& req);
QJsonObject process_add_widgets(const QJsonObject& req);
QJsonObject process_can_undo_redo(const QJsonObject& req);
QJsonObject process_change_gizmo_action(const QJsonObject& req);
QJsonObject process_sound_end_2d(const QJsonObject& req);
QJsonObject process_open_menu(const QJsonObject& req);
QJsonObject process_function_effect_refresh(const QJsonObject& req);
QJsonObject process_get_repote_ret(const QJsonObject& req);
