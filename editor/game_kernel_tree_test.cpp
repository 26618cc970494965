// The editor kernel's value trees: creation, sync and deletion, every edit with the notification it
// sends, attributes and the recording bracket, through the game host's entry.

#include "kernel_host.h"

#include <QJsonArray>

namespace {

class GameKernelTree : public KernelTest
{
protected:
    // A new "ShapeSet" tree with two shapes and one tag; the notifications so far are dropped.
    std::string CreateShapes()
    {
        const QJsonObject created =
            Send(R"({"params":["ShapeSet",{"__OBJ_TYPE":"ShapeSet","title":"t","tags":["a"],"shapes":[)"
                 R"({"__OBJ_TYPE":"Box","name":"one"},{"__OBJ_TYPE":"Shape","name":"two"}]}],)"
                 R"("proto":"VALUE","type":"TREE_CREATE"})");
        EXPECT_TRUE(created["ok"].toBool());
        TakeNotes();
        return created["data"].toString().toStdString();
    }

    static const QJsonObject Sync(const std::string& id)
    {
        return Send(R"({"params":[")" + id + R"("],"proto":"VALUE","type":"TREE_SYNC"})")["data"].toObject();
    }

    static std::string Value(const std::string& params, const char* type)
    {
        return std::string(R"({"params":)") + params + R"(,"proto":"VALUE","type":")" + type + R"("})";
    }
};

TEST_F(GameKernelTree, KernelTreesHoldWhatTheEditorReads)
{
    const QJsonObject scene = Sync("TREE_ID_SCENE_STATE");
    EXPECT_EQ(scene["__OBJ_TYPE"], "SceneState");
    EXPECT_EQ(scene["focus"].toObject(),
              (QJsonObject{{"__OBJ_TYPE", "FocusRequest"}, {"tree", ""}, {"path", ""}, {"clear", false}}));
    EXPECT_TRUE(scene["rect_pick_state"].isBool());
    for (const char* key : {"left", "top", "width", "height"})
        EXPECT_TRUE(scene["rect_pick_region"][key].isDouble()) << key;
    const QJsonArray items = scene["operator"]["items"].toArray();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[1]["name"], "rotate");
    EXPECT_EQ(items[2]["enable"], true);
    for (const char* key : {"placer", "selector"}) {
        EXPECT_TRUE(scene[key]["mode"].isString()) << key;
        EXPECT_TRUE(scene[key]["data"].isString()) << key;
    }
    EXPECT_EQ(scene["picker"]["mode"], 1);
    for (const char* key : {"type", "mode", "step_move", "step_rotate"})
        EXPECT_TRUE(scene["gizmo"][key].isDouble()) << key;
    for (const char* key :
         {"enable", "part_align", "instantfixed_state", "constraint_normally_on", "selector_state"})
        EXPECT_TRUE(scene[key].isBool()) << key;
    EXPECT_EQ(scene["instance_align_setting"]["align_axis"]["__OBJ_TYPE"], "Vector3");
    EXPECT_TRUE(scene["instance_align_setting"]["activate_align"].isBool());
    EXPECT_TRUE(scene["part_place_settings"].isArray());
    EXPECT_TRUE(scene["active_map"].isString());
    EXPECT_TRUE(scene["pb_type"].isString());

    const QJsonObject config = Sync("TREE_ID_GAME_CONFIG");
    EXPECT_EQ(
        config,
        (QJsonObject{{"__OBJ_TYPE", "GameConfig"}, {"disable_block", false}, {"disable_storage", false}}));
    EXPECT_EQ(Raw(Value(R"(["NO_SUCH_TREE"])", "TREE_SYNC")), R"({"ok":false})");
}

