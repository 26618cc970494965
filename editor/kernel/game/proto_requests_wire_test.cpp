// Exact request texts of the module item, storage, language, tag, trigger, scene, scene tool, map,
// UI, hover, audio, actor editor and input builders: compact JSON, members in ascending key order,
// "params" absent, empty or filled as each request sends it.

#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_lang.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_module.h"
#include "kernel/game/proto_scene.h"
#include "kernel/game/proto_scene_tool.h"
#include "kernel/game/proto_trigger.h"
#include "kernel/game/proto_ui.h"
#include "log_capture.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct WireCase
{
    std::function<void()> send;
    const char* text;
};

void ExpectTexts(const std::vector<WireCase>& cases)
{
    RecordingTransport kernel; // refuses them all: only the texts matter here
    LogCapture quiet;
    for (const WireCase& c : cases) {
        kernel.ClearRequests();
        c.send();
        EXPECT_EQ(kernel.Requests(), std::vector<std::string>{c.text});
    }
}

TEST(RequestWire, ModuleItemStorageLanguageTagAndVariables)
{
    std::string id = "proposed", text;
    std::vector<std::string> list;
    QString name;
    ExpectTexts({
        {[&] {
             request_item_new("map", id, QJsonObject{{"name", QJsonObject{{"value", "n"}}}});
         },
         R"({"params":["map","proposed",{"name":{"value":"n"}}],"proto":"MODULE","type":"ITEM_NEW"})"},
        {[&] { request_item_new("map", id, QJsonValue()); },
         R"({"params":["map","proposed",null],"proto":"MODULE","type":"ITEM_NEW"})"},
        {[&] { request_item_copy("line", "a", id); },
         R"({"params":["line","a","proposed"],"proto":"MODULE","type":"ITEM_COPY"})"},
        {[&] { request_item_del("map", "lobby"); },
         R"({"params":["map","lobby"],"proto":"MODULE","type":"ITEM_DEL"})"},
        {[&] { request_storage_create_folder(); },
         R"({"params":[],"proto":"MODULE","type":"STORAGE_CREATE_FOLDER"})"},
        {[&] {
             request_storage_tier_changed(3, "", QJsonArray{"list/1", "list/2"});
         },
         R"({"params":[3,"",["list/1","list/2"]],"proto":"MODULE","type":"STORAGE_TIER_CHANGED"})"},
        {[&] {
             request_storage_delete_item(QJsonArray{"list/1", "list/3"});
         },
         R"({"params":["list/1","list/3"],"proto":"MODULE","type":"STORAGE_DELETE_ITEM"})"},
        {[&] { request_storage_repetition_item(QJsonArray{"list/2"}); },
         R"({"params":["list/2"],"proto":"MODULE","type":"STORAGE_REPETITION_ITEM"})"},
        {[&] { request_text("k.name", true, text); },
         R"({"params":["k.name",true],"proto":"LANG","type":"TEXT"})"},
        {[&] { request_set_text("k", ""); }, R"({"params":["k",""],"proto":"LANG","type":"SET_TEXT"})"},
        {[&] { request_locale_codes(text); }, R"({"proto":"LANG","type":"LOCALE_CODES"})"},
        {[&] { request_tag_list("block", list); }, R"({"params":["block"],"proto":"TAG","type":"TAG_LIST"})"},
        {[&] { request_tag_new("block", "u-1", "Red"); },
         R"({"params":["block","u-1","Red"],"proto":"TAG","type":"TAG_NEW"})"},
        {[&] { request_tag_del("block", 1); }, R"({"params":["block",1],"proto":"TAG","type":"TAG_DEL"})"},
        {[&] { request_var_key("page", list); }, R"({"params":["page"],"proto":"VARS","type":"VAR_KEY"})"},
        {[&] { request_get_curr_map_name(name); }, R"({"params":[],"type":"request_get_curr_map_name"})"},
        {[&] {
             request_map_pos_changes("m", QJsonObject{{"x", 1}});
         },
         R"({"params":["m",{"x":1}],"type":"request_map_pos_changes"})"},
        {[&] { request_set_palette("p", "mode"); }, R"({"params":["p","mode"],"type":"set_palette"})"},
    });
}

