#include "kernel/game/process_editor_state.h"

#include "json_text.h"
#include "kernel/game/proto_notify.h"
#include "log_capture.h"
#include "module.h"
#include "module_fixture.h"
#include "notify_answer.h"
#include "recording_transport.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QRectF>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Records the hub's signals the handlers raise, as text.
struct Heard
{
    Heard()
    {
        Signal* hub = Signal::GetInst();
        auto num = [](double v) { return QString::number(v).toStdString(); };
        On(hub, qOverload<bool, int, int>(&Signal::updateReqCount), [=](bool fin, int rmn, int tot) {
            return "updateReqCount " + num(fin) + " " + num(rmn) + " " + num(tot);
        });
        On(hub, &Signal::onGameLoadProgressChanged, [=](QString info, int progress) {
            return "progress " + info.toStdString() + " " + num(progress);
        });
        On(hub, &Signal::syncUIWidgetRect, [=](std::string id, QRectF r) {
            return "rect " + id + " " + num(r.left()) + " " + num(r.top()) + " " + num(r.width()) + " " +
                   num(r.height());
        });
        On(hub, &Signal::addUIWidgets,
           [](QStringList ids) { return "widgets " + ids.join(',').toStdString(); });
        On(hub, &Signal::changeGizmoAction, [=](QString type, bool supported) {
            return "gizmo " + type.toStdString() + " " + num(supported);
        });
        On(hub, &Signal::showModuleDockCreatorTab, [](QString m) { return "tab " + m.toStdString(); });
        On(hub, &Signal::pOpenTriggerAction,
           [](QString m, std::string id) { return "trigger " + m.toStdString() + " " + id; });
        On(hub, &Signal::setBirthPos, [](QJsonObject pos) { return "birth " + JsonText(pos); });
        On(hub, &Signal::onSoundEnd2D, [=](int id) { return "sound " + num(id); });
        On(hub, &Signal::loggingStatus,
           [=](bool status, QString name) { return "login " + num(status) + " " + name.toStdString(); });
        On(hub, &Signal::onFocusValueNode,
           [](ValueNode* node) { return "focus " + (node ? node->Path() : std::string("null")); });
    }

    template <typename SignalFn, typename Describe> void On(Signal* hub, SignalFn signal, Describe describe)
    {
        QObject::connect(hub, signal, &context,
                         [this, describe](auto... args) { texts.push_back(describe(args...)); });
    }

    QObject context;
    std::vector<std::string> texts;
};

TEST(EditorStateNotifications, ReemitTheirValuesConverted)
{
    Heard heard;
    const QJsonObject birth{{"x", 1}, {"y", 2.5}};
    const struct
    {
        const char* type;
        QJsonObject params;
        std::vector<std::string> emitted;
    } cases[] = {
        {"UPDATE_REQ_COUNT", {{"fin", true}, {"rmn", 50}, {"tot", 200}}, {"updateReqCount 1 50 200"}},
        {"ONGLPC", {{"info", "maps"}, {"progress", 42.9}}, {"progress maps 42"}},
        {"ONGLPC", {{"info", "maps"}, {"progress", -0.5}}, {"progress maps 0"}},
        {"SYNC_WIDGET_RECT",
         {{"id", "w1"},
          {"pos", QJsonObject{{"x", 10}, {"y", 20}}},
          {"size", QJsonObject{{"x", 100}, {"y", 50}}}},
         {"rect w1 10 20 100 50"}},
        {"SYNC_WIDGET_RECT", {{"id", "w2"}, {"pos", QJsonObject{{"x", 1}, {"y", 2}}}}, {"rect w2 1 2 0 0"}},
        {"ADD_WIDGETS", {{"id_list", QJsonArray{"a", 3, "b"}}}, {"widgets a,,b"}},
        {"CHANGE_GIZMO_ACTION", {{"supported", true}, {"currentType", "Move"}}, {"gizmo Move 1"}},
        {"SHOW_MODULE_DOCK_ITEM", {{"module", "skill"}, {"id", "s1"}}, {"tab skill", "trigger skill s1"}},
        {"BIRTH_POSITION", birth, {"birth " + JsonText(birth)}},
        {"SOUND_END_2D", {{"id", 7}}, {"sound 7"}},
        {"INFORM_QT_LOGGING_STATUS",
         {{"status", true}, {"nickName", "ann"}, {"access_token", "secret"}},
         {"login 1 ann"}},
    };
    for (const auto& c : cases) {
        heard.texts.clear();
        EXPECT_EQ(Answer(c.type, c.params), R"({"ok":true})") << c.type;
        EXPECT_EQ(heard.texts, c.emitted) << c.type;
    }
}

