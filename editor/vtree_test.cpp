#include "vtree.h"

#include "kernel/game/meta.h"
#include "log_capture.h"
#include "tree_fixture.h"
#include "vnode.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

using ValueTreeTest = TreeFixture;

TEST_F(ValueTreeTest, ConnectRegistersEachIdOnce)
{
    EXPECT_EQ(TreeSet::GetInst().GetTree("t"), tree);
    EXPECT_EQ(tree->Id(), "t");
    EXPECT_EQ(Root()->Tree(), tree);
    EXPECT_EQ(Root()->MemberAttrs(), &get_meta("Scene")->v.struct_->attrs);

    ValueTree* out = reinterpret_cast<ValueTree*>(0x1);
    LogCapture log;
    EXPECT_FALSE(TreeSet::GetInst().Connect("t", &out));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(trees_.find(id) == trees_.end())"));
    EXPECT_EQ(out, reinterpret_cast<ValueTree*>(0x1));
    EXPECT_EQ(TreeSet::GetInst().GetTree("t"), tree);
    EXPECT_TRUE(kernel.Requests().empty());

    kernel.AddTree("t2", QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 2}, {"z", 3}});
    EXPECT_TRUE(TreeSet::GetInst().Connect("t2", nullptr));
    ASSERT_TRUE(TreeSet::GetInst().GetTree("t2"));
    EXPECT_TRUE(TreeSet::GetInst().DisConnect("t2"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("t2"), nullptr);

    const size_t before = log.Lines().size();
    EXPECT_EQ(TreeSet::GetInst().GetTree("nothing"), nullptr);
    EXPECT_EQ(log.Lines().size(), before);
    EXPECT_FALSE(TreeSet::GetInst().DisConnect("nothing"));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(it != trees_.end())"));
}

TEST_F(ValueTreeTest, AFailedSetUpRegistersNothing)
{
    const struct
    {
        std::string answer;
        const char* failure;
    } cases[] = {
        {RecordingTransport::Refused(), R"(resp["ok"].toBool())"},
        {RecordingTransport::Ok(QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", "bad"}, {"y", 0}, {"z", 0}}),
         "val.isDouble() && def.isDouble()"},
    };
    for (const auto& c : cases) {
        kernel.On("TREE_SYNC", c.answer);
        LogCapture log;
        ValueTree* out = nullptr;
        EXPECT_FALSE(TreeSet::GetInst().Connect("bad", &out));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(TreeSet::GetInst().GetTree("bad"), nullptr);
        EXPECT_TRUE(log.Contains(c.failure));
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(request_tree_sync(id, &root_))"));
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(tree->Init(id))"));
    }
}

TEST_F(ValueTreeTest, RequestsNameTheirPlaceByPath)
{
    kernel.On("OP_ASSIGN", RecordingTransport::Ok());
    kernel.On("NODE_COPY", RecordingTransport::Refused());
    EXPECT_TRUE(tree->RequestAssign(nullptr, "title", QJsonValue("x")));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","","title","x"],"proto":"VALUE","type":"OP_ASSIGN"})");
    EXPECT_TRUE(tree->RequestAssign(At("parts/2"), "scale", QJsonValue(3)));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["t","parts/2","scale",3],"proto":"VALUE","type":"OP_ASSIGN"})");
    LogCapture log;
    EXPECT_TRUE(tree->RequestCopy(nullptr, "title").isNull());
    EXPECT_TRUE(log.Contains(R"(request_node_copy(id_, node ? node->Path() : "", index, ret))"));
    EXPECT_FALSE(tree->RequestMove(At("parts"), 1, 2));
    EXPECT_TRUE(log.Contains(R"(request_op_move(id_, node ? node->Path() : "", from, to))"));
    EXPECT_FALSE(tree->RequestInsert(At("parts"), 1, nullptr, QJsonValue()));
    EXPECT_FALSE(tree->RequestRemove(At("parts"), 1));
    // Accepted or not, no request changes the mirror.
    EXPECT_EQ(Root()->ToJson(), QJsonValue(SceneJson()));
}