TEST(RequestWire, TriggerAndCommodity)
{
    std::string text;
    QList<QVariantHash> results;
    QVariantHash location;
    QStringList types;
    int count = 0;
    QJsonArray nodes;
    QJsonValue value;
    ExpectTexts({
        {[&] { request_set_run_type("client"); },
         R"({"params":["client"],"proto":"TRIGGER","type":"SET_RUN_TYPE"})"},
        {[&] { request_get_run_type(text); }, R"({"proto":"TRIGGER","type":"GET_RUN_TYPE"})"},
        {[&] {
             request_search_blue_print_node({"Action_Function", "f"}, results);
         },
         R"({"params":[["Action_Function","f"]],"proto":"TRIGGER","type":"SEARCH_BLUE_PRINT_NODE"})"},
        {[&] { request_sync_blue_print_node({}, "components/1/params", "Sync_Remove", "2"); },
         R"({"params":[[],"components/1/params","Sync_Remove","2"],"proto":"TRIGGER","type":"SYNC_BLUE_PRINT_NODE"})"},
        {[&] {
             request_find_custom_trigger_define({"p", "Trigger_RegisterClientProto"}, location);
         },
         R"({"params":[["p","Trigger_RegisterClientProto"]],"proto":"TRIGGER","type":"FIND_CUSTOM_TRIGGER_DEFINE"})"},
        {[&] {
             std::string empty;
             request_custom_trigger("entity", "player1", empty);
         },
         R"({"params":["entity","player1",""],"proto":"TRIGGER","type":"Custom_Trigger"})"},
        {[&] {
             request_action_copy("Trigger_A",
                                 QJsonArray{QJsonObject{{"type", "A"}, {"node", QJsonObject()}}});
         },
         R"({"params":["Trigger_A",[{"node":{},"type":"A"}]],"proto":"TRIGGER","type":"ACTION_COPY"})"},
        {[&] { request_get_action_copy_types(types); },
         R"({"params":[],"proto":"TRIGGER","type":"GET_COPY_TYPE"})"},
        {[&] { request_action_count(count); }, R"({"params":[],"proto":"TRIGGER","type":"ACTION_COUNT"})"},
        {[&] { request_action_paste(nodes, "Trigger_A", QPointF(10.5, -2)); },
         R"({"params":["Trigger_A",10.5,-2],"proto":"TRIGGER","type":"ACTION_PASTE"})"},
        {[&] {
             request_action_merge(QJsonArray{QJsonObject{{"type", "A"}}}, value);
         },
         R"({"params":[[{"type":"A"}]],"proto":"TRIGGER","type":"ACTION_MERGE"})"},
        {[&] { request_action_expand(QJsonArray(), value); },
         R"({"params":[[]],"proto":"TRIGGER","type":"ACTION_EXPAND"})"},
        {[&] { request_commodity_add_page(2); },
         R"({"params":[2],"proto":"COMMODITY","type":"COMMODITY_ADD_PAGE"})"},
        {[&] { request_commodity_copy_page(1); },
         R"({"params":[1],"proto":"COMMODITY","type":"COMMODITY_COPY_PAGE"})"},
        {[&] { request_commodity_copy_item(3, 7); },
         R"({"params":[3,7],"proto":"COMMODITY","type":"COMMODITY_COPY_ITEM"})"},
    });
}

