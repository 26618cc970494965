#include "vnode.h"

#include "kernel/game/meta.h"
#include "log_capture.h"
#include "string_pool.h"
#include "tree_fixture.h"
#include "vtree.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

namespace {

using ValueNodeTest = TreeFixture;

TEST_F(ValueNodeTest, NavigatesByKeyPositionAndPath)
{
    ValueNode* root = Root();
    ValueNode* parts = root->Child("parts");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->ArrayType(), 1);
    EXPECT_EQ(parts->Size(), 3);
    EXPECT_EQ(root->Size(), 0);
    EXPECT_EQ(At("parts/2/tags")->Size(), 0);
    EXPECT_EQ(parts->Child(2), parts->Child("2"));
    EXPECT_EQ(parts->Child(4), nullptr);
    EXPECT_EQ(&(*root)["parts"][3]["name"], At("parts/3/name"));
    EXPECT_EQ(At("parts/3/name")->Parent()->Parent(), parts);
    EXPECT_EQ(At("parts/3/name")->Root(), root);
    EXPECT_EQ(At("parts/1/position/z")->Tree(), tree);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(At("parts/2")->PrevSibling(), At("parts/1"));
    EXPECT_EQ(At("parts/1")->PrevSibling(), nullptr);
    EXPECT_EQ(root->PrevSibling(), nullptr);

    std::vector<std::string> keys;
    for (ValueNode* child : *root)
        keys.push_back(child->Key());
    EXPECT_EQ(keys, (std::vector<std::string>{"parts", "title", "gravity", "flags"}));
}

TEST_F(ValueNodeTest, FindRejectsBadPaths)
{
    const struct
    {
        const char* path;
        const char* failure;
    } cases[] = {
        {"parts/1/", "LOG_PROCESS_ERROR(node)"},
        {"/parts", "LOG_PROCESS_ERROR(node)"},
        {"parts//name", "LOG_PROCESS_ERROR(index > 0)"},
        {"parts/0", "LOG_PROCESS_ERROR(index > 0)"},
        {"parts/x", "LOG_PROCESS_ERROR(index > 0)"},
        {"parts/4", "LOG_PROCESS_ERROR(node)"},
        {"missing", "LOG_PROCESS_ERROR(node)"},
        {"title/x", "ArrayType() || meta_->specifier == TYPE_SPECIFIER_STRUCT"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Root()->Find(c.path), nullptr) << c.path;
        EXPECT_TRUE(log.Contains(c.failure)) << c.path;
        EXPECT_TRUE(log.Contains("ValueNode::")) << c.path;
    }
}