TEST(EditorStateNotifications, ReadMissingParamsAsDefaults)
{
    RecordingTransport kernel; // refuses the block tree asked for by ON_CLICK_BLOCK
    Heard heard;
    for (const char* type : {"UPDATE_REQ_COUNT",
                             "OPEN_PROGRESS_WINDOW",
                             "ONGLPC",
                             "SET_SELECTBTN_STATE",
                             "SET_MOVEBTN_STATE",
                             "SET_REPLACEBTN_STATE",
                             "SET_FILLBTN_STATE",
                             "SET_DELETEBTN_STATE",
                             "SHOW_MSG_TO_QT",
                             "INFORM_QT_LOGGING_STATUS",
                             "FORCED_TO_LOGOUT",
                             "ON_FOCUS_CLEAR",
                             "ON_CLICK_BLOCK",
                             "SHOW_MODULE_DOCK_ITEM",
                             "SYNC_CAMERA_POS",
                             "BIRTH_POSITION",
                             "CLEAR_WHEEL_VALUE",
                             "SYNC_WIDGET_RECT",
                             "ADD_WIDGETS",
                             "CAN_UNDO_REDO",
                             "CHANGE_GIZMO_ACTION",
                             "SOUND_END_2D",
                             "OPEN_MENU",
                             "FUNCTION_EFFECT_REFRESH",
                             "GET_REPOTE_RET"}) {
        const std::string text = std::string(R"({"type":")") + type + R"(","params":[1]})";
        LogCapture log;
        EXPECT_EQ(JsonText(process_request(text.c_str())), R"({"ok":true})") << type;
    }
    EXPECT_EQ(std::count(heard.texts.begin(), heard.texts.end(), "focus null"), 0)
        << "no tree, nothing to focus";
}

class BlockClick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kernel.AddMetas({
            QJsonObject{{"specifier", "number"}, {"name", "Number"}},
            QJsonObject{{"specifier", "struct"},
                        {"name", "BlockObj"},
                        {"info", QJsonObject{{"member",
                                              QJsonArray{QJsonObject{
                                                  {"type", "Number"}, {"identifier", "pos"}, {"array", 1}}}},
                                             {"value", QJsonObject{{"pos", QJsonArray()}}}}}},
        });
        kernel.On("TREE_CREATE", RecordingTransport::Ok("block_1"));
        kernel.On("TREE_DELETE", RecordingTransport::Ok());
        kernel.AddTree("block_1", {{"__OBJ_TYPE", "BlockObj"}, {"pos", QJsonArray{1, 2, 3}}});
    }
    void TearDown() override
    {
        if (TreeSet::GetInst().GetTree("block_1"))
            TreeSet::GetInst().DisConnect("block_1");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RecordingTransport kernel;
};

TEST_F(BlockClick, CreatesTheBlockTreeAndFocusesIt)
{
    Heard heard;
    EXPECT_EQ(Answer("ON_CLICK_BLOCK", {{"cfg", QJsonObject{{"id", 5}}}, {"pos", QJsonArray{1, 2, 3}}}),
              R"({"ok":true})");
    ASSERT_EQ(kernel.RequestsOf("TREE_CREATE").size(), 1u);
    EXPECT_EQ(
        kernel.RequestsOf("TREE_CREATE")[0],
        R"({"params":["BlockObj",{"block":{"cfg":{"id":5}},"pos":[1,2,3]}],"proto":"VALUE","type":"TREE_CREATE"})");
    EXPECT_EQ(heard.texts, std::vector<std::string>{"focus "});
    EXPECT_TRUE(TreeSet::GetInst().GetTree("block_1"));
}

TEST_F(BlockClick, LeavesOutMissingKeysAndFailsWithoutATree)
{
    kernel.On("TREE_CREATE", RecordingTransport::Refused());
    Heard heard;
    LogCapture log;
    EXPECT_EQ(Answer("ON_CLICK_BLOCK", {{"pos", 4}}), R"({"ok":false})");
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(root) at line"));
    EXPECT_EQ(kernel.RequestsOf("TREE_CREATE")[0],
              R"({"params":["BlockObj",{"block":{},"pos":4}],"proto":"VALUE","type":"TREE_CREATE"})");
    EXPECT_TRUE(heard.texts.empty());
}

using EntityFocus = ModuleFixture;

TEST_F(EntityFocus, FocusesTheFirstEntryWithTheId)
{
    Heard heard;
    EXPECT_EQ(Answer("SEND_ENTITY_ID", {{"id", "e2"}, {"name", "lobby"}}), R"({"ok":true})");
    EXPECT_EQ(Answer("SEND_ENTITY_ID", {{"id", "E2"}, {"name", "lobby"}}), R"({"ok":true})");
    EXPECT_EQ(heard.texts, std::vector<std::string>{"focus entitys/2"});
}

TEST_F(EntityFocus, FailsWithoutTheMapItem)
{
    const struct
    {
        QJsonObject params;
        const char* check;
    } cases[] = {
        {{{"id", "e1"}, {"name", "hall"}}, "i"},
        {{{"id", "e1"}}, "i"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Answer("SEND_ENTITY_ID", c.params), R"({"ok":false})");
        EXPECT_TRUE(log.Contains(std::string("LOG_PROCESS_ERROR(") + c.check + ") at line")) << c.check;
        EXPECT_TRUE(log.Contains("in send_entity_id"));
    }
    kernel.On("ITEM_DATA", RecordingTransport::Refused());
    {
        LogCapture log;
        EXPECT_EQ(Answer("SEND_ENTITY_ID", {{"id", "e1"}, {"name", "lobby"}}), R"({"ok":false})");
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(v) at line"));
    }
    ModuleMgr::GetInst().Release();
    LogCapture log;
    EXPECT_EQ(Answer("SEND_ENTITY_ID", {{"id", "e1"}, {"name", "lobby"}}), R"({"ok":false})");
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(m) at line"));
}

} // namespace