TEST(RequestWire, SceneAndSceneTools)
{
    QString effect;
    int speed = 3;
    ExpectTexts({
        {[] { request_scene_operator("UNION"); },
         R"({"params":["UNION"],"proto":"SCENE","type":"OPERATOR"})"},
        {[] { request_drag_instance_to_scene(0, 0); },
         R"({"params":[0,0],"proto":"SCENE","type":"DRAG_INSTANCE_TO_SCENE"})"},
        {[] { request_set_region_part("r1"); },
         R"({"params":["r1"],"proto":"SCENE","type":"SET_REGION_PART"})"},
        {[] { request_create_folder(true); }, R"({"params":[true],"proto":"SCENE","type":"CREATE_FOLDER"})"},
        {[] { request_create_sceneui(); }, R"({"params":[],"proto":"SCENE","type":"CREATE_SCENEUI"})"},
        {[] { request_create_effect_part("p"); },
         R"({"params":["p"],"proto":"SCENE","type":"CREATE_EFFECT_PART"})"},
        {[] { request_create_audio_node("Root"); },
         R"({"params":["Root"],"proto":"SCENE","type":"CREATE_AUDIO_NODE"})"},
        {[] { request_create_light("t"); }, R"({"params":["t"],"proto":"SCENE","type":"CREATE_LIGHT"})"},
        {[] { request_add_folder("p", false); },
         R"({"params":["p",false],"proto":"SCENE","type":"ADD_FOLDER"})"},
        {[] {
             request_tier_changed("Root", 2, {"a", "b"});
         },
         R"({"params":["Root",2,"a","b"],"proto":"SCENE","type":"TIER_CHANGED"})"},
        {[] { request_tier_changed("x", 0, {}); },
         R"({"params":["x",0],"proto":"SCENE","type":"TIER_CHANGED"})"},
        {[] { request_check_sceneui_in_receptor(); },
         R"({"params":[],"proto":"SCENE","type":"CHECK_SCENEUI_IN_RECEPTOR"})"},
        {[] { request_add_item_child("p", QJsonValue("Instance_Force")); },
         R"({"params":["p","Instance_Force"],"proto":"SCENE","type":"ADD_ITEM_CHILD"})"},
        {[] {
             request_add_light_child(QJsonArray{"", "Instance_Light", "PointLight"});
         },
         R"({"params":[["","Instance_Light","PointLight"]],"proto":"SCENE","type":"ADD_LIGHT_CHILD"})"},
        {[&] { request_drag_effect_to_scene(4, 5, effect); },
         R"({"params":[4,5],"proto":"SCENE","type":"DRAG_ITEM_EFFECT"})"},
        {[] { request_drop_item_effect("fx", "a.effect", "res/a.effect"); },
         R"({"params":["fx","a.effect","res/a.effect"],"proto":"SCENE","type":"DROP_ITEM_EFFECT"})"},
        {[] { request_change_edit_folder("f1"); },
         R"({"params":["f1"],"proto":"SCENE","type":"CHANGE_EDIT_FOLDER"})"},
        {[] { request_clear_edit_folder(); }, R"({"params":[],"proto":"SCENE","type":"CLEAR_EDIT_FOLDER"})"},
        {[] { request_send_property_btn_fun(false); }, R"({"params":[false],"type":"Send_PropertyBtnFun"})"},
        {[] { request_cut(); }, R"({"params":[],"type":"cut"})"},
        {[] { request_copy(); }, R"({"params":[],"type":"copy"})"},
        {[] { request_delete(); }, R"({"params":[],"type":"delete"})"},
        {[] { request_frame_to_chunk(); }, R"({"params":[],"type":"frame_to_chunk"})"},
        {[] { request_hotfix_lua(); }, R"({"params":[],"type":"hotfix_lua"})"},
        {[] { request_fend_set_fill_chunk("/air"); }, R"({"params":["/air"],"type":"set_fillchunk"})"},
        {[] { request_editormode("m"); }, R"({"params":["m"],"type":"editormode"})"},
        {[] {
             request_req_replace(QJsonObject{{"/air", "myplugin/stone"}});
         },
         R"({"params":[{"/air":"myplugin/stone"}],"type":"req_replace"})"},
        {[] { request_game_undo(); }, R"({"params":["UNDO"],"proto":"GAME","type":"OP"})"},
        {[] { request_game_redo(); }, R"({"params":["REDO"],"proto":"GAME","type":"OP"})"},
        {[] { request_esc(); }, R"({"params":[],"type":"esc"})"},
        {[] { request_focusmode("frame_p"); }, R"({"params":["frame_p"],"type":"focusmode"})"},
        {[] { request_select_region(false); }, R"({"params":[false],"type":"select_region"})"},
        {[] { request_send_block_list(true); }, R"({"params":[true],"type":"request_send_block_list"})"},
        {[] { request_send_region(true); }, R"({"params":[true],"type":"request_send_region"})"},
        {[] { request_eraser(); }, R"({"params":[],"type":"eraser"})"},
        {[] { request_coordinateaxis("y"); }, R"({"params":["y"],"type":"coordinateaxis"})"},
        {[] { request_req_count(); }, R"({"params":[],"type":"req_count"})"},
        {[] { request_mirror(4); }, R"({"params":[4],"type":"mirror"})"},
        {[] { request_rotate(5); }, R"({"params":[5],"type":"rotate"})"},
        {[] { request_find_focusobj(); }, R"({"params":[],"type":"find_focusobj"})"},
        {[] { request_focus_pos(1, 2.5f, -3); }, R"({"params":[1,2.5,-3],"type":"focus_pos"})"},
        // 0.1f arrives as the double nearest to the float.
        {[] { request_focus_aabb(0.1f, 0, 0, 1, 2, 3); },
         R"({"params":[0.10000000149011612,0,0,1,2,3],"type":"focus_aabb"})"},
        {[] { request_entity_item_click("e"); }, R"({"params":["e"],"type":"entity_item_click"})"},
        {[] { request_region_item_click("r"); }, R"({"params":["r"],"type":"region_item_click"})"},
        {[] { request_paste(); }, R"({"params":[],"type":"paste"})"},
        {[] { request_showcomponentitem("c"); }, R"({"params":["c"],"type":"showcomponentitem"})"},
        {[] { request_set_scene_width(640); }, R"({"params":["Set",640],"type":"request_scene_width"})"},
        {[] { request_set_scene_height(480); }, R"({"params":["Set",480],"type":"request_scene_height"})"},
        {[&] { request_move_speed("Get", speed); }, R"({"params":["Get",3],"type":"request_move_speed"})"},
    });
}