TEST_F(ValueTreeTest, NotificationsChangeTheMirror)
{
    ASSERT_TRUE(tree->RespondAssign("parts/2", "name", QJsonValue("bee")));
    EXPECT_EQ(Root()->Find("parts/2/name")->ToJson(), QJsonValue("bee"));
    ASSERT_TRUE(tree->RespondAssign("", "title", QJsonValue("T")));
    ASSERT_TRUE(tree->RespondAssign("flags", "1", QJsonValue(false)));
    ASSERT_TRUE(tree->RespondInsert("parts/1/tags", 3, QJsonValue("z")));
    ASSERT_TRUE(tree->RespondMove("parts/1/tags", 3, 1));
    ASSERT_TRUE(tree->RespondRemove("parts/1/tags", 2));
    EXPECT_EQ(At("parts/1/tags")->ToJson(), QJsonValue(QJsonArray{"z", "y"}));
    ASSERT_TRUE(tree->RespondCtor("parts/3", "shape",
                                  QJsonObject{{"__OBJ_TYPE", "Circle"}, {"name", "o"}, {"radius", 4}}));
    EXPECT_EQ(At("parts/3/shape/radius")->ToJson(), QJsonValue(4));
    ASSERT_TRUE(tree->RespondAttrChanged("parts", "1", "HIDE", "true"));
    EXPECT_EQ(At("parts/1")->Attr("HIDE"), "true");
    ASSERT_TRUE(tree->RespondAttrChanged("", "", "Icon", "scene"));
    EXPECT_EQ(Root()->Attr("Icon"), "scene");
    EXPECT_TRUE(kernel.Requests().empty());
}

TEST_F(ValueTreeTest, BadNotificationsLeaveTheMirrorAlone)
{
    const QJsonValue before = Root()->ToJson();
    const struct
    {
        std::function<bool()> respond;
        const char* failure;
    } cases[] = {
        {[&] { return tree->RespondAssign("nowhere", "x", QJsonValue(1)); }, "LOG_PROCESS_ERROR(parent)"},
        {[&] { return tree->RespondAssign("parts/2", "nothing", QJsonValue(1)); }, "LOG_PROCESS_ERROR(node)"},
        {[&] { return tree->RespondAssign("parts/2", "scale", QJsonValue("x")); }, "node->RawSet(val, true)"},
        {[&] { return tree->RespondCtor("nowhere", "shape", QJsonObject()); }, "LOG_PROCESS_ERROR(node)"},
        {[&] { return tree->RespondCtor("parts/1", "shape", QJsonObject()); },
         "node->RawCtor(index, val, true)"},
        {[&] { return tree->RespondInsert("parts", 9, QJsonValue()); }, "node->RawInsert(index, val, true)"},
        {[&] { return tree->RespondRemove("parts", 4); }, "node->RawRemove(index, true)"},
        {[&] { return tree->RespondRemove("parts/9", 1); }, "LOG_PROCESS_ERROR(node)"},
        {[&] { return tree->RespondMove("parts", 1, 4); }, "node->RawMove(from, to, true)"},
        {[&] { return tree->RespondAttrChanged("parts", "7", "A", "B"); },
         "node->ChangeAttr(index, key, value)"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.respond()) << c.failure;
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
    }
    EXPECT_EQ(Root()->ToJson(), before);
}

TEST_F(ValueTreeTest, ATreeWhoseRootIsGoneStaysRegistered)
{
    delete Root();
    EXPECT_EQ(tree->Root(), nullptr);
    EXPECT_EQ(TreeSet::GetInst().GetTree("t"), tree);
    LogCapture log;
    EXPECT_FALSE(tree->RespondAssign("", "title", QJsonValue("x")));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(parent)"));
    EXPECT_FALSE(tree->RespondInsert("parts", 1, QJsonValue()));
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(node)"));
}

class CreatedTreeTest : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        kernel.On("TREE_CREATE", RecordingTransport::Ok("v1"));
        kernel.AddTree("v1", QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 0}, {"y", 0}, {"z", 0}});
        kernel.On("TREE_DELETE", RecordingTransport::Ok());
    }
};

