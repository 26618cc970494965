#include "answer_cases.h"

#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_lang.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_module.h"
#include "kernel/game/proto_scene.h"
#include "kernel/game/proto_scene_tool.h"
#include "kernel/game/proto_trigger.h"
#include "kernel/game/proto_ui.h"
#include "signal_hub.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const std::nullopt_t kNone = std::nullopt;

// The refusals of the standard answer check.
std::vector<std::optional<std::string>> Standard(std::vector<std::optional<std::string>> more = {})
{
    std::vector<std::optional<std::string>> refused{
        R"({"ok":false,"data":"x"})", "{}", R"({"ok":1})", R"({"ok":"true"})", "null", "", kNone};
    refused.insert(refused.end(), more.begin(), more.end());
    return refused;
}

// Refusals of readers that check only that an object came back.
std::vector<std::optional<std::string>> NotObject(std::vector<std::optional<std::string>> more = {})
{
    std::vector<std::optional<std::string>> refused{"[1]", "null", "abc", kNone};
    refused.insert(refused.end(), more.begin(), more.end());
    return refused;
}

// A builder with one out-parameter of type T, preset to kept and checked on failure.
template <typename T, typename F> std::function<bool()> Kept(T kept, F f)
{
    return [kept, f] {
        T out = kept;
        const bool ok = f(out);
        if (!ok) {
            EXPECT_TRUE(out == kept) << "a failed request changed its out-parameter";
        }
        return ok;
    };
}

// A list reader: what was in the list stays (elements read before a bad one may follow it).
template <typename F> std::function<bool()> Appends(F f)
{
    return [f] {
        std::vector<std::string> list{"kept"};
        const bool ok = f(list);
        EXPECT_EQ(list.front(), "kept") << "a list reader removed what was there";
        return ok;
    };
}

// A builder without out-parameters.
template <typename F> std::function<bool()> Plain(F f)
{
    return [f] { return f(); };
}

std::function<bool()> TagCall(bool create)
{
    return [create] {
        int emitted = 0;
        const auto c = QObject::connect(Signal::GetInst(), &Signal::tagChanged, [&](std::string module) {
            EXPECT_EQ(module, "block");
            ++emitted;
        });
        const bool ok = create ? request_tag_new("block", "u", "Red") : request_tag_del("block", 1);
        QObject::disconnect(c);
        EXPECT_EQ(emitted, ok ? 1 : 0) << "tagChanged follows a carried-out request only";
        return ok;
    };
}

} // namespace

