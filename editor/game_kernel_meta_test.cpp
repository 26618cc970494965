// The editor kernel's type descriptors, asked for as the editor asks: META, HAS_META and
// META_ENUM_LIST texts through the game host's entry, into the real Lua kernel.

#include "kernel/game/meta.h"
#include "kernel/game/proto_meta.h"
#include "kernel_host.h"

#include <QJsonArray>

#include <cstdlib>

namespace {

using GameKernelMeta = KernelTest;

std::string MetaRequest(const std::string& type)
{
    return R"({"params":[")" + type + R"("],"proto":"META","type":"META"})";
}

std::vector<std::string> Identifiers(const QJsonArray& members)
{
    std::vector<std::string> ids;
    for (const QJsonValue& m : members)
        ids.push_back(m["identifier"].toString().toStdString());
    return ids;
}

TEST_F(GameKernelMeta, StructNamesItsBaseAndListsOnlyItsOwnMembers)
{
    const QJsonObject rounded = Send(MetaRequest("RoundedBox"));
    ASSERT_TRUE(rounded["ok"].toBool());
    const QJsonObject data = rounded["data"].toObject();
    EXPECT_EQ(data["specifier"], "struct");
    EXPECT_EQ(data["name"], "RoundedBox");
    const QJsonObject info = data["info"].toObject();
    EXPECT_EQ(info["base"], "Box");
    EXPECT_EQ(Identifiers(info["member"].toArray()), std::vector<std::string>{"radius"});
    EXPECT_EQ(info["member"][0]["attrs"].toObject(), (QJsonObject{{"Min", "0"}}));
    EXPECT_EQ(info["member"][0]["array"], 0);

    // The default value holds the whole chain's members, every struct value naming its type.
    const QJsonObject value = info["value"].toObject();
    EXPECT_EQ(value["__OBJ_TYPE"], "RoundedBox");
    EXPECT_EQ(value["radius"], 0.25);
    EXPECT_EQ(value["material"], "plastic");
    EXPECT_EQ(value["size"].toObject(),
              (QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 1}, {"z", 1}}));
    EXPECT_EQ(value["color"]["__OBJ_TYPE"], "Color");

    const QJsonObject box = Send(MetaRequest("Box"))["data"]["info"].toObject();
    EXPECT_EQ(box["base"], "Shape");
    EXPECT_EQ(Identifiers(box["member"].toArray()), std::vector<std::string>{"size"});
    const QJsonObject shape = Send(MetaRequest("Shape"))["data"]["info"].toObject();
    EXPECT_FALSE(shape.contains("base"));
    EXPECT_EQ(Identifiers(shape["member"].toArray()),
              (std::vector<std::string>{"name", "material", "color"}));
    EXPECT_EQ(shape["attrs"].toObject(), (QJsonObject{{"Compatible", "Shape"}}));
}

TEST_F(GameKernelMeta, EnumAndPlainTypes)
{
    const QJsonObject material = Send(MetaRequest("Material"))["data"].toObject();
    EXPECT_EQ(material["specifier"], "enum");
    const QJsonObject info = material["info"].toObject();
    EXPECT_EQ(info["attrs"].toObject(), (QJsonObject{{"EnumText", "material"}}));
    const QJsonArray constants = info["constant"].toArray();
    ASSERT_EQ(constants.size(), 3);
    EXPECT_EQ(constants[0].toObject(),
              (QJsonObject{{"v", "plastic"}, {"attrs", QJsonObject{{"Icon", "plastic.png"}}}}));
    EXPECT_EQ(constants[2]["v"], "wood");

    for (const char* plain : {"number", "bool", "string"}) {
        EXPECT_EQ(Raw(MetaRequest(plain)), std::string(R"({"data":{"name":")") + plain +
                                               R"(","specifier":")" + plain + R"("},"ok":true})");
    }
    // Empty lists are JSON arrays, never objects.
    EXPECT_EQ(Send(MetaRequest("GameConfig"))["data"]["info"]["attrs"].toObject(), QJsonObject());
    EXPECT_TRUE(Send(MetaRequest("SceneState"))["data"]["info"]["value"]["part_place_settings"].isArray());
}

TEST_F(GameKernelMeta, UnknownTypesAndOtherMetaRequests)
{
    EXPECT_EQ(Raw(MetaRequest("NoSuchType")), R"({"ok":false})");
    EXPECT_EQ(Raw(R"({"params":[],"proto":"META","type":"META"})"), R"({"ok":false})");
    EXPECT_EQ(Raw(R"({"params":["Box"],"proto":"META","type":"HAS_META"})"), R"({"has":true,"ok":true})");
    EXPECT_EQ(Raw(R"({"params":["Boxes"],"proto":"META","type":"HAS_META"})"), R"({"has":false,"ok":true})");

    const QJsonObject list = Send(R"({"params":["Material",""],"proto":"META","type":"META_ENUM_LIST"})");
    ASSERT_TRUE(list["ok"].toBool());
    EXPECT_EQ(list["data"].toArray().size(), 3);
    EXPECT_EQ(Raw(R"({"params":["Box",""],"proto":"META","type":"META_ENUM_LIST"})"), R"({"ok":false})");
}

// The editor's own loader reads the kernel's answers: bases first, then the flat member list.
bool EditorLoadsRoundedBox()
{
    meta* m = nullptr;
    if (!request_meta("RoundedBox", &m) || m->specifier != TYPE_SPECIFIER_STRUCT)
        return false;
    std::vector<std::string> ids;
    for (const meta_member& member : m->v.struct_->members)
        ids.push_back(member.identifier);
    const meta* material = get_meta("Material");
    return ids == std::vector<std::string>{"name", "material", "color", "size", "radius"} &&
           m->v.struct_->base == get_meta("Box") && request_has_meta("Shape") && material &&
           material->v.enum_->constants.size() == 3;
}

// Run apart, so the process-wide meta cache of the other tests stays as they expect it. The child
// ends with the game and its engine threads still running: it leaves without the exit handlers, whose
// leak check would stop those threads mid-flight and can crash on them.
TEST_F(GameKernelMeta, EditorLoadsTheChainBaseFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(EditorLoadsRoundedBox() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
