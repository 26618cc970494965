#include "kernel/game/proto_notify.h"

#include "json_text.h"
#include "log_capture.h"

#include "project_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The notification types the kernel sends, spelled as it spells them.
const std::vector<std::string> kTypes = {
    "ITEM_NEW",
    "ITEM_DEL",
    "PROPERTY_CTOR",
    "PROPERTY_ASSIGN",
    "PROPERTY_ARRAY_INSERT",
    "PROPERTY_ARRAY_REMOVE",
    "PROPERTY_ARRAY_MOVE",
    "PROPERTY_ATTR_CHANGED",
    "MODIFY_FLAG",
    "ORIGINAL_DATA_PREPROCESS",
    "SAVE_ORIGINAL_DATA",
    "SAVE_ORIGINAL_MAP_DATA",
    "RECENTLY_BLOCK",
    "CLEAN_PROPERTY_DOCK",
    "EDITOR_OBJ_TYPE",
    "SHOW_PROPERTY_DOCK_MOVE",
    "SHOW_PROPERTY_DOCK_SCALE",
    "SHOW_PROPERTY_TF_BTN",
    "SHOW_BLOCK_LIST_TF_BTN",
    "SHOW_REGION_TF_BTN",
    "UPDATE_REQ_COUNT",
    "DOWN_REGION",
    "OPEN_PROGRESS_WINDOW",
    "GET_REPOTE_RET",
    "SET_SELECTBTN_STATE",
    "SET_MOVEBTN_STATE",
    "SET_REPLACEBTN_STATE",
    "SET_FILLBTN_STATE",
    "SET_DELETEBTN_STATE",
    "SHOW_MSG_TO_QT",
    "INFORM_QT_LOGGING_STATUS",
    "SEND_ENTITY_ID",
    "CLEAR_WHEEL_VALUE",
    "UP_REGION",
    "BIRTH_POSITION",
    "FORCED_TO_LOGOUT",
    "COPY_DIR",
    "SYNC_CAMERA_POS",
    "ON_FOCUS_CLEAR",
    "SHOW_MODULE_DOCK_ITEM",
    "EXPORT_BLOCK_LIST",
    "ONGLPC",
    "OPEN_GAME",
    "SYNC_WIDGET_RECT",
    "ADD_WIDGETS",
    "REQUEST_ITEM_ERROR",
    "REQUEST_NEW_REGION",
    "CAN_UNDO_REDO",
    "ON_CLICK_BLOCK",
    "SOUND_END_2D",
    "DIALOG_SELECT",
    "DIALOG_CONFIRM",
    "DIALOG_MENU",
    "OPEN_MENU",
    "REGION_FINISH",
    "DIALOG_CANCEL",
    "PLUGIN_INSERT",
    "PLUGIN_REMOVE",
    "CHANGE_GIZMO_ACTION",
    "GET_IMAGE_SIZE",
    "DIALOG_INTERSECT",
    "FUNCTION_PARAM_CHANGE",
    "FUNCTION_PARAM_NAME_CHANGE",
    "POP_ENABLE_AI_DIALOG",
    "COPY_BLUE_FUNCTION_SCRIPT",
    "PICKGING_IMAGE",
    "FUNCTION_EFFECT_REFRESH",
    "GET_UUID",
    "GET_LOGIN_SERVER_TYPE",
    "GET_IS_SERVER_BLUE",
    "CUSTOM_TRIGGER_PARAM_CHANGE",
    "CUSTOM_TRIGGER_PARAM_NAME_CHANGE",
};

TEST(Processer, HoldsOneHandlerForEachKernelTypeInByteOrder)
{
    ASSERT_EQ(kTypes.size(), 72u);
    EXPECT_EQ(processer.size(), kTypes.size());
    for (const std::string& type : kTypes) {
        const auto it = processer.find(type);
        ASSERT_NE(it, processer.end()) << type;
        EXPECT_NE(it->second, nullptr) << type;
    }
    EXPECT_EQ(processer.begin()->first, "ADD_WIDGETS");
    EXPECT_EQ(processer.rbegin()->first, "UP_REGION");
}

TEST(ProcessRequest, RejectsMalformedNotificationsWithAWarning)
{
    const struct
    {
        const char* text;
        const char* warning;
    } cases[] = {
        {nullptr, "req_msg"},
        {"abc", "doc.isObject()"},
        {"[1]", "doc.isObject()"},
        {"", "doc.isObject()"},
        {R"({"type": 5})", "req_type.isString()"},
        {R"({"params": {}})", "req_type.isString()"},
        {R"({"type": "item_new", "params": {"module": "m", "item": "i"}})", "it != processer.end()"},
        {R"({"type": "RECENTLY_BLOCK "})", "it != processer.end()"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(JsonText(process_request(c.text)), R"({"ok":false})") << c.warning;
        EXPECT_TRUE(log.Contains(std::string("Editor logic warning (") + c.warning + ") at process_request("))
            << c.warning;
    }
}

TEST(ProcessRequest, PassesParamsOnlyWhenTheyAreAnObject)
{
    // A handler that reads nothing succeeds whatever came; one that tests its params fails its first
    // test on the empty object it got instead.
    for (const char* params : {"", R"(,"params":[1,2])", R"(,"params":null)", R"(,"params":"x")"}) {
        const std::string quiet = std::string(R"({"type":"RECENTLY_BLOCK")") + params + "}";
        EXPECT_EQ(JsonText(process_request(quiet.c_str())), R"({"ok":true})") << quiet;

        LogCapture log;
        const std::string tested = std::string(R"({"type":"PROPERTY_ASSIGN")") + params + "}";
        EXPECT_EQ(JsonText(process_request(tested.c_str())), R"({"ok":false})") << tested;
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(req[\"id\"].isString()) at line")) << tested;
        EXPECT_TRUE(log.Contains("in process_property_assign")) << tested;
    }
    EXPECT_EQ(JsonText(process_request(R"({"type":"DIALOG_SELECT","params":{"any":1}})")),
              R"({"ok":true,"params":{"option":1}})");
}

using ProcessRequestInProject = ProjectFolderTest;

TEST_F(ProcessRequestInProject, QueryAnswersCarryNoOk)
{
    for (const char* text :
         {R"({"type":"GET_UUID"})", R"({"type":"GET_IMAGE_SIZE","params":{"path":"asset/none.png"}})",
          R"({"type":"GET_IS_SERVER_BLUE"})"}) {
        const QJsonObject answer = process_request(text);
        EXPECT_FALSE(answer.contains("ok")) << text;
        EXPECT_FALSE(answer.isEmpty()) << text;
    }
}

} // namespace
