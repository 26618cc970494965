#include "vnode.h"

#include "kernel/game/meta.h"
#include "log_capture.h"
#include "tree_fixture.h"
#include "vtree.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Records the signals of a subtree as "path:signal(args)", in emission order.
class SignalLog
{
public:
    void Watch(ValueNode* node)
    {
        const std::string p = node->Path();
        auto add = [this, p](const std::string& s) { events.push_back(p + ":" + s); };
        QObject::connect(node, &ValueNode::onAssign, &context_, [add] { add("assign"); });
        QObject::connect(node, &ValueNode::onModify, &context_, [add] { add("modify"); });
        QObject::connect(node, &ValueNode::onInsert, &context_,
                         [add](int i) { add("insert(" + std::to_string(i) + ")"); });
        QObject::connect(node, &ValueNode::onRemove, &context_, [add](int i, ValueNode* n) {
            add("remove(" + std::to_string(i) + "," + (n->Parent() ? "attached" : "detached") + ")");
        });
        QObject::connect(node, &ValueNode::onMove, &context_, [add](int f, int t) {
            add("move(" + std::to_string(f) + "," + std::to_string(t) + ")");
        });
        QObject::connect(node, &ValueNode::onCtor, &context_,
                         [add](std::string k, ValueNode*) { add("ctor(" + k + ")"); });
        QObject::connect(node, &ValueNode::onReplaced, &context_, [add](ValueNode* n, ValueNode* old) {
            add(std::string("replaced(") + (n ? "new" : "null") + "," + (old ? "old" : "null") + ")");
        });
        QObject::connect(node, &ValueNode::onAttrChanged, &context_,
                         [add](std::string k, std::string v) { add("attr(" + k + "=" + v + ")"); });
        QObject::connect(node, &ValueNode::toBeDestroyed, &context_, [add] { add("destroy"); });
        for (ValueNode* c : *node)
            Watch(c);
    }
    std::vector<std::string> events;

private:
    QObject context_; // ends the connections with the log
};

std::vector<std::string> Texts(ValueNode* array)
{
    std::vector<std::string> out;
    for (ValueNode* c : *array) {
        std::string s;
        c->Get(s);
        out.push_back(s);
    }
    return out;
}

class ValueNodeEditTest : public TreeFixture
{
protected:
    std::string LastAssign() const
    {
        const auto sent = kernel.RequestsOf("OP_ASSIGN");
        return sent.empty() ? std::string() : sent.back();
    }
    // A four-element string array of its own, bound to no tree.
    static std::unique_ptr<ValueNode> Letters()
    {
        return std::unique_ptr<ValueNode>(ValueNode::CreateNode("String", QJsonArray{"A", "B", "C", "D"},
                                                                QJsonArray(), 1, nullptr, nullptr));
    }
};

TEST_F(ValueNodeEditTest, SetSendsOnlyRealChanges)
{
    kernel.On("OP_ASSIGN", RecordingTransport::Ok());
    std::string mixed = "false";
    kernel.On("NODE_ATTR",
              [&](const QJsonObject&) { return RecordingTransport::Ok(QString::fromStdString(mixed)); });
    ValueNode* x = At("parts/1/position/x"); // holds 1

    EXPECT_TRUE(x->Set(1.000001));
    EXPECT_TRUE(kernel.RequestsOf("OP_ASSIGN").empty());
    EXPECT_TRUE(x->Set(1.00002));
    EXPECT_EQ(LastAssign(),
              R"({"params":["t","parts/1/position","x",1.00002],"proto":"VALUE","type":"OP_ASSIGN"})");

    ValueNode* y = At("parts/1/position/y"); // holds 2; its "Mixed" is asked on its first near-equal Set
    mixed = "true";
    EXPECT_TRUE(y->Set(2.0));
    EXPECT_EQ(LastAssign(),
              R"({"params":["t","parts/1/position","y",2],"proto":"VALUE","type":"OP_ASSIGN"})");

    EXPECT_TRUE(At("parts/2/name")->Set("b")); // unchanged, not mixed ("Mixed" read as "true" -> sent)
    kernel.ClearRequests();
    mixed = "false";
    EXPECT_TRUE(At("parts/3/name")->Set("c"));
    EXPECT_TRUE(At("parts/3/visible")->Set(false));
    EXPECT_TRUE(kernel.RequestsOf("OP_ASSIGN").empty());
    EXPECT_TRUE(At("parts/3/name")->Set("\xc3\xa9"));
    EXPECT_EQ(
        LastAssign(),
        "{\"params\":[\"t\",\"parts/3\",\"name\",\"\xc3\xa9\"],\"proto\":\"VALUE\",\"type\":\"OP_ASSIGN\"}");
    EXPECT_TRUE(At("parts/3/visible")->Set(true));
    EXPECT_EQ(LastAssign(),
              R"({"params":["t","parts/3","visible",true],"proto":"VALUE","type":"OP_ASSIGN"})");
    EXPECT_TRUE(At("flags/2")->Set(true));
    EXPECT_EQ(LastAssign(), R"({"params":["t","flags","2",true],"proto":"VALUE","type":"OP_ASSIGN"})");
    EXPECT_TRUE(Root()->Set(QJsonObject{{"title", "x"}}));
    EXPECT_EQ(LastAssign(), R"({"params":["t","","",{"title":"x"}],"proto":"VALUE","type":"OP_ASSIGN"})");
}

