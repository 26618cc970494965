#include "vnode.h"

#include "kernel/game/meta.h"
#include "log_capture.h"
#include "recording_transport.h"
#include "tree_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ValueNodeJsonTest : public TreeFixture
{
protected:
    static std::unique_ptr<ValueNode> Build(const char* type, const QJsonValue& val, const QJsonValue& def,
                                            int array = 0)
    {
        return std::unique_ptr<ValueNode>(ValueNode::CreateNode(type, val, def, array, nullptr, nullptr));
    }
    static QJsonObject Vector(double x, double y, double z)
    {
        return QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", x}, {"y", y}, {"z", z}};
    }
    static double Number(ValueNode* node, bool def = false)
    {
        double d = -1;
        EXPECT_TRUE(node->Get(d, def));
        return d;
    }
};

TEST_F(ValueNodeJsonTest, LeavesCompareValueWithDefault)
{
    auto same = Build("Vector3", Vector(3, 0, 0), Vector(3, 0, 0));
    ASSERT_TRUE(same);
    EXPECT_FALSE(same->IsModified());
    auto differs = Build("Vector3", Vector(3, 0, 0), Vector(2, 0, 0));
    EXPECT_TRUE(differs->Child("x")->IsModified());
    EXPECT_TRUE(differs->IsModified());
    EXPECT_EQ(Number(differs->Child("x"), true), 2);

    auto text = Build("String", QJsonValue("same"), QJsonValue("same"));
    const char* value = nullptr;
    const char* def = nullptr;
    ASSERT_TRUE(text->Get(&value));
    ASSERT_TRUE(text->Get(&def, true));
    EXPECT_EQ(value, def);
    EXPECT_FALSE(text->IsModified());
    EXPECT_TRUE(Build("Bool", QJsonValue(true), QJsonValue(false))->IsModified());
    EXPECT_TRUE(Build("Paint", QJsonValue("blue"), QJsonValue("red"))->IsModified());
    EXPECT_FALSE(Build("Number", QJsonValue(1e-13), QJsonValue(0))->IsModified());
    EXPECT_TRUE(Build("Number", QJsonValue(1e-9), QJsonValue(0))->IsModified());
}

TEST_F(ValueNodeJsonTest, ArraysTakeDefaultsByPosition)
{
    auto numbers = Build("Number", QJsonArray{1, 2, 3}, QJsonArray{7}, 1);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->Size(), 3);
    EXPECT_EQ(Number(numbers->Child(1), true), 7);
    EXPECT_EQ(Number(numbers->Child(2), true), 0);
    EXPECT_EQ(Number(numbers->Child(3)), 3);
    EXPECT_TRUE(numbers->IsModified());

    auto fromObject = Build("Number", QJsonObject(), QJsonArray(), 1);
    ASSERT_TRUE(fromObject);
    EXPECT_EQ(fromObject->Size(), 0);
    EXPECT_EQ(fromObject->ToJson(), QJsonValue(QJsonArray()));

    auto zeroDefault = Build("Vector3", QJsonArray{Vector(0, 0, 0)}, QJsonValue(0), 1);
    ASSERT_TRUE(zeroDefault);
    EXPECT_FALSE(zeroDefault->Child(1)->IsModified());
    EXPECT_EQ(zeroDefault->Child(1)->Key(), "1");
}

TEST_F(ValueNodeJsonTest, StructMembersMayHoldDerivedTypes)
{
    // The first scene part's shape is a Circle: built as one, with Circle's defaults.
    ValueNode* circle = At("parts/1/shape");
    EXPECT_EQ(circle->Meta()->name, "Circle");
    EXPECT_EQ(Number(circle->Child("radius")), 2);
    EXPECT_EQ(Number(circle->Child("radius"), true), 1);
    std::string def;
    ASSERT_TRUE(circle->Child("name")->Get(def, true));
    EXPECT_EQ(def, "circle");
    EXPECT_STREQ(circle->Child("radius")->Name(), "Circle.radius.name");
    EXPECT_STREQ(circle->Child("name")->Name(), "Figure.name.name");

    // The second one's shape is the declared Figure: its default comes from the Part type's default object.
    ASSERT_TRUE(At("parts/2/shape/name")->Get(def, true));
    EXPECT_EQ(def, "shape");
    EXPECT_FALSE(At("parts/2/shape")->IsModified());
    EXPECT_EQ(At("parts/2")->MemberAttrs(), &get_meta("Scene")->v.struct_->members[0].attrs);
}

TEST_F(ValueNodeJsonTest, WritesBackTheSameJson)
{
    const QJsonObject scene = SceneJson();
    EXPECT_EQ(Root()->ToJson(), QJsonValue(scene));
    const QJsonValue part = Root()->Find("parts/1")->ToJson();
    EXPECT_EQ(part["points"], QJsonValue(QJsonArray{Vector(0, 0, 0)}));
    EXPECT_EQ(part["shape"]["__OBJ_TYPE"], QJsonValue("Circle"));

    // Members the type does not list are dropped; "__OBJ_TYPE" is the node's own type.
    QJsonObject extra = Vector(1, 2, 3);
    extra.insert("w", 4);
    auto node = Build("Vector3", extra, Vector(0, 0, 0));
    ASSERT_TRUE(node);
    EXPECT_EQ(node->ToJson(), QJsonValue(Vector(1, 2, 3)));
    // The written form builds again.
    auto again = Build("Scene", Root()->ToJson(), get_meta("Scene")->value);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ToJson(), QJsonValue(scene));
}