TEST_F(ValueNodeTest, ChildChecksKindAndPosition)
{
    LogCapture log;
    EXPECT_EQ(At("parts")->Child(-1), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(index > 0)"));
    EXPECT_EQ(Root()->Child(1), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(ArrayType())"));
    EXPECT_EQ(At("title")->Child("x"), nullptr);
    EXPECT_TRUE(log.Contains("ArrayType() || meta_->specifier == TYPE_SPECIFIER_STRUCT"));

    const size_t before = log.Lines().size();
    EXPECT_EQ(Root()->Child("missing"), nullptr); // a missing member is not logged here
    EXPECT_EQ(log.Lines().size(), before);

    // operator[] falls back to the nearest node found, whose kind check then fails.
    ValueNode& fallback = (*Root())["missing"];
    EXPECT_EQ(&fallback, Root());
    double d = 42;
    EXPECT_FALSE(fallback.Get(d));
    EXPECT_EQ(d, 42);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_NUMBER)"));
}

TEST_F(ValueNodeTest, KeysPathsAndIndexesFollowPositions)
{
    ValueNode* second = At("parts/2");
    EXPECT_EQ(second->Key(), "2");
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(At("parts/2/name")->Path(), "parts/2/name");
    EXPECT_EQ(At("parts/1/points/1/x")->Path(), "parts/1/points/1/x");
    EXPECT_EQ(Root()->Path(), "");
    EXPECT_EQ(Root()->Key(), "");

    ASSERT_TRUE(At("parts")->RawRemove(1, false));
    EXPECT_EQ(second->Key(), "1");
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(At("parts/1/name")->Path(), "parts/1/name");

    LogCapture log;
    EXPECT_EQ(At("title")->Index(), 0);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(parent_->ArrayType())"));
    EXPECT_EQ(Root()->Index(), 0);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(parent_)"));
}

TEST_F(ValueNodeTest, NamesAndDescriptionsAreLabelKeys)
{
    // position is declared by Transform, the base of Part.
    EXPECT_STREQ(At("parts/1/position")->Name(), "Transform.position.name");
    EXPECT_STREQ(At("parts/1/position")->Desc(), "Transform.position.desc");
    EXPECT_STREQ(At("parts/1/name")->Name(), "Part.name.name");
    EXPECT_STREQ(At("parts/1/points/1")->Name(), "Vector3");
    EXPECT_STREQ(At("parts/1")->Name(), "Part");
    EXPECT_STREQ(Root()->Name(), "");
    const char* cached = At("title")->Name();
    EXPECT_EQ(At("title")->Name(), cached);
    EXPECT_EQ(cached, InternString("Scene.title.name"));

    std::string owner;
    EXPECT_TRUE(ValueNode::find_owner(get_meta("Part"), "scale", owner));
    EXPECT_EQ(owner, "Transform");
    EXPECT_FALSE(ValueNode::find_owner(get_meta("Part"), "nothing", owner));
}

TEST_F(ValueNodeTest, TabsListEachMemberTabOnce)
{
    EXPECT_EQ(At("parts/1")->Tabs(), (QStringList{"Basic", "Look"}));
    EXPECT_TRUE(Root()->Tabs().isEmpty());
    EXPECT_TRUE(At("parts")->Tabs().isEmpty());
}

TEST_F(ValueNodeTest, TypedReadsCheckTheKind)
{
    double d = 0;
    EXPECT_TRUE(At("parts/3/scale")->Get(d));
    EXPECT_EQ(d, 2);
    EXPECT_TRUE(At("parts/3/scale")->Get(d, true));
    EXPECT_EQ(d, 1);
    bool b = true;
    EXPECT_TRUE(At("parts/3/visible")->Get(b));
    EXPECT_FALSE(b);
    const char* s = nullptr;
    EXPECT_TRUE(At("parts/1/color")->Get(&s));
    EXPECT_EQ(s, InternString("green"));
    std::string text;
    EXPECT_TRUE(At("parts/1/color")->Get(text, true));
    EXPECT_EQ(text, "red");

    LogCapture log;
    text = "kept";
    EXPECT_FALSE(At("gravity")->Get(text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(
        log.Contains("meta_->specifier == TYPE_SPECIFIER_STRING || meta_->specifier == TYPE_SPECIFIER_ENUM"));
    EXPECT_FALSE(At("title")->Get(b));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(meta_->specifier == TYPE_SPECIFIER_BOOL)"));

    // An array node has its element type but no value of its own.
    EXPECT_TRUE(At("parts/1/tags")->Get(text));
    EXPECT_EQ(text, "");
}

TEST_F(ValueNodeTest, AttributesAreCachedAfterTheFirstSuccess)
{
    int asked = 0;
    std::string answer = R"({"ok":false})";
    kernel.On("NODE_ATTR", [&](const QJsonObject&) {
        ++asked;
        return answer;
    });
    ValueNode* name = At("parts/2/name");
    LogCapture log;
    EXPECT_EQ(name->Attr("Max"), "");
    EXPECT_TRUE(
        log.Contains("LOG_PROCESS_ERROR(request_node_attr(Tree()->Id(), parent_->Path(), Key(), key, val))"));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","parts/2","name","Max"],"proto":"VALUE","type":"NODE_ATTR"})");
    answer = RecordingTransport::Ok("10");
    EXPECT_EQ(name->Attr("Max"), "10");
    EXPECT_EQ(name->Attr("Max"), "10");
    EXPECT_EQ(asked, 2);

    answer = RecordingTransport::Refused();
    EXPECT_EQ(Root()->Attr("Icon"), "");
    EXPECT_TRUE(log.Contains(R"(request_node_attr(Tree()->Id(), "", Key(), key, val))"));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","","","Icon"],"proto":"VALUE","type":"NODE_ATTR"})");

    kernel.On("NODE_ATTRS", RecordingTransport::Ok(QJsonObject{{"Min", "0"}, {"Max", "9"}}));
    EXPECT_EQ(name->Attrs(), (attr_map{{"Max", "9"}, {"Min", "0"}}));
    EXPECT_EQ(name->Attr("Min"), ""); // Attrs does not fill the cache
}

TEST_F(ValueNodeTest, PredicatesReadAttributes)
{
    attr_map attrs;
    kernel.On("NODE_ATTR", [&](const QJsonObject& r) {
        return RecordingTransport::Ok(QString::fromStdString(attrs[r["params"][3].toString().toStdString()]));
    });
    const struct
    {
        attr_map attrs;
        bool resettable;
    } cases[] = {
        {{}, true},
        {{{"Enabled", "false"}, {"Resettable", "true"}}, false},
        {{{"Resettable", "false"}}, false},
        {{{"Mixed", "true"}}, false},
        {{{"Enabled", "true"}, {"Resettable", "yes"}}, true},
    };
    // Each case reads a node of its own, whose attribute cache is still empty.
    const char* paths[] = {"title", "gravity", "parts/1/name", "parts/2/name", "parts/3/name"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        attrs = cases[i].attrs;
        EXPECT_EQ(At(paths[i])->IsResettable(), cases[i].resettable) << paths[i];
    }
    attrs = {{"HIDE", "true"}, {"GROUP", "g"}, {"TAB", "Look"}};
    ValueNode* fresh = At("parts/1/scale");
    EXPECT_TRUE(fresh->IsHide());
    EXPECT_TRUE(fresh->HasGroup());
    EXPECT_EQ(fresh->Tab(), "Look");
}

TEST_F(ValueNodeTest, DetachedNodesAskNothing)
{
    auto node = std::unique_ptr<ValueNode>(
        ValueNode::CreateNode("Vector3", QJsonValue(SceneJson())["parts"][0]["position"],
                              get_meta("Vector3")->value, 0, nullptr, nullptr));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Tree(), nullptr);
    EXPECT_EQ(node->Attr("Min"), "");
    EXPECT_TRUE(node->Attrs().empty());
    EXPECT_TRUE(kernel.Requests().empty());
}