TEST_F(ValueNodeEditTest, RefusedOrMismatchedEditsReportFailure)
{
    kernel.On("OP_ASSIGN", RecordingTransport::Refused());
    kernel.On("NODE_ATTR", RecordingTransport::Ok("false"));
    LogCapture log;
    EXPECT_FALSE(At("title")->Set(3.0));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_NUMBER)"));
    EXPECT_FALSE(At("gravity")->Set(QJsonObject()));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_STRUCT)"));
    EXPECT_FALSE(At("gravity")->Set(true));
    EXPECT_FALSE(At("gravity")->Set("x"));
    EXPECT_FALSE(At("title")->Set(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(s)"));
    EXPECT_TRUE(kernel.RequestsOf("OP_ASSIGN").empty());

    EXPECT_FALSE(At("gravity")->Set(1.0));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(resp[\"ok\"].toBool()) at line"));
    EXPECT_TRUE(
        log.Contains(R"(LOG_PROCESS_ERROR(request_op_assign(id_, node ? node->Path() : "", index, val)))"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(n)))"));
    EXPECT_FALSE(At("title")->Set("new"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree->RequestAssign(parent_, Key(), QJsonValue(s)))"));
    EXPECT_FALSE(At("flags/1")->Set(false));
    EXPECT_FALSE(At("parts/1/position")->Set(QJsonObject{{"x", 0}}));

    *At("gravity") = 2.0;
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Set(n))"));
    *At("title") = "t";
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Set(s))"));

    // Refused edits leave the mirror as it was.
    double g = 0;
    At("gravity")->Get(g);
    EXPECT_EQ(g, 9.8);
}

TEST_F(ValueNodeEditTest, MirrorChangesOnlyWhenTheNotificationArrives)
{
    kernel.On("OP_ASSIGN", RecordingTransport::Ok());
    EXPECT_TRUE(At("gravity")->Set(1.5));
    double g = 0;
    At("gravity")->Get(g);
    EXPECT_EQ(g, 9.8);

    NotifyEdits();
    SignalLog seen;
    seen.Watch(At("gravity"));
    EXPECT_TRUE(At("gravity")->Set(1.5));
    At("gravity")->Get(g);
    EXPECT_EQ(g, 1.5);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"gravity:assign", "gravity:modify"}));

    EXPECT_TRUE(At("parts/1/tags")->Insert("z", -1));
    EXPECT_EQ(Texts(At("parts/1/tags")), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_TRUE(At("parts/1/tags")->Move(3, 1));
    EXPECT_EQ(Texts(At("parts/1/tags")), (std::vector<std::string>{"z", "x", "y"}));
    EXPECT_TRUE(At("parts/1/tags")->Remove(-1));
    EXPECT_EQ(Texts(At("parts/1/tags")), (std::vector<std::string>{"z", "x"}));
    EXPECT_TRUE(At("parts")->Insert(QJsonValue(At("parts/2")->ToJson()), "Part", 1));
    EXPECT_EQ(At("parts")->Size(), 4);
    std::string name;
    At("parts/1/name")->Get(name);
    EXPECT_EQ(name, "b");
}