TEST(RequestWire, MapRegionAndCamera)
{
    QJsonObject obj;
    QString a, b;
    ExpectTexts({
        {[&] { request_get_region(obj); }, R"({"params":[],"type":"finish_region"})"},
        {[] { request_set_scene_position(); }, R"({"params":[],"type":"set_scene_position"})"},
        {[] { request_delete_entity_data("e"); }, R"({"params":["e"],"type":"delete_entity_data"})"},
        {[&] { request_get_item_cfg(a, b); }, R"({"type":"request_get_item_cfg"})"},
        {[] { request_change_map("m2"); }, R"({"params":["m2"],"type":"change_map"})"},
        {[] {
             request_set_map_camera(QJsonObject{{"x", 1}, {"__OBJ_TYPE", "MapCfg"}});
         },
         R"({"params":[{"__OBJ_TYPE":"MapCfg","x":1}],"type":"request_set_map_camera"})"},
        {[&] { request_get_map_camera(obj); }, R"({"params":[],"type":"request_get_map_camera"})"},
        {[] {
             request_set_map_pos("k", QJsonObject{{"y", 2}});
         },
         R"({"params":["k",{"y":2}],"type":"request_set_map_pos"})"},
        {[&] { request_get_map_pos("k", obj); }, R"({"params":["k"],"type":"request_get_map_pos"})"},
        {[] { request_save_map_pos(); }, R"({"params":[],"type":"request_save_map_pos"})"},
        {[] { request_clear_map_mca("m"); }, R"({"params":["m"],"type":"request_clear_map_mca"})"},
        {[] { request_add_block_list(); }, R"({"params":[],"type":"request_add_block_list"})"},
        {[] { request_add_region(); }, R"({"params":[],"type":"request_add_region"})"},
        {[] { request_replace_focus("entity", "e_2"); },
         R"({"params":["entity","e_2"],"type":"request_replace_focus"})"},
    });
}