TEST_F(GameKernelTree, CreateSyncDelete)
{
    const std::string id = CreateShapes();
    const QJsonObject tree = Sync(id);
    EXPECT_EQ(tree["title"], "t");
    EXPECT_EQ(tree["shapes"][0]["__OBJ_TYPE"], "Box");
    EXPECT_EQ(tree["shapes"][0]["size"]["x"], 1); // filled from the type's default
    EXPECT_EQ(tree["shapes"][1]["material"], "plastic");
    EXPECT_EQ(tree["main"]["__OBJ_TYPE"], "Shape");

    const QJsonObject fresh = Send(Value(R"(["Vector3",null])", "TREE_CREATE"));
    ASSERT_TRUE(fresh["data"].isString());
    EXPECT_NE(fresh["data"], QString::fromStdString(id));
    EXPECT_EQ(Sync(fresh["data"].toString().toStdString())["x"], 0);

    const std::pair<const char*, const char*> refused[] = {
        {R"(["NoSuchType",null])", "unknown type"},
        {R"(["Material",null])", "not a struct"},
        {R"(["Vector3",{"x":"one"}])", "value does not fit"},
        {R"(["Vector3",{"__OBJ_TYPE":"Color"}])", "value of another type"},
        {R"([5,null])", "type not a text"},
    };
    for (const auto& [params, why] : refused)
        EXPECT_EQ(Raw(Value(params, "TREE_CREATE")), R"({"ok":false})") << why;

    EXPECT_TRUE(Ok(Value(R"([")" + id + R"("])", "TREE_DELETE")));
    EXPECT_FALSE(Ok(Value(R"([")" + id + R"("])", "TREE_DELETE")));
    EXPECT_FALSE(Ok(Value(R"([")" + id + R"("])", "TREE_SYNC")));
    // The kernel's own trees stay.
    EXPECT_FALSE(Ok(Value(R"(["TREE_ID_SCENE_STATE"])", "TREE_DELETE")));
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(GameKernelTree, AssignNotifiesAfterTheKernelChanged)
{
    const std::string id = CreateShapes();
    // The editor's handler may ask the kernel again while the notification runs: it sees the new value.
    std::string seen;
    host_->onNotify = [&](const QJsonObject&) {
        seen = Raw(Value(R"([")" + id + R"(","shapes/1","name"])", "NODE_COPY"));
    };
    EXPECT_EQ(Raw(Value(R"([")" + id + R"(","shapes/1","name","renamed"])", "OP_ASSIGN")), R"({"ok":true})");
    EXPECT_EQ(TakeNotes(),
              std::vector<std::string>{
                  R"({"params":{"id":")" + id +
                  R"(","index":"name","path":"shapes/1","val":"renamed"},"type":"PROPERTY_ASSIGN"})"});
    EXPECT_EQ(seen, R"({"data":"renamed","ok":true})");
    host_->onNotify = nullptr;

    // A struct is assigned member by member, keeping what the value lacks.
    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","shapes/1","size",{"y":4}])", "OP_ASSIGN")));
    const QJsonObject note = QJsonDocument::fromJson(QByteArray::fromStdString(TakeNotes().at(0))).object();
    EXPECT_EQ(note["params"]["val"].toObject(),
              (QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 4}, {"z", 1}}));

    // The same value again changes nothing and tells nothing.
    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","shapes/1","name","renamed"])", "OP_ASSIGN")));
    EXPECT_TRUE(TakeNotes().empty());

    const std::pair<const char*, const char*> refused[] = {
        {R"(","shapes/1","name",5])", "number for a text"},
        {R"(","shapes/1","material","gold"])", "not a constant"},
        {R"(","shapes/1","size",{"y":"4"}])", "member of the wrong kind"},
        {R"(","shapes/1","size",[1,2])", "array for a struct"},
        {R"(","shapes/3","name","x"])", "no such element"},
        {R"(","shapes/01","name","x"])", "position not in plain decimal"},
        {R"(","shapes//1","name","x"])", "empty key in the path"},
        {R"(","shapes/1","nope","x"])", "no such member"},
        {R"(","tags","1",null])", "null value"},
        {R"(","title"])", "no value"},
    };
    for (const auto& [rest, why] : refused)
        EXPECT_EQ(Raw(Value(R"([")" + id + rest, "OP_ASSIGN")), R"({"ok":false})") << why;
    EXPECT_TRUE(TakeNotes().empty());
    EXPECT_EQ(Sync(id)["shapes"][0]["name"], "renamed");

    // Arrays are assigned element by element and keep their size; numbers keep every digit.
    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","","tags",["b","ignored"]])", "OP_ASSIGN")));
    EXPECT_EQ(Sync(id)["tags"].toArray(), QJsonArray{"b"});
    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","shapes/1/size","z",0.1234567890123456789])", "OP_ASSIGN")));
    EXPECT_EQ(Sync(id)["shapes"][0]["size"]["z"].toDouble(), 0.1234567890123456789);
}