TEST_F(ValueNodeEditTest, ArrayEditsCheckBeforeSending)
{
    kernel.On("OP_INSERT", RecordingTransport::Ok());
    kernel.On("OP_REMOVE", RecordingTransport::Ok());
    kernel.On("OP_MOVE", RecordingTransport::Ok());
    EXPECT_TRUE(At("parts")->Insert());
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","parts",null,null,null],"proto":"VALUE","type":"OP_INSERT"})");
    EXPECT_TRUE(At("parts/1/tags")->Insert("w", 2));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","parts/1/tags",2,null,"w"],"proto":"VALUE","type":"OP_INSERT"})");
    EXPECT_TRUE(At("flags")->Insert(true, 1));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","flags",1,null,true],"proto":"VALUE","type":"OP_INSERT"})");
    EXPECT_TRUE(At("parts/1/points")->Insert(QJsonValue(), "Vector3", 3));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","parts/1/points",3,"Vector3",null],"proto":"VALUE","type":"OP_INSERT"})");
    EXPECT_TRUE(At("parts")->Remove(-1));
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["t","parts",-1],"proto":"VALUE","type":"OP_REMOVE"})");
    EXPECT_TRUE(At("parts")->Move(1, 3));
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["t","parts",1,3],"proto":"VALUE","type":"OP_MOVE"})");

    kernel.ClearRequests();
    const struct
    {
        std::function<bool()> edit;
        const char* failure;
    } cases[] = {
        {[&] { return Root()->Insert(); }, "LOG_PROCESS_ERROR(ArrayType())"},
        {[&] { return At("parts")->Insert(QJsonValue(), nullptr, 0); }, "index == -1 || index > 0"},
        {[&] { return At("parts")->Insert(1.0, -2); }, "index == -1 || index > 0"},
        {[&] { return At("parts")->Remove(0); }, "index == -1 || index > 0"},
        {[&] { return At("title")->Remove(1); }, "LOG_PROCESS_ERROR(ArrayType())"},
        {[&] { return At("parts")->Move(0, 1); }, "from > 0 && to > 0"},
        {[&] { return At("gravity")->Move(1, 2); }, "LOG_PROCESS_ERROR(ArrayType())"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.edit()) << c.failure;
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
    }
    EXPECT_TRUE(kernel.Requests().empty());

    kernel.On("OP_REMOVE", RecordingTransport::Refused());
    LogCapture log;
    EXPECT_FALSE(At("parts")->Remove(1));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree->RequestRemove(this, index))"));
    EXPECT_EQ(At("parts")->Size(), 3);

    auto detached = Letters();
    EXPECT_FALSE(detached->Insert("E", -1));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree)"));
    EXPECT_FALSE(detached->Remove(1));
    EXPECT_FALSE(detached->Move(1, 2));
    EXPECT_FALSE(detached->Child(1)->Set("Z"));
    EXPECT_FALSE(detached->Set("Z")); // an array node holds no text to compare with
    EXPECT_TRUE(detached->Copy().isNull());
}

