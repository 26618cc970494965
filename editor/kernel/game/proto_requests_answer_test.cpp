// The answer checks of every request builder that reads its answer: each accepts its answer and
// fails, leaving its out-parameter as it was, on a refusal, a missing or mistyped payload and on no
// answer; and the values read from answers that the readers convert.

#include "answer_cases.h"
#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_trigger.h"
#include "kernel/game/proto_ui.h"
#include "log_capture.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

namespace {

TEST(RequestAnswers, EachBuilderAcceptsItsAnswerAndRefusesTheRest)
{
    RecordingTransport kernel;
    LogCapture quiet;
    for (const AnswerCase& c : RequestAnswerCases()) {
        SCOPED_TRACE(c.type);
        kernel.On(c.type, c.valid);
        EXPECT_TRUE(c.call()) << c.valid;
        for (const std::optional<std::string>& answer : c.refused) {
            kernel.On(c.type, [answer](const QJsonObject&) { return answer; });
            EXPECT_FALSE(c.call()) << answer.value_or("<no answer>");
        }
        EXPECT_FALSE(kernel.RequestsOf(c.type).empty()) << "the table names the type it sends";
    }
}

// Failures are logged with the texts of the checks.
TEST(RequestAnswers, FailedChecksAreLoggedWithTheirTexts)
{
    RecordingTransport kernel;
    LogCapture log;
    int count = 0;
    kernel.On("COPY_COUNT", R"({"ok":true,"data":"2"})");
    EXPECT_FALSE(request_ui_copy_count(count));
    kernel.On("GET_XML_CONTENT", R"({"ok":true,"content":[]})");
    QJsonObject content;
    EXPECT_FALSE(request_get_xml_content("k", content));
    kernel.NoAnswer("CHECK_ITEM_IN_USE");
    bool in_use = false;
    EXPECT_FALSE(request_check_item("m", "i", in_use));
    for (const char* text : {R"(resp["data"].isDouble())", R"(resp["content"].isObject())", "resp_msg"})
        EXPECT_TRUE(log.Contains(std::string("LOG_PROCESS_ERROR(") + text + ")")) << text;
}

TEST(RequestAnswers, ValuesAreReadWhereEachReaderLooks)
{
    RecordingTransport kernel;
    LogCapture quiet;
    int n = -1;
    kernel.On("COPY_COUNT", R"({"ok":true,"data":2.5})");
    EXPECT_TRUE(request_ui_copy_count(n));
    EXPECT_EQ(n, 0) << "a number that is not whole reads as 0";
    kernel.On("GET_PRESET_FONT_COUNT", R"({"ok":true,"data":{"count":4}})");
    n = -1;
    EXPECT_TRUE(request_get_preset_font_count(n));
    EXPECT_EQ(n, 0) << "\"count\" is read at the top level";
    kernel.On("PLAY_2D_SOUND", R"({"ok":true,"data":{"id":5}})");
    EXPECT_TRUE(request_play_2d_sound("a", n));
    EXPECT_EQ(n, 0);
    kernel.On("GET_WINDOW_RECT", R"({"ok":true,"rect":{"left":10,"top":20,"width":300,"height":40}})");
    QRectF rect;
    EXPECT_TRUE(request_get_window_rect("w", rect));
    EXPECT_EQ(rect, QRectF(10, 20, 300, 40));
    kernel.On("ADAPTPOS", R"({"ok":true,"data":{"pos":{"x":1,"y":2}}})");
    QPointF pos(7, 7);
    EXPECT_TRUE(request_adaptpos(pos));
    EXPECT_EQ(pos, QPointF(0, 0));
    kernel.On("GET_LAYOUT_MAP", R"({"ok":true,"data":{"B":"2","A":"1"}})");
    std::map<std::string, std::string> layouts;
    EXPECT_TRUE(request_get_layout_map(layouts));
    EXPECT_EQ(layouts, (std::map<std::string, std::string>{{"A", "1"}, {"B", "2"}}));
    kernel.On("HOVER_REMAIN", R"({"result":{"isLocked":true,"id":"a"}})");
    bool locked = true;
    std::string id;
    EXPECT_TRUE(request_hover_remain("HOVER_REMAIN", 1, 2, 0, locked, id));
    EXPECT_FALSE(locked) << "only the text \"true\" means locked";
    EXPECT_EQ(id, "a");
    kernel.On("GET_ACTIONS_BY_ACTOR", R"({"ok":true,"actions":["idle",3]})");
    QStringList actions;
    EXPECT_TRUE(request_get_action_by_actor("a", actions));
    EXPECT_EQ(actions, (QStringList{"idle", ""}));
    kernel.On("Custom_Trigger", R"({"ok":true,"data":5})");
    std::string name = "x";
    EXPECT_TRUE(request_custom_trigger("entity", "player1", name));
    EXPECT_EQ(name, "");
    kernel.On("GET_RUN_TYPE", R"({"ok":true})");
    std::string runType;
    EXPECT_TRUE(request_get_run_type(runType));
    EXPECT_EQ(runType, R"({"ok":true})") << "the answer text is the run type";
    QString part = "k1";
    kernel.On("btskey2name", R"({"ok":false})");
    request_part_name(part);
    EXPECT_EQ(part, "");
    part = "k1";
    kernel.NoAnswer("btskey2name");
    request_part_name(part);
    EXPECT_EQ(part, "k1");
}

TEST(RequestAnswers, SearchAndFindReadWhatIsThereWithoutChecks)
{
    RecordingTransport kernel;
    LogCapture log;
    QList<QVariantHash> results{QVariantHash{{"old", 1}}};
    kernel.On("SEARCH_BLUE_PRINT_NODE", R"([{"module_name":"game"},5])");
    EXPECT_TRUE(request_search_blue_print_node({"Action_Function", "f"}, results));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].size(), 10);
    EXPECT_EQ(results[0]["module_name"], "game");
    EXPECT_EQ(results[0]["item_id"], "");
    EXPECT_EQ(results[0]["is_link"], false);
    kernel.On("SEARCH_BLUE_PRINT_NODE", R"({"ok":true,"data":[{"module_name":"game"}]})");
    EXPECT_TRUE(request_search_blue_print_node({}, results));
    EXPECT_TRUE(results.isEmpty());

    QVariantHash location{{"other", 1}};
    kernel.On("FIND_CUSTOM_TRIGGER_DEFINE", R"({"a":1,"b":2})");
    EXPECT_TRUE(request_find_custom_trigger_define({}, location));
    EXPECT_EQ(location.size(), 1);
    kernel.On("FIND_CUSTOM_TRIGGER_DEFINE", R"({"x":1,"y":2,"z":3})");
    EXPECT_TRUE(request_find_custom_trigger_define({}, location));
    EXPECT_EQ(location.size(), 4);
    EXPECT_EQ(location["absolute_path"], "");
    EXPECT_TRUE(log.Lines().empty()) << "these readers log nothing";
}

} // namespace