TEST_F(GameKernelTree, CtorRebuildsAMemberAsAnotherType)
{
    const std::string id = CreateShapes();
    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","","main","RoundedBox"])", "OP_CTOR")));
    const std::vector<std::string> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 1u);
    const QJsonObject note = QJsonDocument::fromJson(QByteArray::fromStdString(notes[0])).object();
    EXPECT_EQ(note["type"], "PROPERTY_CTOR");
    EXPECT_EQ(note["params"]["index"], "main");
    EXPECT_EQ(note["params"]["path"], "");
    EXPECT_EQ(note["params"]["val"]["__OBJ_TYPE"], "RoundedBox");
    EXPECT_EQ(note["params"]["val"]["radius"], 0.25);
    EXPECT_EQ(Sync(id)["main"]["__OBJ_TYPE"], "RoundedBox");

    EXPECT_TRUE(Ok(Value(R"([")" + id + R"(","","main",{"__OBJ_TYPE":"Box","name":"b"}])", "OP_CTOR")));
    EXPECT_EQ(Sync(id)["main"]["name"], "b");
    TakeNotes();

    const std::pair<const char*, const char*> refused[] = {
        {R"(","","main","Vector3"])", "not derived from the member's type"},
        {R"(","","main","NoSuchType"])", "unknown type"},
        {R"(","","main",{"name":"x"}])", "object without a type"},
        {R"(","","shapes","Box"])", "an array member"},
        {R"(","","nope","Box"])", "no such member"},
        {R"(","tags","1","Box"])", "parent not a struct"},
    };
    for (const auto& [rest, why] : refused)
        EXPECT_EQ(Raw(Value(R"([")" + id + rest, "OP_CTOR")), R"({"ok":false})") << why;
    EXPECT_TRUE(TakeNotes().empty());
}

TEST_F(GameKernelTree, ArrayEditsNotifyTheirPositions)
{
    const std::string id = CreateShapes();
    const std::string tree = R"([")" + id + R"(",)";

    EXPECT_TRUE(Ok(Value(tree + R"("tags",null,null,"z"])", "OP_INSERT")));
    EXPECT_TRUE(Ok(Value(tree + R"("tags",1,"string","first"])", "OP_INSERT")));
    EXPECT_TRUE(Ok(Value(tree + R"("shapes",2,"RoundedBox",null])", "OP_INSERT")));
    EXPECT_TRUE(Ok(Value(tree + R"("shapes",null,null,{"__OBJ_TYPE":"Box","name":"four"}])", "OP_INSERT")));
    EXPECT_EQ(Sync(id)["tags"].toArray(), (QJsonArray{"first", "a", "z"}));
    std::vector<std::string> notes = TakeNotes();
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], R"({"params":{"id":")" + id +
                            R"(","index":2,"path":"tags","val":"z"},"type":"PROPERTY_ARRAY_INSERT"})");
    EXPECT_EQ(notes[1], R"({"params":{"id":")" + id +
                            R"(","index":1,"path":"tags","val":"first"},"type":"PROPERTY_ARRAY_INSERT"})");
    EXPECT_NE(notes[2].find(R"("index":2)"), std::string::npos);
    EXPECT_NE(notes[2].find(R"("__OBJ_TYPE":"RoundedBox")"), std::string::npos);
    EXPECT_NE(notes[3].find(R"("index":4)"), std::string::npos);

    EXPECT_TRUE(Ok(Value(tree + R"("tags",-1])", "OP_REMOVE")));
    EXPECT_TRUE(Ok(Value(tree + R"("tags",1])", "OP_REMOVE")));
    EXPECT_EQ(Sync(id)["tags"].toArray(), QJsonArray{"a"});
    notes = TakeNotes();
    EXPECT_EQ(
        notes,
        (std::vector<std::string>{
            R"({"params":{"id":")" + id + R"(","index":3,"path":"tags"},"type":"PROPERTY_ARRAY_REMOVE"})",
            R"({"params":{"id":")" + id + R"(","index":1,"path":"tags"},"type":"PROPERTY_ARRAY_REMOVE"})"}));

    // shapes: one, (rounded), two, four
    EXPECT_TRUE(Ok(Value(tree + R"("shapes",1,4])", "OP_MOVE")));
    const QJsonArray shapes = Sync(id)["shapes"].toArray();
    EXPECT_EQ(shapes[0]["__OBJ_TYPE"], "RoundedBox");
    EXPECT_EQ(shapes[3]["name"], "one");
    EXPECT_EQ(TakeNotes(),
              std::vector<std::string>{R"({"params":{"from":1,"id":")" + id +
                                       R"(","path":"shapes","to":4},"type":"PROPERTY_ARRAY_MOVE"})"});
    EXPECT_TRUE(Ok(Value(tree + R"("shapes",2,2])", "OP_MOVE")));
    EXPECT_TRUE(TakeNotes().empty());

    const std::pair<std::string, const char*> refused[] = {
        {Value(tree + R"("tags",0,null,"x"])", "OP_INSERT"), "insert at 0"},
        {Value(tree + R"("tags",3,null,"x"])", "OP_INSERT"), "insert past the end"},
        {Value(tree + R"("tags",1.5,null,"x"])", "OP_INSERT"), "fractional position"},
        {Value(tree + R"("tags",null,null,7])", "OP_INSERT"), "element of the wrong kind"},
        {Value(tree + R"("shapes",null,"Vector3",null])", "OP_INSERT"),
         "type not derived from the element type"},
        {Value(tree + R"("title",null,null,"x"])", "OP_INSERT"), "not an array"},
        {Value(tree + R"("tags",2])", "OP_REMOVE"), "remove past the end"},
        {Value(tree + R"("tags",0])", "OP_REMOVE"), "remove at 0"},
        {Value(tree + R"("shapes",0,1])", "OP_MOVE"), "move from 0"},
        {Value(tree + R"("shapes",1,5])", "OP_MOVE"), "move past the end"},
        {Value(tree + R"("shapes","1",2])", "OP_MOVE"), "position as text"},
    };
    for (const auto& [request, why] : refused)
        EXPECT_EQ(Raw(request), R"({"ok":false})") << why;
    EXPECT_TRUE(TakeNotes().empty());
    EXPECT_TRUE(Ok(Value(tree + R"("tags",-1])", "OP_REMOVE")));
    EXPECT_FALSE(Ok(Value(tree + R"("tags",-1])", "OP_REMOVE"))) << "nothing left to remove";
}

