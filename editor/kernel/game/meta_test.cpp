#include "kernel/game/meta.h"

#include "kernel/game/proto_meta.h"
#include "log_capture.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

#include <algorithm>

// The meta cache lives for the whole process, so every test here uses type names of its own; a test
// that needs its types uncached renames them on each of its runs (--gtest_repeat).

namespace {

QJsonObject Leaf(const char* specifier, const QString& name)
{
    return QJsonObject{{"specifier", specifier}, {"name", name}};
}

QJsonObject Member(const QString& type, const char* identifier)
{
    return QJsonObject{{"type", type}, {"identifier", identifier}};
}

QJsonObject Struct(const QString& name, const QJsonArray& members, const QJsonObject& value,
                   const QJsonValue& base = QJsonValue())
{
    QJsonObject info{{"member", members}, {"value", value}};
    if (!base.isNull())
        info.insert("base", base);
    return QJsonObject{{"specifier", "struct"}, {"name", name}, {"info", info}};
}

// "" on a test's first run, then "_2", "_3" ...: appended to the names of the test's types.
QString RunTag(int& runs)
{
    return ++runs == 1 ? QString() : QString("_%1").arg(runs);
}

std::vector<std::string> MetaRequests(const RecordingTransport& kernel)
{
    std::vector<std::string> names;
    for (const std::string& r : kernel.RequestsOf("META"))
        names.push_back(
            QJsonDocument::fromJson(QByteArray::fromStdString(r))["params"][0].toString().toStdString());
    return names;
}

TEST(Meta, LeafKindsTakeTheirDefaults)
{
    RecordingTransport kernel;
    kernel.AddMetas({Leaf("number", "M1Num"), Leaf("bool", "M1Bool"), Leaf("string", "M1Str"),
                     QJsonObject{{"specifier", "enum"},
                                 {"name", "M1Enum"},
                                 {"info", QJsonObject{{"constant", QJsonObject()}}}}});
    const struct
    {
        const char* name;
        int specifier;
        QJsonValue value;
    } cases[] = {
        {"M1Num", TYPE_SPECIFIER_NUMBER, QJsonValue(0)},
        {"M1Bool", TYPE_SPECIFIER_BOOL, QJsonValue(false)},
        {"M1Str", TYPE_SPECIFIER_STRING, QJsonValue("")},
        {"M1Enum", TYPE_SPECIFIER_ENUM, QJsonValue("")},
    };
    for (const auto& c : cases) {
        const meta* m = get_meta(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->specifier, c.specifier);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(m->value, c.value) << c.name;
    }
    EXPECT_TRUE(get_meta("M1Enum")->v.enum_->constants.empty());
    EXPECT_EQ(get_meta("M1Enum")->v.enum_->name, "M1Enum");
}

TEST(Meta, StructChainsLoadBaseFirstAndFlattenMembers)
{
    static int runs = 0;
    const QString tag = RunTag(runs);
    const std::string nameA = ("M2A" + tag).toStdString(), nameB = ("M2B" + tag).toStdString(),
                      nameC = ("M2C" + tag).toStdString();
    RecordingTransport kernel;
    QJsonObject a = Struct("M2A" + tag, {Member("M2Num", "a")}, {{"a", 1}});
    QJsonObject b = Struct("M2B" + tag, {Member("M2Num", "b")}, {{"a", 1}, {"b", 2}}, "M2A" + tag);
    QJsonObject c = Struct("M2C" + tag, {Member("M2Num", "c1"), Member("M2Num", "c2")}, {}, "M2B" + tag);
    kernel.AddMetas({a, b, c, Leaf("number", "M2Num")});

    const meta* m = get_meta(nameC);
    ASSERT_TRUE(m);
    EXPECT_EQ(MetaRequests(kernel), (std::vector<std::string>{nameC, nameB, nameA}));
    std::vector<std::string> ids;
    for (const meta_member& member : m->v.struct_->members)
        ids.push_back(member.identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c1", "c2"}));
    EXPECT_EQ(m->v.struct_->base, get_meta(nameB));
    EXPECT_EQ(m->value, QJsonValue(QJsonObject())); // the base's defaults are not merged in

    kernel.ClearRequests();
    EXPECT_EQ(get_meta(nameC), m);
    EXPECT_TRUE(get_meta(nameA));
    EXPECT_TRUE(kernel.Requests().empty());
}

TEST(Meta, MembersReadTheirArrayNumberAndAttributes)
{
    RecordingTransport kernel;
    QJsonArray members{
        QJsonObject{{"type", "N"}, {"identifier", "a"}, {"array", 2.9}},
        QJsonObject{{"type", "N"}, {"identifier", "b"}, {"array", QJsonValue()}},
        QJsonObject{
            {"type", "N"}, {"identifier", "c"}, {"array", -1.5}, {"attrs", QJsonObject{{"TAB", "x"}}}},
        QJsonObject{{"type", "N"}, {"identifier", "d"}, {"array", 1e300}},
    };
    kernel.AddMeta(Struct("M3", members, {}));
    kernel.AddMeta(Struct("M3Empty", {}, {}));
    QJsonObject emptyObj = Struct("M3EmptyObj", {}, {});
    QJsonObject info = emptyObj["info"].toObject();
    info["member"] = QJsonObject();
    emptyObj["info"] = info;
    kernel.AddMeta(emptyObj);

    const meta* m = get_meta("M3");
    ASSERT_TRUE(m);
    const auto& ms = m->v.struct_->members;
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_EQ(ms[0].array, 2);
    EXPECT_EQ(ms[1].array, 0);
    EXPECT_EQ(ms[2].array, -1);
    EXPECT_EQ(ms[2].attrs, (attr_map{{"TAB", "x"}}));
    EXPECT_GT(ms[3].array, 0);
    ASSERT_TRUE(get_meta("M3Empty"));
    EXPECT_TRUE(get_meta("M3Empty")->v.struct_->members.empty());
    ASSERT_TRUE(get_meta("M3EmptyObj"));
    EXPECT_TRUE(get_meta("M3EmptyObj")->v.struct_->members.empty());
}

TEST(Meta, MalformedDescriptorsFailAndAreAskedAgain)
{
    QJsonObject good = Struct("X", {Member("N", "a")}, {{"a", 0}});
    auto withInfo = [&](const char* key, const QJsonValue& v) {
        QJsonObject d = good;
        QJsonObject info = d["info"].toObject();
        if (v.isUndefined())
            info.remove(key);
        else
            info[key] = v;
        d["info"] = info;
        return d;
    };
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject d = good;
        if (v.isUndefined())
            d.remove(key);
        else
            d[key] = v;
        return d;
    };
    const QJsonValue absent(QJsonValue::Undefined);
    const struct
    {
        QJsonObject data;
        const char* failure;
    } cases[] = {
        {withInfo("value", absent), R"(info["value"].isObject())"},
        {withInfo("value", QJsonArray()), R"(info["value"].isObject())"},
        {withInfo("member", absent), R"(CheckArray(info["member"]))"},
        {withInfo("member", QJsonArray{QJsonObject{{"type", "N"}, {"identifier", "a"}, {"array", true}}}),
         R"(m["array"].isDouble())"},
        {withInfo("member", QJsonArray{QJsonObject{{"identifier", "a"}}}), R"(m["type"].isString())"},
        {withInfo("member", QJsonArray{QJsonObject{{"type", "N"}}}), R"(m["identifier"].isString())"},
        {withInfo("member", QJsonArray{1}), "it->isObject()"},
        {withInfo("attrs", QJsonObject{{"Min", 0}}), "it.value().isString()"},
        {withInfo("base", 3), R"(info["base"].isString())"},
        {withInfo("base", "NoSuchBase"), "nm->v.struct_->base"},
        {with("info", absent), R"(data["info"].isObject())"},
        {with("specifier", "list"), "LOG_PROCESS_ERROR(false)"},
        {with("specifier", 5), R"(data["specifier"].isString())"},
        {with("name", absent), R"(data["name"].isString())"},
        {QJsonObject{{"specifier", "enum"}, {"name", "X"}, {"info", QJsonObject()}},
         R"(CheckArray(info["constant"]))"},
        {QJsonObject{{"specifier", "enum"},
                     {"name", "X"},
                     {"info", QJsonObject{{"constant", QJsonArray{QJsonObject{{"v", 1}}}}}}},
         R"(c["v"].isString())"},
    };
    int n = 0;
    for (const auto& c : cases) {
        RecordingTransport kernel;
        const std::string name = "M4Bad" + std::to_string(n++);
        QJsonObject data = c.data;
        if (data.contains("name"))
            data["name"] = QString::fromStdString(name);
        kernel.On("META", [&](const QJsonObject& r) -> std::optional<std::string> {
            if (r["params"][0].toString().toStdString() != name)
                return RecordingTransport::Refused();
            return RecordingTransport::Ok(data);
        });
        LogCapture log;
        EXPECT_EQ(get_meta(name), nullptr) << c.failure;
        EXPECT_TRUE(log.Contains(c.failure)) << c.failure;
        EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(load(type))")) << c.failure;
        kernel.ClearRequests();
        EXPECT_EQ(get_meta(name), nullptr);
        const std::vector<std::string> asked = MetaRequests(kernel);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), name), 1) << "a failed type is asked for again";
    }
}

