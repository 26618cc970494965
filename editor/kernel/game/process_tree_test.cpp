#include "kernel/game/process_tree.h"

#include "json_text.h"
#include "log_capture.h"
#include "module.h"
#include "module_fixture.h"
#include "notify_answer.h"
#include "signal_hub.h"
#include "tree_fixture.h"
#include "vnode.h"
#include "vtree.h"

#include <QJsonArray>

#include <limits>

namespace {

using TreeNotifications = TreeFixture;

std::string Value(ValueNode* node)
{
    return node ? QJsonDocument(QJsonArray{node->ToJson()}).toJson(QJsonDocument::Compact).toStdString()
                : "<none>";
}

TEST_F(TreeNotifications, ForATreeThatIsNotMirroredDoNothing)
{
    const QJsonObject before = Root()->ToJson().toObject();
    const struct
    {
        const char* type;
        QJsonObject params;
    } cases[] = {
        {"PROPERTY_CTOR", {{"id", "other"}, {"path", "no/such"}, {"index", "x"}, {"val", QJsonObject()}}},
        {"PROPERTY_ASSIGN", {{"id", "other"}, {"path", ""}, {"index", "title"}, {"val", "x"}}},
        {"PROPERTY_ARRAY_INSERT", {{"id", "other"}, {"path", "parts"}, {"index", 99}, {"val", 1}}},
        {"PROPERTY_ARRAY_REMOVE", {{"id", "other"}, {"path", "parts"}, {"index", 1}}},
        {"PROPERTY_ARRAY_MOVE", {{"id", "other"}, {"path", "parts"}, {"from", 1}, {"to", 3}}},
        {"PROPERTY_ATTR_CHANGED",
         {{"id", "other"}, {"path", ""}, {"index", ""}, {"key", "k"}, {"value", "v"}}},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Answer(c.type, c.params), R"({"ok":true})") << c.type;
        EXPECT_TRUE(log.Lines().empty()) << c.type;
    }
    EXPECT_EQ(Root()->ToJson().toObject(), before);
}

TEST_F(TreeNotifications, CheckTheirParamsInOrder)
{
    const struct
    {
        const char* type;
        QJsonObject params;
        const char* check;
    } cases[] = {
        {"PROPERTY_CTOR", {{"path", ""}, {"index", "a"}, {"val", QJsonObject()}}, "req[\"id\"].isString()"},
        {"PROPERTY_CTOR", {{"id", "t"}, {"path", 1}}, "req[\"path\"].isString()"},
        {"PROPERTY_CTOR", {{"id", "t"}, {"path", ""}, {"index", 1}}, "req[\"index\"].isString()"},
        {"PROPERTY_CTOR",
         {{"id", "t"}, {"path", ""}, {"index", "a"}, {"val", "x"}},
         "req[\"val\"].isObject()"},
        {"PROPERTY_ASSIGN",
         {{"id", "t"}, {"path", ""}, {"index", true}},
         "req[\"index\"].isString() || req[\"index\"].isDouble()"},
        {"PROPERTY_ASSIGN", {{"id", "t"}, {"path", "parts"}, {"index", 0.7}, {"val", 1}}, "i > 0"},
        {"PROPERTY_ASSIGN", {{"id", "other"}, {"path", "parts"}, {"index", -3}, {"val", 1}}, "i > 0"},
        {"PROPERTY_ARRAY_INSERT",
         {{"id", "t"}, {"path", "tags"}, {"index", "1"}},
         "req[\"index\"].isDouble()"},
        {"PROPERTY_ARRAY_REMOVE", {{"id", "t"}, {"path", QJsonValue()}}, "req[\"path\"].isString()"},
        {"PROPERTY_ARRAY_MOVE", {{"id", "t"}, {"path", "flags"}, {"from", 1}}, "req[\"to\"].isDouble()"},
        {"PROPERTY_ATTR_CHANGED",
         {{"id", "t"}, {"path", ""}, {"index", ""}, {"key", "k"}},
         "req[\"value\"].isString()"},
        {"MODIFY_FLAG", {{"modified", "true"}}, "req[\"modified\"].isBool()"},
    };
    const QJsonObject before = Root()->ToJson().toObject();
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Answer(c.type, c.params), R"({"ok":false})") << c.check;
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.check;
        EXPECT_EQ(lines[0].rfind(std::string("LOG_PROCESS_ERROR(") + c.check + ") at line ", 0), 0u)
            << lines[0];
    }
    EXPECT_EQ(Root()->ToJson().toObject(), before);
}