TEST_F(ValueNodeTest, SetTreeBindsARootOnce)
{
    LogCapture log;
    EXPECT_FALSE(Root()->SetTree(tree));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(!tree_)"));
    EXPECT_FALSE(At("title")->SetTree(tree));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Root() == this)"));
    auto node = std::unique_ptr<ValueNode>(
        ValueNode::CreateNode("Vector3", QJsonValue(SceneJson())["parts"][0]["position"],
                              get_meta("Vector3")->value, 0, nullptr, nullptr));
    EXPECT_FALSE(node->SetTree(nullptr));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree)"));
    EXPECT_EQ(node->Tree(), nullptr);
}

TEST_F(ValueNodeTest, ReleaseAnnouncesPostOrderAndDefersDeletion)
{
    // T = a part: C1 = position (x, y, z), ..., the last child points (one Vector3 with x, y, z).
    ValueNode* part = At("parts/1");
    std::vector<std::string> order;
    std::vector<QObject*> alive;
    std::function<void(ValueNode*)> watch = [&](ValueNode* n) {
        QObject::connect(n, &ValueNode::toBeDestroyed, [&order, n] { order.push_back(n->Path()); });
        for (ValueNode* c : *n)
            watch(c);
    };
    watch(part);
    bool deleted = false;
    QObject::connect(part, &QObject::destroyed, [&] { deleted = true; });
    ASSERT_TRUE(At("parts")->RawRemove(1, false));
    EXPECT_FALSE(deleted);
    const std::vector<std::string> expected = {
        "position/x", "position/y", "position/z",   "position", "scale",  "name",   "visible",
        "color",      "shape/name", "shape/radius", "shape",    "tags/1", "tags/2", "tags",
        "points/1/x", "points/1/y", "points/1/z",   "points/1", "points", "",
    };
    EXPECT_EQ(order, expected);
    FlushDeletes();
    EXPECT_TRUE(deleted);
}

TEST_F(ValueNodeTest, ModifiedMarkersAreRefreshedLazily)
{
    // S (a Transform) holds M (position), which holds the leaf L (x) that differs from its default.
    const QJsonObject value{
        {"__OBJ_TYPE", "Transform"},
        {"position", QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 5}, {"y", 0}, {"z", 0}}},
        {"scale", 1}};
    std::unique_ptr<ValueNode> s(
        ValueNode::CreateNode("Transform", value, get_meta("Transform")->value, 0, nullptr, nullptr));
    ASSERT_TRUE(s);
    ValueNode* m = s->Child("position");
    ValueNode* l = m->Child("x");
    EXPECT_TRUE(l->IsModified());
    EXPECT_TRUE(m->IsModified());
    EXPECT_TRUE(s->IsModified());
    EXPECT_FALSE(s->Child("scale")->IsModified());
    EXPECT_FALSE(m->Child("y")->IsModified());

    bool reset = false;
    QObject::connect(s.get(), &ValueNode::onReset, [&] { reset = true; });
    s->Reset();
    EXPECT_TRUE(reset);

    ASSERT_TRUE(l->RawSet(QJsonValue(0), true));
    EXPECT_FALSE(l->IsModified());
    EXPECT_FALSE(s->IsModified());
    EXPECT_FALSE(m->IsModified());
    reset = false;
    s->Reset();
    EXPECT_FALSE(reset);

    // Whole trees built from kernel JSON carry the same markers.
    EXPECT_TRUE(Root()->IsModified());
    EXPECT_TRUE(At("parts/1/position")->IsModified());
    EXPECT_FALSE(At("parts/2/position")->IsModified());
    EXPECT_FALSE(At("parts/1/points/1")->IsModified());
}

} // namespace