TEST(Meta, BaseThatIsNoStructLeavesOwnMembersOnly)
{
    static int runs = 0;
    const QString m5 = "M5" + RunTag(runs);
    RecordingTransport kernel;
    kernel.AddMetas({Leaf("number", "M5Num"), Struct(m5, {Member("M5Num", "own")}, {{"own", 0}}, "M5Num")});
    LogCapture log;
    const meta* m = get_meta(m5.toStdString());
    ASSERT_TRUE(m);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(base->specifier == TYPE_SPECIFIER_STRUCT)"));
    ASSERT_EQ(m->v.struct_->members.size(), 1u);
    EXPECT_EQ(m->v.struct_->members[0].identifier, "own");
}

TEST(Meta, CyclicBaseChainFailsInsteadOfRecursing)
{
    RecordingTransport kernel;
    kernel.AddMetas({Struct("M6A", {}, {}, "M6B"), Struct("M6B", {}, {}, "M6A")});
    LogCapture log;
    EXPECT_EQ(get_meta("M6A"), nullptr);
    EXPECT_TRUE(log.Contains("LOG_PROCESS_ERROR(loading().insert(type).second)"));
    EXPECT_EQ(get_meta("M6B"), nullptr);
}

// A hostile or broken kernel may describe a base chain thousands of levels long: it loads, each
// type asked once, without the stack growing with the chain.
TEST(Meta, VeryLongBaseChainsLoadWithoutRecursion)
{
    static int runs = 0;
    const QString tag = RunTag(runs);
    constexpr int kLevels = 10000;
    RecordingTransport kernel;
    kernel.On("META", [&](const QJsonObject& r) -> std::optional<std::string> {
        const QString name = r["params"][0].toString();
        const int level = name.section('_', 1, 1).toInt();
        if (level == kLevels)
            return RecordingTransport::Ok(Struct(name, {Member("M9Num" + tag, "deepest")}, {{"deepest", 0}}));
        if (name.startsWith("M9Num"))
            return RecordingTransport::Ok(Leaf("number", name));
        return RecordingTransport::Ok(Struct(name, {}, {}, QString("M9Deep_%1_%2").arg(level + 1).arg(tag)));
    });
    const meta* m = get_meta(QString("M9Deep_0_%1").arg(tag).toStdString());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->v.struct_->members.size(), 1u);
    EXPECT_EQ(m->v.struct_->members[0].identifier, "deepest");
    EXPECT_EQ(MetaRequests(kernel).size(), static_cast<size_t>(kLevels + 1));
    EXPECT_EQ(m->v.struct_->base, get_meta(QString("M9Deep_1_%1").arg(tag).toStdString()));
}

