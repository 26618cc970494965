#include "kernel/game/proto_tree.h"

#include "log_capture.h"
#include "recording_transport.h"
#include "vnode.h"

#include <gtest/gtest.h>

namespace {

QJsonArray Metas()
{
    return RecordingTransport::ReadJson(MW_TESTDATA_DIR "/testdata/metas.json").array();
}

TEST(TreeRequests, SyncBuildsAnUnboundRoot)
{
    RecordingTransport kernel;
    kernel.AddMetas(Metas());
    kernel.AddTree("t", QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 2}, {"z", 3}});
    ValueNode* root = nullptr;
    ASSERT_TRUE(request_tree_sync("t", root));
    ASSERT_TRUE(root);
    EXPECT_EQ(kernel.Requests().front(), R"({"params":["t"],"proto":"VALUE","type":"TREE_SYNC"})");
    EXPECT_EQ(root->Tree(), nullptr);
    EXPECT_EQ(root->ToJson(),
              QJsonValue(QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 2}, {"z", 3}}));
    delete root;
}

TEST(TreeRequests, SyncRejectsBadTreesAndKeepsTheRoot)
{
    const struct
    {
        const char* answer;
        const char* failure;
    } cases[] = {
        {R"({"ok":false,"data":{}})", R"(resp["ok"].toBool())"},
        {R"({"ok":true,"data":[]})", R"(resp["data"].isObject())"},
        {R"({"ok":true,"data":{"x":1}})", "itType != obj.end()"},
        {R"({"ok":true,"data":{"__OBJ_TYPE":5}})", "itType->isString()"},
        {R"({"ok":true,"data":{"__OBJ_TYPE":"NoSuchTreeType"}})", "LOG_PROCESS_ERROR(meta) at"},
        {R"({"ok":true,"data":{"__OBJ_TYPE":"Paint"}})", "meta->specifier == TYPE_SPECIFIER_STRUCT"},
        {R"({"ok":true,"data":{"__OBJ_TYPE":"Vector3","x":1}})", R"(itVal != valObj.end())"},
    };
    RecordingTransport kernel;
    kernel.AddMetas(Metas());
    for (const auto& c : cases) {
        kernel.On("TREE_SYNC", c.answer);
        ValueNode* root = reinterpret_cast<ValueNode*>(0x1);
        LogCapture log;
        EXPECT_FALSE(request_tree_sync("t", root)) << c.failure;
        EXPECT_EQ(root, reinterpret_cast<ValueNode*>(0x1));
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
    }
}

TEST(TreeRequests, CreateDeleteAndSceneReset)
{
    RecordingTransport kernel;
    std::string id = "old";
    LogCapture log;
    kernel.On("TREE_CREATE", R"({"ok":true,"data":5})");
    EXPECT_FALSE(request_tree_create("VarItem", QJsonValue(), id));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(resp["data"].isString()))"));
    EXPECT_EQ(id, "old");
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["VarItem",null],"proto":"VALUE","type":"TREE_CREATE"})");

    kernel.On("TREE_CREATE", R"({"ok":true,"data":"tree-7"})");
    EXPECT_TRUE(request_tree_create("BlockObj", QJsonObject{{"cfg", 1}}, id));
    EXPECT_EQ(id, "tree-7");
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["BlockObj",{"cfg":1}],"proto":"VALUE","type":"TREE_CREATE"})");

    kernel.On("TREE_DELETE", RecordingTransport::Ok());
    EXPECT_TRUE(request_tree_delete("tree-7"));
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["tree-7"],"proto":"VALUE","type":"TREE_DELETE"})");
    kernel.On("TREE_DELETE", RecordingTransport::Refused());
    EXPECT_FALSE(request_tree_delete("tree-7"));

    kernel.NoAnswer("SCENE_RESET");
    request_scene_reset();
    EXPECT_EQ(kernel.Requests().back(), R"({"proto":"SCENE","type":"SCENE_RESET"})");
}

} // namespace