TEST(RequestWire, UiLayoutsAndWindows)
{
    std::map<std::string, std::string> layouts;
    int count = 0;
    QPointF pos(-3, 0.5);
    QRectF rect;
    QJsonObject obj;
    ExpectTexts({
        {[] { request_show_ui_root(); }, R"({"proto":"UI","type":"SHOW_ROOT"})"},
        {[] { request_hide_ui_root(); }, R"({"proto":"UI","type":"HIDE_ROOT"})"},
        {[] { request_load_layout("a.layout", "id1"); },
         R"({"params":["a.layout","id1"],"proto":"UI","type":"LOAD_LAYOUT"})"},
        {[&] { request_get_layout_map(layouts); }, R"({"params":[],"proto":"UI","type":"GET_LAYOUT_MAP"})"},
        {[] { request_conversion_udim("root/pos/UDim_X/Scale"); },
         R"({"params":["root/pos/UDim_X/Scale"],"proto":"UI","type":"CONVERSION_UDIM"})"},
        {[] { request_open_layout("id1"); },
         R"({"params":["id1"],"proto":"UI","type":"SHOW_EDITOR_LAYOUT"})"},
        {[] { request_update_layout_window(); },
         R"({"params":[],"proto":"UI","type":"UPDATE_LAYOUT_WINDOW"})"},
        {[] { request_update_layout_path("a.layout", ""); },
         R"({"params":["a.layout",""],"proto":"UI","type":"UPDATE_LAYOUT_PATH"})"},
        {[] { request_delete_font("f.ttf"); }, R"({"params":["f.ttf"],"proto":"UI","type":"DELETE_FONT"})"},
        {[] { request_add_font("f.ttf"); }, R"({"params":["f.ttf"],"proto":"UI","type":"ADD_FONT"})"},
        {[&] { request_get_preset_font_count(count); },
         R"({"params":[],"proto":"UI","type":"GET_PRESET_FONT_COUNT"})"},
        {[] { request_open_engine_deflayout("bag"); },
         R"({"params":["bag"],"proto":"UI","type":"SHOW_ENGINE_DEFLAYOUT"})"},
        {[] { request_add_window("root/children", 3, "StaticImage", QPointF(12.5, 40)); },
         R"({"params":["root/children",3,"StaticImage",12.5,40],"proto":"UI","type":"ADD_WINDOW"})"},
        {[] { request_add_window("root/children", 1, "Button"); },
         R"({"params":["root/children",1,"Button",0,0],"proto":"UI","type":"ADD_WINDOW"})"},
        {[] {
             request_del_window(QJsonArray{"a", "b"});
         },
         R"({"params":[["a","b"]],"proto":"UI","type":"DEL_WINDOW"})"},
        {[] {
             request_copy_window(QJsonArray{QJsonObject{{"path", "root"}}});
         },
         R"({"params":[[{"path":"root"}]],"proto":"UI","type":"COPY_WINDOW"})"},
        {[&] { request_ui_copy_count(count); }, R"({"params":[],"proto":"UI","type":"COPY_COUNT"})"},
        {[] { request_paste_window("root/children"); },
         R"({"params":["root/children",-1],"proto":"UI","type":"PASTE_WINDOW"})"},
        {[] { request_move_window_tier("root", QJsonArray{"root/children/2"}, 1); },
         R"({"params":["root",["root/children/2"],1],"proto":"UI","type":"MOVE_WINDOW_TIER"})"},
        {[] { request_peer_move_window_tier("root", QJsonArray{"root/children/2"}, 1); },
         R"({"params":["root",["root/children/2"],1],"proto":"UI","type":"PEER_MOVE_WINDOW_TIER"})"},
        {[&] { request_adaptpos(pos); }, R"({"params":[-3,0.5],"proto":"UI","type":"ADAPTPOS"})"},
        {[&] { request_get_window_rect("w1", rect); },
         R"({"params":["w1"],"proto":"UI","type":"GET_WINDOW_RECT"})"},
        {[&] { request_get_xml_content("k", obj); },
         R"({"params":["k"],"proto":"UI","type":"GET_XML_CONTENT"})"},
        {[] { request_create_common_tree("", QJsonValue("")); },
         R"({"params":["",""],"proto":"UI","type":"CREATE_COMMON_TREE"})"},
    });
}

