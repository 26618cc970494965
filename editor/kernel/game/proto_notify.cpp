#include "kernel/game/proto_notify.h"

#include "kernel/game/process_asset.h"
#include "kernel/game/process_blue_print.h"
#include "kernel/game/process_dialog.h"
#include "kernel/game/process_editor_state.h"
#include "kernel/game/process_project_data.h"
#include "kernel/game/process_tree.h"
#include "utils/log_process.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cstring>

// The types keep the kernel's spellings, "GET_REPOTE_RET" and "PICKGING_IMAGE" included.
const std::map<std::string, NotifyHandler> processer = {
    {"ITEM_NEW", process_item_new},
    {"ITEM_DEL", process_item_del},
    {"PROPERTY_CTOR", process_property_ctor},
    {"PROPERTY_ASSIGN", process_property_assign},
    {"PROPERTY_ARRAY_INSERT", process_array_insert},
    {"PROPERTY_ARRAY_REMOVE", process_array_remove},
    {"PROPERTY_ARRAY_MOVE", process_array_move},
    {"PROPERTY_ATTR_CHANGED", process_attr_changed},
    {"MODIFY_FLAG", process_modify_flag},
    {"ORIGINAL_DATA_PREPROCESS", process_original_data_preprocess},
    {"SAVE_ORIGINAL_DATA", process_save_original_data},
    {"SAVE_ORIGINAL_MAP_DATA", process_save_original_map_data},
    {"RECENTLY_BLOCK", process_recently_block},
    {"CLEAN_PROPERTY_DOCK", process_clean_property_dock},
    {"EDITOR_OBJ_TYPE", process_editor_obj_type},
    {"SHOW_PROPERTY_DOCK_MOVE", process_show_property_dock_move},
    {"SHOW_PROPERTY_DOCK_SCALE", process_show_property_dock_scale},
    {"SHOW_PROPERTY_TF_BTN", show_property_TF_btn},
    {"SHOW_BLOCK_LIST_TF_BTN", process_show_block_list_tf_btn},
    {"SHOW_REGION_TF_BTN", process_show_region_tf_btn},
    {"UPDATE_REQ_COUNT", process_update_req_count},
    {"DOWN_REGION", process_down_region},
    {"OPEN_PROGRESS_WINDOW", process_open_progress_window},
    {"GET_REPOTE_RET", process_get_repote_ret},
    {"SET_SELECTBTN_STATE", process_set_selectbtn_state},
    {"SET_MOVEBTN_STATE", process_set_movebtn_state},
    {"SET_REPLACEBTN_STATE", process_set_replacebtn_state},
    {"SET_FILLBTN_STATE", process_set_fillbtn_state},
    {"SET_DELETEBTN_STATE", process_set_deletebtn_state},
    {"SHOW_MSG_TO_QT", process_show_msg_to_qt},
    {"INFORM_QT_LOGGING_STATUS", process_inform_qt_logging_status},
    {"SEND_ENTITY_ID", send_entity_id},
    {"CLEAR_WHEEL_VALUE", process_clear_wheel_value},
    {"UP_REGION", process_up_region},
    {"BIRTH_POSITION", process_birth_position},
    {"FORCED_TO_LOGOUT", process_forced_to_logout},
    {"COPY_DIR", process_copy_dir},
    {"SYNC_CAMERA_POS", process_sync_camera_pos},
    {"ON_FOCUS_CLEAR", process_on_focus_clear},
    {"SHOW_MODULE_DOCK_ITEM", process_show_module_dock_item},
    {"EXPORT_BLOCK_LIST", process_export_block_list},
    {"ONGLPC", process_onglpc},
    {"OPEN_GAME", process_open_game},
    {"SYNC_WIDGET_RECT", process_sync_widget_rect},
    {"ADD_WIDGETS", process_add_widgets},
    {"REQUEST_ITEM_ERROR", process_request_item_error},
    {"REQUEST_NEW_REGION", process_request_new_region},
    {"CAN_UNDO_REDO", process_can_undo_redo},
    {"ON_CLICK_BLOCK", process_on_click_block},
    {"SOUND_END_2D", process_sound_end_2d},
    {"DIALOG_SELECT", process_dialog_select},
    {"DIALOG_CONFIRM", process_dialog_confirm},
    {"DIALOG_MENU", process_dialog_menu},
    {"OPEN_MENU", process_open_menu},
    {"REGION_FINISH", process_region_finish},
    {"DIALOG_CANCEL", process_dialog_cancel},
    {"PLUGIN_INSERT", process_plugin_insert},
    {"PLUGIN_REMOVE", process_plugin_remove},
    {"CHANGE_GIZMO_ACTION", process_change_gizmo_action},
    {"GET_IMAGE_SIZE", process_get_image_size},
    {"DIALOG_INTERSECT", process_dialog_intersect},
    {"FUNCTION_PARAM_CHANGE", process_function_param_change},
    {"FUNCTION_PARAM_NAME_CHANGE", process_function_param_name_change},
    {"POP_ENABLE_AI_DIALOG", process_pop_enable_ai_dialog},
    {"COPY_BLUE_FUNCTION_SCRIPT", process_copy_blue_function_script},
    {"PICKGING_IMAGE", process_pickging_image},
    {"FUNCTION_EFFECT_REFRESH", process_function_effect_refresh},
    {"GET_UUID", process_get_uuid},
    {"GET_LOGIN_SERVER_TYPE", process_get_login_server_type},
    {"GET_IS_SERVER_BLUE", process_get_is_server_blue},
    {"CUSTOM_TRIGGER_PARAM_CHANGE", process_custom_trigger_param_change},
    {"CUSTOM_TRIGGER_PARAM_NAME_CHANGE", process_custom_trigger_param_name_change},
};

QJsonObject process_request(const char* req_msg)
{
    const QJsonObject ret{{"ok", false}};
    LOG_LOGIC_WARNING_RET(req_msg, ret);

    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromRawData(req_msg, static_cast<int>(std::strlen(req_msg))));
    LOG_LOGIC_WARNING_RET(doc.isObject(), ret);

    const QJsonObject req = doc.object();
    const QJsonValue req_type = req["type"];
    LOG_LOGIC_WARNING_RET(req_type.isString(), ret);

    const auto it = processer.find(req_type.toString().toStdString());
    LOG_LOGIC_WARNING_RET(it != processer.end(), ret);

    const QJsonValue params = req["params"];
    return it->second(params.isObject() ? params.toObject() : QJsonObject());
}