TEST(Meta, CachedUnderTheAskedTextWithTheAnsweredName)
{
    static int runs = 0;
    const std::string tag = RunTag(runs).toStdString();
    RecordingTransport kernel;
    kernel.On("META", RecordingTransport::Ok(Leaf("number", "M7Real")));
    const meta* alias = get_meta("M7Alias" + tag);
    ASSERT_TRUE(alias);
    EXPECT_EQ(alias->name, "M7Real");
    const meta* other = get_meta("M7Other" + tag);
    EXPECT_NE(alias, other);
    EXPECT_EQ(kernel.RequestsOf("META").size(), 2u);
}

TEST(HasMeta, ReadsOnlyHas)
{
    RecordingTransport kernel;
    const struct
    {
        const char* answer;
        bool has;
    } cases[] = {
        {R"({"has":true})", true},
        {R"({"ok":false,"has":true})", true},
        {R"({"ok":true,"has":false})", false},
        {R"({"ok":true,"has":"yes"})", false},
        {R"({"ok":true})", false},
        {"[]", false},
    };
    for (const auto& c : cases) {
        kernel.On("HAS_META", c.answer);
        EXPECT_EQ(request_has_meta("T"), c.has) << c.answer;
    }
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["T"],"proto":"META","type":"HAS_META"})");
}