TEST_F(GameKernelTree, AttributesAndCopies)
{
    const std::string id = CreateShapes();
    const std::string tree = R"([")" + id + R"(",)";
    // Declared attributes come from the type and from the member's declaration.
    EXPECT_EQ(Raw(Value(tree + R"("shapes/1","name","Visible"])", "NODE_ATTR")),
              R"({"data":"true","ok":true})");
    EXPECT_EQ(Raw(Value(tree + R"("shapes/1","name","Unset"])", "NODE_ATTR")), R"({"data":"","ok":true})");
    EXPECT_EQ(Raw(Value(tree + R"("shapes","2"])", "NODE_ATTRS")),
              R"({"data":{"Compatible":"Shape"},"ok":true})");
    EXPECT_EQ(Raw(Value(tree + R"("",""])", "NODE_ATTRS")), R"({"data":{},"ok":true})");

    EXPECT_TRUE(Ok(Value(tree + R"("shapes/1","name","Enabled","false"])", "NODE_SET_ATTR")));
    EXPECT_EQ(
        TakeNotes(),
        std::vector<std::string>{
            R"({"params":{"id":")" + id +
            R"(","index":"name","key":"Enabled","path":"shapes/1","value":"false"},"type":"PROPERTY_ATTR_CHANGED"})"});
    EXPECT_EQ(Raw(Value(tree + R"("shapes/1","name","Enabled"])", "NODE_ATTR")),
              R"({"data":"false","ok":true})");
    EXPECT_TRUE(Ok(Value(tree + R"("shapes/1","name","Enabled","false"])", "NODE_SET_ATTR")));
    EXPECT_TRUE(TakeNotes().empty()) << "an unchanged attribute tells nothing";
    // Attributes stay with their node when it moves.
    EXPECT_TRUE(Ok(Value(tree + R"("shapes",1,2])", "OP_MOVE")));
    EXPECT_EQ(Raw(Value(tree + R"("shapes/2","name","Enabled"])", "NODE_ATTR")),
              R"({"data":"false","ok":true})");

    EXPECT_FALSE(Ok(Value(tree + R"("shapes/1","name","Enabled",false])", "NODE_SET_ATTR")));
    EXPECT_FALSE(Ok(Value(tree + R"("shapes/9","name","Visible"])", "NODE_ATTR")));

    EXPECT_EQ(Raw(Value(tree + R"("shapes/2","size"])", "NODE_COPY")),
              R"({"data":{"__OBJ_TYPE":"Vector3","x":1,"y":1,"z":1},"ok":true})");
    EXPECT_EQ(Raw(Value(tree + R"("","tags"])", "NODE_COPY")), R"({"data":["a"],"ok":true})");
    EXPECT_FALSE(Ok(Value(tree + R"("","nope"])", "NODE_COPY")));
}

TEST_F(GameKernelTree, RecordingBracketsNest)
{
    const std::string start = R"({"proto":"VALUE","type":"START_RECORD"})";
    const std::string stop = R"({"proto":"VALUE","type":"STOP_RECORD"})";
    EXPECT_EQ(Raw(stop), R"({"ok":false})");
    EXPECT_EQ(Raw(start), R"({"ok":true})");
    EXPECT_EQ(Raw(start), R"({"ok":true})");
    EXPECT_EQ(Raw(stop), R"({"ok":true})");
    EXPECT_EQ(Raw(stop), R"({"ok":true})");
    EXPECT_EQ(Raw(stop), R"({"ok":false})");
}

} // namespace