TEST_F(TreeNotifications, AssignAddressesArrayElementsByNumberOrText)
{
    EXPECT_EQ(Answer("PROPERTY_ASSIGN", {{"id", "t"}, {"path", "parts/1/tags"}, {"index", 2}, {"val", "w"}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["x","w"]])");
    EXPECT_EQ(
        Answer("PROPERTY_ASSIGN", {{"id", "t"}, {"path", "parts/1/tags"}, {"index", "2"}, {"val", "v"}}),
        R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["x","v"]])");
    EXPECT_EQ(
        Answer("PROPERTY_ASSIGN", {{"id", "t"}, {"path", "parts/1/tags"}, {"index", 1.9}, {"val", "u"}}),
        R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["u","v"]])");
    EXPECT_EQ(Answer("PROPERTY_ASSIGN", {{"id", "t"}, {"path", ""}, {"index", "title"}, {"val", "Lobby"}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("title")), R"(["Lobby"])");
}

TEST_F(TreeNotifications, RefusedEditsLogTheOperationAndChangeNothing)
{
    const double huge = 1e300;
    const double most = std::numeric_limits<int>::max() + 1.0;
    const struct
    {
        const char* type;
        QJsonObject params;
        const char* operation;
    } cases[] = {
        {"PROPERTY_ASSIGN",
         {{"id", "t"}, {"path", ""}, {"index", "gravity"}, {"val", true}},
         "tree->RespondAssign( req[\"path\"].toString().toStdString(), index, req[\"val\"] )"},
        {"PROPERTY_ASSIGN",
         {{"id", "t"}, {"path", "parts"}, {"index", huge}, {"val", 1}},
         "tree->RespondAssign( req[\"path\"].toString().toStdString(), index, req[\"val\"] )"},
        // Index texts that overflow int name no element (they once wrapped round to element 1).
        {"PROPERTY_ASSIGN",
         {{"id", "t"}, {"path", "parts/1/tags"}, {"index", "4294967297"}, {"val", "z"}},
         "tree->RespondAssign( req[\"path\"].toString().toStdString(), index, req[\"val\"] )"},
        {"PROPERTY_ASSIGN",
         {{"id", "t"}, {"path", "parts/4294967297/tags"}, {"index", "1"}, {"val", "z"}},
         "tree->RespondAssign( req[\"path\"].toString().toStdString(), index, req[\"val\"] )"},
        {"PROPERTY_ATTR_CHANGED",
         {{"id", "t"}, {"path", "parts"}, {"index", "4294967297"}, {"key", "k"}, {"value", "v"}},
         "tree->RespondAttrChanged( req[\"path\"].toString().toStdString(), "
         "req[\"index\"].toString().toStdString(), "
         "req[\"key\"].toString().toStdString(), req[\"value\"].toString().toStdString() )"},
        {"PROPERTY_ARRAY_INSERT",
         {{"id", "t"}, {"path", "parts/1/tags"}, {"index", -1}, {"val", "z"}},
         "tree->RespondInsert( req[\"path\"].toString().toStdString(), req[\"index\"].toDouble(), "
         "req[\"val\"] )"},
        {"PROPERTY_ARRAY_INSERT",
         {{"id", "t"}, {"path", "parts/1/tags"}, {"index", most}, {"val", "z"}},
         "tree->RespondInsert( req[\"path\"].toString().toStdString(), req[\"index\"].toDouble(), "
         "req[\"val\"] )"},
        {"PROPERTY_ARRAY_REMOVE",
         {{"id", "t"}, {"path", "flags"}, {"index", -huge}},
         "tree->RespondRemove( req[\"path\"].toString().toStdString(), req[\"index\"].toDouble() )"},
        {"PROPERTY_ARRAY_MOVE",
         {{"id", "t"}, {"path", "parts"}, {"from", 1}, {"to", 4}},
         "tree->RespondMove( req[\"path\"].toString().toStdString(), req[\"from\"].toDouble(), "
         "req[\"to\"].toDouble() )"},
        {"PROPERTY_CTOR",
         {{"id", "t"}, {"path", "parts/1"}, {"index", "shape"}, {"val", QJsonObject{{"name", "n"}}}},
         "tree->RespondCtor( req[\"path\"].toString().toStdString(), "
         "req[\"index\"].toString().toStdString(), "
         "req[\"val\"].toObject() )"},
        {"PROPERTY_ATTR_CHANGED",
         {{"id", "t"}, {"path", "no/node"}, {"index", ""}, {"key", "k"}, {"value", "v"}},
         "tree->RespondAttrChanged( req[\"path\"].toString().toStdString(), "
         "req[\"index\"].toString().toStdString(), "
         "req[\"key\"].toString().toStdString(), req[\"value\"].toString().toStdString() )"},
    };
    const QJsonObject before = Root()->ToJson().toObject();
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Answer(c.type, c.params), R"({"ok":false})") << c.operation;
        EXPECT_TRUE(log.Contains(std::string("LOG_PROCESS_ERROR(") + c.operation + ") at line "))
            << c.operation;
    }
    EXPECT_EQ(Root()->ToJson().toObject(), before);
}