TEST_F(ValueNodeJsonTest, BadInputBuildsNothing)
{
    QJsonObject noX = Vector(0, 0, 0);
    noX.remove("x");
    QJsonObject partWithBadPoint = SceneJson()["parts"].toArray()[0].toObject();
    partWithBadPoint["points"] = QJsonArray{QJsonObject{{"x", 1}}};
    QJsonObject partWithBadType = SceneJson()["parts"].toArray()[0].toObject();
    partWithBadType["shape"] = QJsonObject{{"__OBJ_TYPE", 7}, {"name", "x"}};
    QJsonObject partUnknownShape = SceneJson()["parts"].toArray()[0].toObject();
    partUnknownShape["shape"] = QJsonObject{{"__OBJ_TYPE", "NoSuchShape"}, {"name", "x"}};
    QJsonObject partNoShapeType = SceneJson()["parts"].toArray()[0].toObject();
    partNoShapeType["shape"] = QJsonObject{{"name", "x"}};
    QJsonObject partDefaultShapeNotObject = get_meta("Part")->value.toObject();
    partDefaultShapeNotObject["shape"] = 0;
    const QJsonValue partDefault = get_meta("Part")->value;

    const struct
    {
        const char* type;
        QJsonValue val;
        QJsonValue def;
        int array;
        const char* failure;
    } cases[] = {
        {"Number", QJsonValue(), QJsonValue(0), 0, "!val.isNull()"},
        {"Number", QJsonValue(1), QJsonValue(), 0, "!def.isNull()"},
        {"NoSuchType", QJsonValue(1), QJsonValue(0), 0, "node->meta_"},
        {"Number", QJsonValue(1), QJsonValue("0"), 0, "val.isDouble() && def.isDouble()"},
        {"Bool", QJsonValue(1), QJsonValue(false), 0, "val.isBool() && def.isBool()"},
        {"String", QJsonValue(1), QJsonValue(""), 0, "val.isString() && def.isString()"},
        {"Vector3", QJsonValue(1), QJsonValue(0), 0, "val.isObject() && def.isObject()"},
        {"Vector3", noX, Vector(0, 0, 0), 0, "itVal != valObj.end()"},
        {"Vector3", Vector(0, 0, 0), noX, 0, "itDef != defObj.end()"},
        {"Number", QJsonValue("x"), QJsonArray(), 1, "val.isArray() || val.isObject()"},
        {"Number", QJsonArray(), QJsonValue("x"), 1, "def.isArray() || def.isObject() || def.isDouble()"},
        {"Number", QJsonArray{1, "2"}, QJsonArray(), 1, "val.isDouble() && def.isDouble()"},
        {"Part", partWithBadPoint, partDefault, 0, "itType != obj.end()"},
        {"Part", partWithBadType, partDefault, 0, "itType->isString()"},
        {"Part", partNoShapeType, partDefault, 0, "itType != _obj.end()"},
        {"Part", partUnknownShape, partDefault, 0, "LOG_PROCESS_ERROR(curr)"},
        {"Part", SceneJson()["parts"].toArray()[0], partDefaultShapeNotObject, 0, "itDef->isObject()"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(Build(c.type, c.val, c.def, c.array), nullptr) << c.failure;
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
    }
    // One bad leaf fails the whole tree, each level logging on the way up.
    LogCapture log;
    QJsonObject scene = SceneJson();
    QJsonArray parts = scene["parts"].toArray();
    QJsonObject part = parts[2].toObject();
    part["scale"] = "big";
    parts[2] = part;
    scene["parts"] = parts;
    EXPECT_EQ(Build("Scene", scene, get_meta("Scene")->value), nullptr);
    EXPECT_GE(log.Lines().size(), 4u);
}

// A tree far deeper than any stack allows recursion for is written back and freed.
TEST(ValueNodeDeepTree, WritesAndFreesWithoutRecursion)
{
    constexpr int kLevels = 60000;
    RecordingTransport kernel;
    kernel.AddMetas({QJsonObject{
        {"specifier", "struct"},
        {"name", "DeepLink"},
        {"info", QJsonObject{{"member", QJsonArray{QJsonObject{
                                            {"type", "DeepLink"}, {"identifier", "next"}, {"array", 1}}}},
                             {"value", QJsonObject{{"next", QJsonArray()}}}}}}});
    const meta* link = get_meta("DeepLink");
    ASSERT_TRUE(link);
    const QJsonObject empty{{"__OBJ_TYPE", "DeepLink"}, {"next", QJsonArray()}};
    std::unique_ptr<ValueNode> root(
        ValueNode::CreateNode("DeepLink", empty, link->value, 0, nullptr, &link->v.struct_->attrs));
    ASSERT_TRUE(root);
    ValueNode* deepest = root.get();
    for (int i = 0; i < kLevels; ++i) {
        ValueNode* next = deepest->Child("next");
        ASSERT_TRUE(next && next->RawInsert(1, empty, false));
        deepest = next->Child(1);
    }
    int depth = 0;
    for (QJsonValue v = root->ToJson(); v.isObject(); v = v.toObject()["next"].toArray().at(0))
        ++depth;
    EXPECT_EQ(depth, kLevels + 1);
}

} // namespace