TEST_F(ValueNodeEditTest, AttributesAndCopiesGoThroughTheKernel)
{
    NotifyEdits();
    kernel.On("NODE_ATTR", RecordingTransport::Ok("old"));
    ValueNode* name = At("parts/2/name");
    EXPECT_EQ(name->Attr("HIDE"), "old");
    SignalLog seen;
    seen.Watch(name);
    name->SetAttr("HIDE", "true");
    EXPECT_EQ(kernel.RequestsOf("NODE_SET_ATTR").back(),
              R"({"params":["t","parts/2","name","HIDE","true"],"proto":"VALUE","type":"NODE_SET_ATTR"})");
    EXPECT_EQ(name->Attr("HIDE"), "true");
    EXPECT_EQ(seen.events, std::vector<std::string>{"parts/2/name:attr(HIDE=true)"});

    kernel.On("NODE_SET_ATTR", RecordingTransport::Refused());
    LogCapture log;
    Root()->SetAttr("Icon", "x");
    EXPECT_TRUE(log.Contains(
        R"(request_node_set_attr(Tree()->Id(), parent_ ? parent_->Path() : "", Key(), key, val))"));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","","","Icon","x"],"proto":"VALUE","type":"NODE_SET_ATTR"})");

    kernel.On("NODE_COPY", RecordingTransport::Ok(QJsonObject{{"copy", 1}}));
    EXPECT_EQ(At("parts/3")->Copy(), QJsonValue(QJsonObject{{"copy", 1}}));
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["t","parts","3"],"proto":"VALUE","type":"NODE_COPY"})");
    kernel.On("NODE_COPY", RecordingTransport::Refused());
    EXPECT_TRUE(At("parts/3")->Copy().isNull());
    EXPECT_TRUE(log.Contains(R"(request_node_copy(id_, node ? node->Path() : "", index, ret))"));
}