TEST_F(CreatedTreeTest, CreateMirrorsANewKernelTree)
{
    ValueNode* root = TreeSet::GetInst().Create("Vector3", QJsonValue());
    ASSERT_TRUE(root);
    EXPECT_EQ(kernel.Requests()[0], R"({"params":["Vector3",null],"proto":"VALUE","type":"TREE_CREATE"})");
    EXPECT_EQ(kernel.Requests()[1], R"({"params":["v1"],"proto":"VALUE","type":"TREE_SYNC"})");
    ASSERT_TRUE(TreeSet::GetInst().GetTree("v1"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("v1")->Root(), root);
    EXPECT_EQ(root->Tree(), TreeSet::GetInst().GetTree("v1"));

    // Disconnecting releases the root, whose hook deletes the kernel's tree without deleting the
    // mirror a second time.
    LogCapture log;
    EXPECT_TRUE(TreeSet::GetInst().DisConnect("v1"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("v1"), nullptr);
    EXPECT_EQ(kernel.RequestsOf("TREE_DELETE"),
              std::vector<std::string>{R"({"params":["v1"],"proto":"VALUE","type":"TREE_DELETE"})"});
    EXPECT_TRUE(log.Lines().empty());
    FlushDeletes();
}

TEST_F(CreatedTreeTest, ReleasingTheRootDeletesTheTreeOnce)
{
    ValueNode* root = TreeSet::GetInst().Create("Vector3", QJsonValue());
    ASSERT_TRUE(root);
    LogCapture log;
    root->Release(false);
    EXPECT_EQ(TreeSet::GetInst().GetTree("v1"), nullptr);
    EXPECT_EQ(kernel.RequestsOf("TREE_DELETE").size(), 1u);
    EXPECT_TRUE(log.Lines().empty());
    FlushDeletes();
}

TEST_F(CreatedTreeTest, ARefusedDeleteKeepsTheTree)
{
    ValueNode* root = TreeSet::GetInst().Create("Vector3", QJsonValue());
    ASSERT_TRUE(root);
    kernel.On("TREE_DELETE", RecordingTransport::Refused());
    LogCapture log;
    root->Release(false);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(request_tree_delete(id))"));
    ASSERT_TRUE(TreeSet::GetInst().GetTree("v1"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("v1")->Root(), root);

    kernel.On("TREE_DELETE", RecordingTransport::Ok());
    EXPECT_TRUE(TreeSet::GetInst().DisConnect("v1"));
    FlushDeletes();
}

TEST_F(CreatedTreeTest, FailedCreationsReturnNull)
{
    LogCapture log;
    kernel.On("TREE_CREATE", RecordingTransport::Refused());
    EXPECT_EQ(TreeSet::GetInst().Create("Vector3", QJsonValue()), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(request_tree_create(type, val, id))"));

    kernel.On("TREE_CREATE", RecordingTransport::Ok("t")); // already connected
    EXPECT_EQ(TreeSet::GetInst().Create("Scene", QJsonValue()), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Connect(id, &tree))"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("v1"), nullptr);
    // The live mirror of "t" keeps its kernel tree.
    EXPECT_TRUE(kernel.RequestsOf("TREE_DELETE").empty());
    EXPECT_TRUE(TreeSet::GetInst().GetTree("t"));
}

TEST_F(CreatedTreeTest, AKernelTreeThatFailsToMirrorIsDeleted)
{
    kernel.On("TREE_CREATE", RecordingTransport::Ok("v2")); // the kernel has no "v2" to sync
    LogCapture log;
    EXPECT_EQ(TreeSet::GetInst().Create("Vector3", QJsonValue()), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(Connect(id, &tree))"));
    EXPECT_EQ(TreeSet::GetInst().GetTree("v2"), nullptr);
    EXPECT_EQ(kernel.RequestsOf("TREE_DELETE"),
              std::vector<std::string>{R"({"params":["v2"],"proto":"VALUE","type":"TREE_DELETE"})"});
}

} // namespace