TEST_F(TreeNotifications, ArrayEditsTakeOneBasedPositions)
{
    EXPECT_EQ(
        Answer("PROPERTY_ARRAY_INSERT", {{"id", "t"}, {"path", "parts/1/tags"}, {"index", 3}, {"val", "z"}}),
        R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["x","y","z"]])");
    EXPECT_EQ(Answer("PROPERTY_ARRAY_INSERT",
                     {{"id", "t"}, {"path", "parts/1/tags"}, {"index", 1.5}, {"val", "a"}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["a","x","y","z"]])");
    EXPECT_EQ(Answer("PROPERTY_ARRAY_REMOVE", {{"id", "t"}, {"path", "parts/1/tags"}, {"index", 2}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/1/tags")), R"([["a","y","z"]])");

    int moves = 0;
    QObject::connect(At("parts"), &ValueNode::onMove, [&moves] { ++moves; });
    EXPECT_EQ(Answer("PROPERTY_ARRAY_MOVE", {{"id", "t"}, {"path", "parts"}, {"from", 1}, {"to", 3}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/3/name")), R"(["a"])");
    EXPECT_EQ(Answer("PROPERTY_ARRAY_MOVE", {{"id", "t"}, {"path", "parts"}, {"from", 2}, {"to", 2}}),
              R"({"ok":true})");
    EXPECT_EQ(moves, 2);
    FlushDeletes();
}

TEST_F(TreeNotifications, CtorReplacesAStructMember)
{
    EXPECT_EQ(Answer("PROPERTY_CTOR",
                     {{"id", "t"},
                      {"path", "parts/2"},
                      {"index", "shape"},
                      {"val", QJsonObject{{"__OBJ_TYPE", "Circle"}, {"name", "o"}, {"radius", 5}}}}),
              R"({"ok":true})");
    EXPECT_EQ(Value(At("parts/2/shape")), R"([{"__OBJ_TYPE":"Circle","name":"o","radius":5}])");
    FlushDeletes();
}

TEST_F(TreeNotifications, AttrChangedReachesTheNodeOrItsChild)
{
    EXPECT_EQ(Answer("PROPERTY_ATTR_CHANGED",
                     {{"id", "t"}, {"path", "parts/1"}, {"index", ""}, {"key", "Lock"}, {"value", "true"}}),
              R"({"ok":true})");
    EXPECT_EQ(Answer("PROPERTY_ATTR_CHANGED",
                     {{"id", "t"}, {"path", "parts"}, {"index", "2"}, {"key", "Lock"}, {"value", "false"}}),
              R"({"ok":true})");
    kernel.ClearRequests();
    EXPECT_EQ(At("parts/1")->Attr("Lock"), "true");
    EXPECT_EQ(At("parts/2")->Attr("Lock"), "false");
    EXPECT_TRUE(kernel.Requests().empty()) << "the changed attributes are cached";
}

using ItemNotifications = ModuleFixture;

TEST_F(ItemNotifications, ItemNewAndDelFollowTheKernel)
{
    std::vector<std::string> heard;
    QObject context;
    QObject::connect(Signal::GetInst(), &Signal::onAddItem, &context,
                     [&heard](std::string m, std::string i) { heard.push_back("new " + m + "/" + i); });
    QObject::connect(Signal::GetInst(), &Signal::onDelItem, &context,
                     [&heard](std::string m, std::string i) { heard.push_back("del " + m + "/" + i); });
    Module* block = ModuleMgr::GetInst().GetModule("block");

    EXPECT_EQ(Answer("ITEM_NEW", {{"module", "block"}, {"item", "b9"}}), R"({"ok":true})");
    EXPECT_TRUE(block->GetItem("b9"));
    EXPECT_EQ(Answer("ITEM_DEL", {{"module", "block"}, {"item", "b1"}}), R"({"ok":true})");
    EXPECT_EQ(block->GetItem("b1"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"new block/b9", "del block/b1"}));

    const struct
    {
        const char* type;
        QJsonObject params;
        const char* check;
    } refused[] = {
        {"ITEM_NEW",
         {{"module", "block"}, {"item", "b9"}},
         "module->AddItem(req[\"item\"].toString().toStdString())"},
        {"ITEM_DEL",
         {{"module", "block"}, {"item", "b1"}},
         "module->DelItem(req[\"item\"].toString().toStdString())"},
        {"ITEM_NEW", {{"module", "tile"}, {"item", "t1"}}, "module"},
        {"ITEM_DEL", {{"module", 3}, {"item", "t1"}}, "req[\"module\"].isString()"},
        {"ITEM_NEW", {{"module", "block"}}, "req[\"item\"].isString()"},
    };
    for (const auto& c : refused) {
        LogCapture log;
        EXPECT_EQ(Answer(c.type, c.params), R"({"ok":false})") << c.check;
        EXPECT_TRUE(log.Contains(std::string("LOG_PROCESS_ERROR(") + c.check + ") at line")) << c.check;
    }
    EXPECT_EQ(heard.size(), 2u) << "refused notifications announce nothing";
}

TEST_F(ItemNotifications, ModifyFlagIsReportedBeforeTheItemIsLookedAt)
{
    std::vector<std::string> flags;
    QObject context;
    QObject::connect(Signal::GetInst(), &Signal::onModifyFlagChanged, &context,
                     [&flags](bool modified, std::string module) {
                         flags.push_back((modified ? "modified:" : "saved:") + module);
                     });
    int resets = 0;
    QObject::connect(ModuleMgr::GetInst().GetModule("block")->GetItem("b2"), &Item::onPropertiesReset,
                     [&resets] { ++resets; });

    EXPECT_EQ(Answer("MODIFY_FLAG", {{"modified", true}}), R"({"ok":true})");
    EXPECT_EQ(Answer("MODIFY_FLAG", {{"modified", false}, {"module", "block"}, {"item", "b2"}}),
              R"({"ok":true})");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(kernel.RequestsOf("ITEM_PROP").size(), 1u);

    const struct
    {
        QJsonObject params;
        const char* check;
    } refused[] = {
        {{{"modified", true}, {"module", "tile"}, {"item", "t"}}, "module"},
        {{{"modified", true}, {"module", "block"}, {"item", "b7"}}, "item"},
        {{{"modified", true}, {"module", "block"}}, "req[\"item\"].isString()"},
    };
    for (const auto& c : refused) {
        LogCapture log;
        EXPECT_EQ(Answer("MODIFY_FLAG", c.params), R"({"ok":false})") << c.check;
        EXPECT_TRUE(log.Contains(std::string("LOG_PROCESS_ERROR(") + c.check + ") at line")) << c.check;
    }
    refusedProps = {"b2"};
    {
        LogCapture log;
        EXPECT_EQ(Answer("MODIFY_FLAG", {{"modified", true}, {"module", "block"}, {"item", "b2"}}),
                  R"({"ok":false})");
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(item->ResetProperties()) at line"));
    }
    EXPECT_EQ(flags, (std::vector<std::string>{
                         "modified:", "saved:", "modified:", "modified:", "modified:", "modified:"}));
}

} // namespace