std::vector<AnswerCase> RequestAnswerCases()
{
    using S = std::string;
    const S okTrue = R"({"ok":true})";
    return {
        {"ITEM_NEW", R"({"ok":true,"data":"i2"})", Standard({R"({"ok":true})", R"({"ok":true,"data":7})"}),
         Kept(S("proposed"), [](S& item) { return request_item_new("map", item, QJsonValue()); })},
        {"ITEM_COPY", R"({"ok":true,"data":"i3"})", Standard({R"({"ok":true,"data":null})"}),
         Kept(S("proposed"), [](S& item) { return request_item_copy("map", "i1", item); })},
        {"ITEM_DEL", okTrue, Standard(), Plain([] { return request_item_del("map", "i1"); })},
        {"TEXT", R"({"ok":true,"data":""})", Standard({okTrue, R"({"ok":true,"data":5})"}),
         Kept(S("kept"), [](S& text) { return request_text("k", false, text); })},
        {"SET_TEXT", okTrue, Standard(), Plain([] { return request_set_text("k", "v"); })},
        {"LOCALE_CODES", R"({"ok":true,"data":"{}"})", Standard({R"({"ok":true,"data":{}})"}),
         Kept(S("kept"), [](S& codes) { return request_locale_codes(codes); })},
        {"TAG_LIST", R"({"ok":true,"data":{}})",
         Standard({okTrue, R"({"ok":true,"data":{"a":1}})", R"({"ok":true,"data":[1]})"}),
         Appends([](std::vector<S>& list) { return request_tag_list("block", list); })},
        {"TAG_NEW", okTrue, Standard(), TagCall(true)},
        {"TAG_DEL", okTrue, Standard(), TagCall(false)},
        {"VAR_KEY", R"({"ok":true,"data":["a","b"]})", Standard({R"({"ok":true,"data":"a"})"}),
         Appends([](std::vector<S>& list) { return request_var_key("page", list); })},
        {"request_get_curr_map_name", R"({"ok":false,"name":"m"})", NotObject({"{}", R"({"name":5})"}),
         Kept(QString("kept"), [](QString& name) { return request_get_curr_map_name(name); })},
        {"Custom_Trigger", R"({"ok":true,"data":5})", Standard(),
         Kept(S("kept"), [](S& name) { return request_custom_trigger("entity", "player1", name); })},
        {"ACTION_COPY", okTrue, Standard(), Plain([] { return request_action_copy("T", QJsonArray()); })},
        {"GET_COPY_TYPE", R"({"ok":true,"data":["a"]})", Standard({R"({"ok":true,"data":{"a":1}})"}),
         [] {
             QStringList types{"kept"};
             const bool ok = request_get_action_copy_types(types);
             EXPECT_EQ(types.front(), "kept");
             return ok;
         }},
        {"ACTION_COUNT", R"({"ok":true,"data":2.5})", Standard({okTrue, R"({"ok":true,"data":"3"})"}),
         Kept(7, [](int& count) { return request_action_count(count); })},
        {"ACTION_PASTE", R"({"ok":true,"data":{}})", Standard({okTrue, R"({"ok":true,"data":{"a":1}})"}),
         Kept(QJsonArray{"kept"},
              [](QJsonArray& nodes) { return request_action_paste(nodes, "T", QPointF()); })},
        {"ACTION_MERGE", R"({"ok":true,"data":{}})", Standard({okTrue, R"({"ok":true,"data":[]})"}),
         Kept(QJsonValue("kept"),
              [](QJsonValue& group) { return request_action_merge(QJsonArray(), group); })},
        {"ACTION_EXPAND", R"({"ok":true,"data":[]})", Standard({okTrue, R"({"ok":true,"data":{"a":1}})"}),
         Kept(QJsonValue("kept"),
              [](QJsonValue& nodes) { return request_action_expand(QJsonArray(), nodes); })},
        {"COMMODITY_ADD_PAGE", okTrue, Standard(), Plain([] { return request_commodity_add_page(1); })},
        {"COMMODITY_COPY_PAGE", okTrue, Standard(), Plain([] { return request_commodity_copy_page(1); })},
        {"COMMODITY_COPY_ITEM", okTrue, Standard(), Plain([] { return request_commodity_copy_item(1, 2); })},
        {"CHECK_SCENEUI_IN_RECEPTOR", R"({"ok":false,"results":true})", NotObject({"{}", R"({"results":1})"}),
         Plain([] { return request_check_sceneui_in_receptor(); })},
        {"DRAG_ITEM_EFFECT", R"({"ok":false,"data":"fx"})",
         NotObject({okTrue, R"({"data":"fx"})", R"({"ok":true,"data":1})"}),
         Kept(QString("kept"), [](QString& effect) { return request_drag_effect_to_scene(1, 2, effect); })},
        {"request_scene_width", R"({"value":0})", NotObject({okTrue, R"({"value":"1"})"}),
         Plain([] { return request_set_scene_width(10); })},
        {"request_scene_height", R"({"ok":false,"value":0})", NotObject({okTrue}),
         Plain([] { return request_set_scene_height(10); })},
        {"request_move_speed", R"({"ok":false,"value":5})", NotObject({okTrue, R"({"value":"7"})"}),
         Kept(3, [](int& speed) { return request_move_speed("Get", speed); })},
        {"finish_region", R"({"ok":false})", NotObject({"{}"}),
         Kept(QJsonObject{{"kept", 1}}, [](QJsonObject& region) { return request_get_region(region); })},
        {"request_get_item_cfg", R"({"type":"entity","cfg":"a/b"})", NotObject(),
         Kept(QString("kept"),
              [](QString& cfg) {
                  QString type = "kept";
                  const bool ok = request_get_item_cfg(type, cfg);
                  EXPECT_TRUE(ok || type == "kept");
                  return ok;
              })},
        {"request_get_map_camera", "{}", NotObject(),
         Kept(QJsonObject{{"kept", 1}}, [](QJsonObject& camera) { return request_get_map_camera(camera); })},
        {"request_get_map_pos", R"({"x":1})", NotObject(),
         Kept(QJsonObject{{"kept", 1}}, [](QJsonObject& pos) { return request_get_map_pos("k", pos); })},
        {"SHOW_ROOT", okTrue, Standard(), Plain([] { return request_show_ui_root(); })},
        {"HIDE_ROOT", okTrue, Standard(), Plain([] { return request_hide_ui_root(); })},
        {"LOAD_LAYOUT", okTrue, Standard(), Plain([] { return request_load_layout("a.layout", "id"); })},
        {"GET_LAYOUT_MAP", okTrue, Standard({R"({"ok":true,"data":{"a":"1","b":2}})"}),
         [] {
             std::map<std::string, std::string> layouts{{"a", "old"}};
             const bool ok = request_get_layout_map(layouts);
             EXPECT_EQ(layouts["a"], "old") << "a known path keeps its id";
             return ok;
         }},
        {"CONVERSION_UDIM", okTrue, Standard(), Plain([] { return request_conversion_udim("p"); })},
        {"SHOW_EDITOR_LAYOUT", okTrue, Standard(), Plain([] { return request_open_layout("id"); })},
        {"UPDATE_LAYOUT_WINDOW", okTrue, Standard(), Plain([] { return request_update_layout_window(); })},
        {"UPDATE_LAYOUT_PATH", okTrue, Standard(), Plain([] { return request_update_layout_path("a", ""); })},
        {"DELETE_FONT", okTrue, Standard(), Plain([] { return request_delete_font("f.ttf"); })},
        {"ADD_FONT", R"({"ok":false})", {kNone}, Plain([] { return request_add_font("f.ttf"); })},
        {"GET_PRESET_FONT_COUNT", okTrue, Standard(),
         Kept(7, [](int& count) { return request_get_preset_font_count(count); })},
        {"SHOW_ENGINE_DEFLAYOUT", okTrue, Standard(),
         Plain([] { return request_open_engine_deflayout("bag"); })},
        {"ADD_WINDOW", okTrue, Standard(),
         Plain([] { return request_add_window("root/children", 1, "Button"); })},
        {"DEL_WINDOW", okTrue, Standard(), Plain([] { return request_del_window(QJsonArray{"w"}); })},
        {"COPY_WINDOW", "not JSON", {kNone}, Plain([] { return request_copy_window(QJsonArray()); })},
        {"COPY_COUNT", R"({"ok":true,"data":2.5})", Standard({okTrue, R"({"ok":true,"data":"2"})"}),
         Kept(7, [](int& count) { return request_ui_copy_count(count); })},
        {"PASTE_WINDOW", R"({"ok":false})", {kNone}, Plain([] {
             return request_paste_window("root/children");
         })},
        {"MOVE_WINDOW_TIER", okTrue, Standard(),
         Plain([] { return request_move_window_tier("root", QJsonArray(), 1); })},
        {"PEER_MOVE_WINDOW_TIER", R"({"ok":false})", {kNone}, Plain([] {
             return request_peer_move_window_tier("root", QJsonArray(), 1);
         })},
        {"ADAPTPOS", okTrue, Standard(),
         Kept(QPointF(4, 5), [](QPointF& pos) { return request_adaptpos(pos); })},
        {"GET_WINDOW_RECT", R"({"ok":true,"rect":{"left":1}})", Standard(),
         Kept(QRectF(1, 2, 3, 4), [](QRectF& rect) { return request_get_window_rect("w", rect); })},
        {"GET_XML_CONTENT", R"({"ok":true,"content":{}})", Standard({okTrue, R"({"ok":true,"content":[]})"}),
         Kept(QJsonObject{{"kept", 1}},
              [](QJsonObject& content) { return request_get_xml_content("k", content); })},
        {"HOVER_REMAIN",
         R"({"result":{"isLocked":"true","id":"a"}})",
         {okTrue, R"({"result":[]})", "[1]", "", kNone},
         Kept(S("kept"),
              [](S& id) {
                  bool locked = false;
                  const bool ok = request_hover_remain("HOVER_REMAIN", 1, 2, 0, locked, id);
                  EXPECT_TRUE(ok || !locked);
                  return ok;
              })},
        {"PLAY_2D_SOUND", R"({"ok":true,"data":{"id":5}})", Standard(),
         Kept(9, [](int& id) { return request_play_2d_sound("a.mp3", id); })},
        {"PAUSE_SOUND", okTrue, Standard(), Plain([] { return request_pause_sound(1); })},
        {"RESUME_SOUND", okTrue, Standard(), Plain([] { return request_resume_sound(1); })},
        {"STOP_SOUND", okTrue, Standard(), Plain([] { return request_stop_sound(1); })},
        {"CREATE_ACTOR", R"({"ok":true,"item":"a1"})", Standard(),
         Kept(S("kept"), [](S& item) { return request_create_actor("a.actor", "s", item, true); })},
        {"LOAD_ACTOR", okTrue, Standard(),
         Kept(S("kept"), [](S& item) { return request_load_actor("a.actor", item, true); })},
        {"SAVE_ACTOR", okTrue, Standard(), Plain([] { return request_save_actor("a1"); })},
        {"GET_ACTIONS_BY_ACTOR", R"({"ok":true,"actions":["idle",3]})", Standard(),
         Kept(QStringList{"kept"},
              [](QStringList& actions) { return request_get_action_by_actor("a", actions); })},
        {"SAVE_ACTOR_AS", okTrue, Standard(), Plain([] { return request_save_actor_as("a", "b"); })},
        {"MODIFIED", R"({"ok":false,"data":true})", NotObject({okTrue, R"({"data":1})"}),
         Kept(false, [](bool& modified) { return request_editor_modified(modified); })},
        {"CHECK_ITEM_IN_USE", R"({"ok":true,"data":true})", Standard({okTrue, R"({"ok":true,"data":"yes"})"}),
         Kept(false, [](bool& in_use) { return request_check_item("entity", "e1", in_use); })},
    };
}