TEST(EnumList, AppendsUntilABadConstant)
{
    RecordingTransport kernel;
    kernel.On("META_ENUM_LIST",
              R"({"ok":true,"data":[{"v":"a"},{"v":"b","attrs":{"name":"B"}},{"v":3},{"v":"d"}]})");
    meta_enum e;
    e.constants.push_back({{}, "old"});
    LogCapture log;
    EXPECT_FALSE(request_meta_enum_list("Fruit", "shop", &e));
    EXPECT_TRUE(log.Contains(R"(LOG_PROCESS_ERROR(c["v"].isString()))"));
    EXPECT_EQ(kernel.Requests().back(),
              R"({"params":["Fruit","shop"],"proto":"META","type":"META_ENUM_LIST"})");
    ASSERT_EQ(e.constants.size(), 3u);
    EXPECT_EQ(e.constants[1].v, "a");
    EXPECT_EQ(e.constants[2].attrs, (attr_map{{"name", "B"}}));
}

TEST(EnumList, RefreshAndChoices)
{
    RecordingTransport kernel;
    kernel.On("META_ENUM_LIST", R"({"ok":true,"data":[{"v":"x"},{"v":"y"}]})");
    meta_enum plain{"Plain", {}, {{{}, "A"}, {{}, "B"}}};
    RefreshEnumList(&plain, "any");
    EXPECT_TRUE(kernel.Requests().empty());
    ASSERT_EQ(plain.constants.size(), 2u);

    meta_enum listed{"Listed", {{"LIST", ""}}, {{{}, "stale"}}};
    RefreshEnumList(&listed, nullptr);
    EXPECT_EQ(kernel.Requests().back(), R"({"params":["Listed",""],"proto":"META","type":"META_ENUM_LIST"})");
    ASSERT_EQ(listed.constants.size(), 2u);
    EXPECT_EQ(listed.constants[0].v, "x");

    const auto values = [](const std::vector<meta_constant>& cs) {
        std::vector<std::string> vs;
        for (const meta_constant& c : cs)
            vs.push_back(c.v);
        return vs;
    };
    EXPECT_EQ(values(EnumChoices(&plain)), (std::vector<std::string>{"", "A", "B"}));
    for (const char* text : {"1", "True"}) {
        plain.attrs["Nonempty"] = text;
        EXPECT_FALSE(IsNonemptyEnum(&plain)) << text;
    }
    plain.attrs["Nonempty"] = "true";
    EXPECT_TRUE(IsNonemptyEnum(&plain));
    EXPECT_EQ(values(EnumChoices(&plain)), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(plain.constants.size(), 2u);
}

} // namespace