TEST_F(ValueNodeEditTest, RawSetAssignsDownTheTreeAndSignalsUpward)
{
    SignalLog seen;
    seen.Watch(Root());
    QJsonObject part = At("parts/2")->ToJson().toObject();
    part["name"] = "renamed";
    part.remove("scale");
    part["position"] = QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 0}, {"y", 5}, {"z", 0}};
    LogCapture log;
    ASSERT_TRUE(At("parts/2")->RawSet(part, true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(false)")); // the missing "scale" keeps its value
    const std::vector<std::string> expected = {
        "parts/2/position/y:modify",
        "parts/2/position:modify",
        "parts/2/name:modify",
        "parts/2/shape:modify",
        "parts/2/tags:modify",
        "parts/2/points:modify",
        "parts/2:assign",
        "parts/2:modify",
        "parts:modify",
        ":modify",
    };
    EXPECT_EQ(seen.events, expected);
    std::string name;
    At("parts/2/name")->Get(name);
    EXPECT_EQ(name, "renamed");
    EXPECT_TRUE(At("parts/2")->IsModified());

    seen.events.clear();
    ASSERT_TRUE(At("gravity")->RawSet(QJsonValue(9.8), true));
    EXPECT_TRUE(seen.events.empty());
    ASSERT_TRUE(At("gravity")->RawSet(QJsonValue(std::nan("")), true));
    ASSERT_TRUE(At("gravity")->RawSet(QJsonValue(std::nan("")), true));
    EXPECT_EQ(seen.events.size(), 6u); // NaN never equals itself: assign and modify twice, up to the root

    // Arrays keep their size: surplus items are ignored, missing ones refused.
    ASSERT_TRUE(At("parts/1/tags")->RawSet(QJsonArray{"p", "q", "r"}, true));
    EXPECT_EQ(Texts(At("parts/1/tags")), (std::vector<std::string>{"p", "q"}));
    ASSERT_TRUE(At("parts/1/tags")->RawSet(QJsonArray{"s"}, true));
    EXPECT_EQ(Texts(At("parts/1/tags")), (std::vector<std::string>{"s", "q"}));

    const struct
    {
        const char* path;
        QJsonValue val;
        const char* failure;
    } bad[] = {
        {"title", QJsonValue(1), "meta_->specifier == TYPE_SPECIFIER_NUMBER"},
        {"title", QJsonValue(true), "meta_->specifier == TYPE_SPECIFIER_BOOL"},
        {"gravity", QJsonValue("x"), "TYPE_SPECIFIER_STRING || meta_->specifier == TYPE_SPECIFIER_ENUM"},
        {"gravity", QJsonObject(), "meta_->specifier == TYPE_SPECIFIER_STRUCT"},
        {"parts/1", QJsonArray(), "LOG_PROCESS_ERROR(ArrayType())"},
        {"gravity", QJsonValue(), "LOG_PROCESS_ERROR(false)"},
    };
    for (const auto& c : bad) {
        LogCapture badLog;
        seen.events.clear();
        EXPECT_FALSE(At(c.path)->RawSet(c.val, true)) << c.failure;
        EXPECT_TRUE(badLog.Contains(c.failure)) << c.failure;
        EXPECT_TRUE(seen.events.empty());
    }
}

TEST_F(ValueNodeEditTest, RawInsertLinksAtPosition)
{
    const struct
    {
        int index;
        std::vector<std::string> after;
    } cases[] = {{1, {"N", "x", "y"}}, {2, {"x", "N", "y"}}, {3, {"x", "y", "N"}}};
    for (const auto& c : cases) {
        auto tags = std::unique_ptr<ValueNode>(
            ValueNode::CreateNode("String", QJsonArray{"x", "y"}, QJsonArray(), 1, nullptr, nullptr));
        SignalLog seen;
        seen.Watch(tags.get());
        ASSERT_TRUE(tags->RawInsert(c.index, QJsonValue("N"), true));
        EXPECT_EQ(Texts(tags.get()), c.after);
        EXPECT_EQ(seen.events,
                  (std::vector<std::string>{":insert(" + std::to_string(c.index) + ")", ":modify"}));
        EXPECT_TRUE(tags->IsModified()); // "N" differs from the element default ""
    }
    ValueNode* tags = At("parts/1/tags");
    LogCapture log;
    EXPECT_FALSE(tags->RawInsert(4, QJsonValue("N"), true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(curr)"));
    EXPECT_FALSE(tags->RawInsert(-1, QJsonValue("N"), true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(index > 0)"));
    EXPECT_FALSE(tags->RawInsert(1, QJsonValue(5), true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node)"));
    EXPECT_FALSE(At("parts/1/points")->RawInsert(1, QJsonObject{{"x", 1}}, true));
    EXPECT_TRUE(log.Contains("itType != obj.end()"));
    EXPECT_FALSE(At("title")->RawInsert(1, QJsonValue("N"), true));
    EXPECT_EQ(Texts(tags), (std::vector<std::string>{"x", "y"}));

    // An object names its own element type.
    ASSERT_TRUE(At("parts")->RawInsert(4, At("parts/1")->ToJson(), true));
    EXPECT_EQ(At("parts/4/shape")->Meta()->name, "Circle");
    EXPECT_EQ(At("parts/4")->MemberAttrs(), At("parts/1")->MemberAttrs());
}

TEST_F(ValueNodeEditTest, RawRemoveDetachesThenReleases)
{
    auto letters = Letters();
    ValueNode* b = letters->Child(2);
    ValueNode* c = letters->Child(3);
    SignalLog seen;
    seen.Watch(letters.get());
    ASSERT_TRUE(letters->RawRemove(2, true));
    EXPECT_EQ(seen.events, (std::vector<std::string>{":remove(2,detached)", ":modify", "2:destroy"}));
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(c->Key(), "2");
    EXPECT_EQ(Texts(letters.get()), (std::vector<std::string>{"A", "C", "D"}));
    LogCapture log;
    EXPECT_FALSE(letters->RawRemove(4, true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(false)"));
    EXPECT_FALSE(letters->RawRemove(0, true));
    FlushDeletes();
}

TEST_F(ValueNodeEditTest, RawMoveEndsAtTheTargetPosition)
{
    const struct
    {
        int from, to;
        std::vector<std::string> after;
    } cases[] = {
        {1, 3, {"B", "C", "A", "D"}}, {3, 1, {"C", "A", "B", "D"}}, {2, 2, {"A", "B", "C", "D"}},
        {4, 1, {"D", "A", "B", "C"}}, {1, 4, {"B", "C", "D", "A"}}, {2, 3, {"A", "C", "B", "D"}},
    };
    for (const auto& c : cases) {
        auto letters = Letters();
        SignalLog seen;
        seen.Watch(letters.get());
        ASSERT_TRUE(letters->RawMove(c.from, c.to, true));
        EXPECT_EQ(Texts(letters.get()), c.after) << c.from << "->" << c.to;
        const std::string move = ":move(" + std::to_string(c.from) + "," + std::to_string(c.to) + ")";
        EXPECT_EQ(seen.events, (std::vector<std::string>{move, ":modify"}));
    }
    auto letters = Letters();
    LogCapture log;
    EXPECT_FALSE(letters->RawMove(5, 1, true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node_from)"));
    EXPECT_FALSE(letters->RawMove(1, 5, true));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node_to)"));
    EXPECT_FALSE(letters->RawMove(0, 1, true));
    EXPECT_TRUE(log.Contains("from > 0 && to > 0"));
    EXPECT_EQ(Texts(letters.get()), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ValueNodeEditTest, RawCtorReplacesAMemberInPlace)
{
    ValueNode* part = At("parts/2");
    ValueNode* old = At("parts/2/position");
    SignalLog seen;
    seen.Watch(part);
    ValueNode* added = nullptr;
    ValueNode* replacedOld = reinterpret_cast<ValueNode*>(1);
    QObject::connect(part, &ValueNode::onReplaced, [&](ValueNode* n, ValueNode* o) {
        added = n;
        replacedOld = o;
    });
    const QJsonObject value{{"__OBJ_TYPE", "Vector3"}, {"x", 7}, {"y", 0}, {"z", 0}};
    ASSERT_TRUE(part->RawCtor("position", value, true));
    const std::vector<std::string> expected = {
        "parts/2:ctor(position)",     "parts/2:modify",
        "parts/2/position/x:destroy", "parts/2/position/y:destroy",
        "parts/2/position/z:destroy", "parts/2/position:destroy",
        "parts/2:replaced(new,null)",
    };
    EXPECT_EQ(seen.events, expected);
    EXPECT_EQ(replacedOld, nullptr);
    EXPECT_EQ(added, At("parts/2/position"));
    EXPECT_NE(added, old);
    EXPECT_EQ(old->Parent(), nullptr);
    EXPECT_EQ(added->Key(), "position");
    EXPECT_STREQ(added->Name(), "Transform.position.name");
    std::vector<std::string> keys;
    for (ValueNode* c : *part)
        keys.push_back(c->Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"position", "scale", "name", "visible", "color", "shape",
                                              "tags", "points"}));
    EXPECT_TRUE(part->IsModified());

    // A member may change its concrete type.
    ASSERT_TRUE(
        part->RawCtor("shape", QJsonObject{{"__OBJ_TYPE", "Circle"}, {"name", "r"}, {"radius", 3}}, false));
    EXPECT_EQ(At("parts/2/shape")->Meta()->name, "Circle");
    FlushDeletes();

    const struct
    {
        const char* path;
        const char* key;
        QJsonObject value;
        const char* failure;
    } bad[] = {
        {"parts/2", "position", QJsonObject{{"x", 1}}, "itType != obj.end()"},
        {"parts/2", "position", QJsonObject{{"__OBJ_TYPE", 1}}, "itType->isString()"},
        {"parts/2/name", "position", value, "meta_->specifier == TYPE_SPECIFIER_STRUCT"},
        {"parts/2", "nothing", value, "LOG_PROCESS_ERROR(node)"},
        {"parts/2", "position", QJsonObject{{"__OBJ_TYPE", "NoSuchType"}}, "LOG_PROCESS_ERROR(node)"},
    };
    for (const auto& c : bad) {
        LogCapture log;
        seen.events.clear();
        EXPECT_FALSE(At(c.path)->RawCtor(c.key, c.value, true)) << c.failure;
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
        EXPECT_TRUE(seen.events.empty());
    }
}

TEST_F(ValueNodeEditTest, ChangeAttrAlwaysAnnounces)
{
    SignalLog seen;
    seen.Watch(At("parts"));
    ASSERT_TRUE(At("parts")->ChangeAttr("2", "HIDE", "true"));
    ASSERT_TRUE(At("parts")->ChangeAttr("2", "HIDE", "true"));
    ASSERT_TRUE(At("parts")->ChangeAttr("", "Max", "3"));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"parts/2:attr(HIDE=true)", "parts/2:attr(HIDE=true)",
                                                     "parts:attr(Max=3)"}));
    EXPECT_EQ(At("parts/2")->Attr("HIDE"), "true");
    EXPECT_TRUE(kernel.RequestsOf("NODE_ATTR").empty());
    LogCapture log;
    EXPECT_FALSE(At("parts")->ChangeAttr("9", "HIDE", "true"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node)"));
}

} // namespace