TEST(RequestWire, HoverAudioActorAndInput)
{
    bool flag = false;
    std::string text;
    int id = 0;
    QStringList actions;
    QString part = "k1";
    ExpectTexts({
        {[&] { request_hover_remain("HOVER_REMAIN", 10, 20, 0, flag, text); },
         R"({"params":["HOVER_REMAIN",10,20,0],"proto":"SCENE","type":"HOVER_REMAIN"})"},
        {[] { request_hover_unlock("HOVER_UNLOCK", 1, 2, 1); },
         R"({"params":["HOVER_UNLOCK",1,2,1],"proto":"SCENE","type":"HOVER_UNLOCK"})"},
        {[&] { request_play_2d_sound("a.mp3", id); },
         R"({"params":["a.mp3"],"proto":"audio","type":"PLAY_2D_SOUND"})"},
        {[] { request_pause_sound(5); }, R"({"params":[5],"proto":"audio","type":"PAUSE_SOUND"})"},
        {[] { request_resume_sound(5); }, R"({"params":[5],"proto":"audio","type":"RESUME_SOUND"})"},
        {[] { request_stop_sound(5); }, R"({"params":[5],"proto":"audio","type":"STOP_SOUND"})"},
        {[] { request_actor_editor_activate(); }, R"({"proto":"actor_editor","type":"activate"})"},
        {[] { request_actor_editor_deactivate(); }, R"({"proto":"actor_editor","type":"deactivate"})"},
        {[] { request_actor_redo(); }, R"({"params":[],"proto":"ACTOR_EDITOR","type":"REDO"})"},
        {[] { request_actor_undo(); }, R"({"params":[],"proto":"ACTOR_EDITOR","type":"UNDO"})"},
        {[&] { request_create_actor("a.actor", "s.skel", text, true); },
         R"({"params":["a.actor","s.skel",true],"proto":"ACTOR_EDITOR","type":"CREATE_ACTOR"})"},
        {[&] { request_load_actor("a.actor", text, true); },
         R"({"params":["a.actor",true],"proto":"ACTOR_EDITOR","type":"LOAD_ACTOR"})"},
        {[] { request_save_actor("i1"); }, R"({"params":["i1"],"proto":"ACTOR_EDITOR","type":"SAVE_ACTOR"})"},
        {[&] { request_get_action_by_actor("a.actor", actions); },
         R"({"params":["a.actor"],"proto":"ACTOR_EDITOR","type":"GET_ACTIONS_BY_ACTOR"})"},
        {[] { request_save_actor_as("a", "b"); },
         R"({"params":["a","b"],"proto":"ACTOR_EDITOR","type":"SAVE_ACTOR_AS"})"},
        {[] { request_lock_actor_file("f"); },
         R"({"params":["f"],"proto":"ACTOR_EDITOR","type":"LOCK_ACTOR_FILE"})"},
        {[] { request_unlock_actor_file("f"); },
         R"({"params":["f"],"proto":"ACTOR_EDITOR","type":"UNLOCK_ACTOR_FILE"})"},
        {[] { request_modify_actor("f"); },
         R"({"params":["f"],"proto":"ACTOR_EDITOR","type":"MODIFY_ACTOR"})"},
        {[] { request_del_actor("f"); }, R"({"params":["f"],"proto":"ACTOR_EDITOR","type":"DEL_ACTOR"})"},
        {[] { request_set_master_actor("i1"); },
         R"({"params":["i1"],"proto":"actor_editor","type":"set_master_actor"})"},
        {[] { request_inactive_node(); }, R"({"proto":"GAME","type":"INACTIVE_NODE"})"},
        {[] { request_switch_editor("scene"); },
         R"({"params":["SWITCH_EDITOR","scene"],"proto":"GAME","type":"OP"})"},
        {[] { request_on_actor_modify("f"); }, R"({"params":["f"],"type":"on_actor_modify"})"},
        {[] { request_key_event("Press", 65); },
         R"({"params":["Press",65],"proto":"SCENE","type":"KEY_EVENT"})"},
        {[] { request_mouse_event("Move", 3, 4, 3); },
         R"({"params":["Move",3,4,3],"proto":"SCENE","type":"MOUSE_EVENT"})"},
        {[] { request_mouse_wheel(-1); }, R"({"params":[-1],"proto":"SCENE","type":"MOUSE_WHEEL"})"},
        {[] { request_lost_focus(); }, R"({"proto":"SCENE","type":"LOST_FOCUS"})"},
        {[] { request_camera_focus(); }, R"({"proto":"CAMERA","type":"FOCUS"})"},
        {[&] { request_editor_modified(flag); }, R"({"params":[],"proto":"GAME","type":"MODIFIED"})"},
        {[&] { request_check_item("entity", "e1", flag); },
         R"({"params":["entity","e1"],"proto":"SCENE","type":"CHECK_ITEM_IN_USE"})"},
        {[] { request_unbind_receptor(); }, R"({"proto":"SCENE","type":"UNBIND_RECEPTOR"})"},
        {[] { request_plugin_on_event("p1", "triggered", QJsonArray()); },
         R"({"params":["p1","triggered",[]],"proto":"PLUGIN","type":"ON_EVENT"})"},
        {[] { request_log_operation(true); }, R"({"params":[true],"proto":"GAME","type":"LOG_OPERATION"})"},
        {[&] { request_part_name(part); }, R"({"params":["k1"],"proto":"SCENE","type":"btskey2name"})"},
    });
}

// Checks on the arguments come before anything is sent.
TEST(RequestWire, RefusedArgumentsSendNothing)
{
    RecordingTransport kernel;
    LogCapture log;
    EXPECT_FALSE(request_fend_set_fill_chunk(""));
    EXPECT_FALSE(request_active_node(nullptr));
    EXPECT_TRUE(kernel.Requests().empty());
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(blockName != NULL)"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node)"));
}

} // namespace
