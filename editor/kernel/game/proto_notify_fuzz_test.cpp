#include "kernel/game/proto_notify.h"

#include "log_capture.h"
#include "tree_fixture.h"
#include "vnode.h"
#include "vtree.h"

#include <QJsonArray>

#include <random>
#include <string>
#include <vector>

namespace {

// Valid notifications for the mirrored tree "t", and one for a tree nobody mirrors.
const char* const kSeeds[] = {
    R"({"type":"PROPERTY_ASSIGN","params":{"id":"t","path":"","index":"title","val":"New"}})",
    R"({"type":"PROPERTY_ASSIGN","params":{"id":"t","path":"parts/1/position","index":"x","val":5}})",
    R"({"type":"PROPERTY_ASSIGN","params":{"id":"t","path":"parts","index":2,"val":{"__OBJ_TYPE":"Part","name":"q","scale":3}}})",
    R"({"type":"PROPERTY_ASSIGN","params":{"id":"t","path":"flags","index":1,"val":false}})",
    R"({"type":"PROPERTY_CTOR","params":{"id":"t","path":"parts/1","index":"shape","val":{"__OBJ_TYPE":"Circle","name":"r","radius":4}}})",
    R"({"type":"PROPERTY_ARRAY_INSERT","params":{"id":"t","path":"parts/1/tags","index":1,"val":"new"}})",
    R"({"type":"PROPERTY_ARRAY_INSERT","params":{"id":"t","path":"parts/1/points","index":2,"val":{"__OBJ_TYPE":"Vector3","x":1,"y":2,"z":3}}})",
    R"({"type":"PROPERTY_ARRAY_REMOVE","params":{"id":"t","path":"parts","index":2}})",
    R"({"type":"PROPERTY_ARRAY_MOVE","params":{"id":"t","path":"parts","from":1,"to":3}})",
    R"({"type":"PROPERTY_ATTR_CHANGED","params":{"id":"t","path":"parts/1","index":"name","key":"Lock","value":"true"}})",
    R"({"type":"MODIFY_FLAG","params":{"modified":true}})",
    R"({"type":"PROPERTY_ASSIGN","params":{"id":"u","path":"","index":"title","val":"New"}})",
    // What the kernel sends beside the tree edits: items made and deleted, new UI windows, the
    // wheel total cleared, the scene's undo state.
    R"({"type":"ITEM_NEW","params":{"module":"map","item":"m_1"}})",
    R"({"type":"ITEM_DEL","params":{"module":"map","item":"m_1"}})",
    R"({"type":"ADD_WIDGETS","params":{"id_list":["4e1b1c2a-0000-4000-8000-000000000001"]}})",
    R"({"type":"CLEAR_WHEEL_VALUE","params":{}})",
    R"({"type":"CAN_UNDO_REDO","params":{"can_undo":false,"can_redo":false}})",
};

const char* const kTypes[] = {
    "PROPERTY_CTOR",
    "PROPERTY_ASSIGN",
    "PROPERTY_ARRAY_INSERT",
    "PROPERTY_ARRAY_REMOVE",
    "PROPERTY_ARRAY_MOVE",
    "PROPERTY_ATTR_CHANGED",
    "MODIFY_FLAG",
    "ITEM_NEW",
    "ITEM_DEL",
    "SEND_ENTITY_ID",
    "ON_CLICK_BLOCK",
    "ADD_WIDGETS",
    "CLEAR_WHEEL_VALUE",
    "CAN_UNDO_REDO",
    "DIALOG_SELECT",
    "GET_UUID",
    "property_assign",
    "",
};

QJsonValue RandomValue(std::mt19937& rng)
{
    const QJsonValue values[] = {
        -1,
        0,
        1,
        2,
        3,
        4,
        2.5,
        -0.5,
        1e300,
        -1e300,
        2147483648.0,
        -2147483649.0,
        "",
        "1",
        "x",
        "parts/1",
        "title",
        "shape",
        true,
        false,
        QJsonValue(),
        QJsonArray(),
        QJsonObject(),
        QJsonArray{1, "a", QJsonArray{}},
        QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}},
        QJsonObject{{"__OBJ_TYPE", 5}},
        QJsonObject{{"__OBJ_TYPE", "Nope"}},
        QJsonObject{{"__OBJ_TYPE", "Part"}, {"points", QJsonArray{7}}},
    };
    return values[rng() % (sizeof values / sizeof values[0])];
}

std::string Mutate(std::string text, std::mt19937& rng)
{
    switch (rng() % 6) {
    case 5: { // noise
        std::string noise(rng() % 64, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng() % 256);
        return noise;
    }
    case 0: // byte flips
        for (int n = 1 + rng() % 3; n > 0 && !text.empty(); --n)
            text[rng() % text.size()] = static_cast<char>(rng() % 256);
        return text;
    case 1: // truncation
        return text.substr(0, rng() % (text.size() + 1));
    case 2: { // type swap
        QJsonObject note = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        note["type"] = kTypes[rng() % (sizeof kTypes / sizeof kTypes[0])];
        return QJsonDocument(note).toJson(QJsonDocument::Compact).toStdString();
    }
    default: { // one or two params swapped for values of other kinds, or dropped
        QJsonObject note = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        QJsonObject params = note["params"].toObject();
        for (int n = 1 + rng() % 2; n > 0 && !params.isEmpty(); --n) {
            const QString key = params.keys().at(static_cast<int>(rng() % params.size()));
            if (rng() % 6 == 0)
                params.remove(key);
            else
                params[key] = RandomValue(rng);
        }
        note["params"] = params;
        return QJsonDocument(note).toJson(QJsonDocument::Compact).toStdString();
    }
    }
}

// Two mirrored trees of the same data: an edit of one must never show in the other.
class NotificationFuzz : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        kernel.AddTree("t2", SceneJson());
        ASSERT_TRUE(TreeSet::GetInst().Connect("t2", &second));
    }
    void TearDown() override
    {
        TreeSet::GetInst().DisConnect("t2");
        TreeFixture::TearDown();
    }

    // Mirrors a tree afresh from the kernel's unchanged data.
    void Remirror(const std::string& id, ValueTree*& out)
    {
        ASSERT_TRUE(TreeSet::GetInst().DisConnect(id));
        FlushDeletes();
        ASSERT_TRUE(TreeSet::GetInst().Connect(id, &out));
    }

    ValueTree* second = nullptr;
};

TEST_F(NotificationFuzz, MutatedNotificationsLeaveTheMirrorAsItWasUnlessTheyAreValidEdits)
{
    std::mt19937 rng(0x5eed);
    int refused = 0;
    int applied = 0;
    LogCapture quiet; // thousands of expected check lines
    for (int round = 0; round < 4000; ++round) {
        const std::string text = Mutate(kSeeds[rng() % (sizeof kSeeds / sizeof kSeeds[0])], rng);
        const QJsonObject before = Root()->ToJson().toObject();
        const QJsonObject secondBefore = second->Root()->ToJson().toObject();
        const QJsonObject answer = process_request(text.c_str());
        const bool changed = Root()->ToJson().toObject() != before;
        const bool secondChanged = second->Root()->ToJson().toObject() != secondBefore;
        if (!answer["ok"].toBool(true)) {
            ++refused;
            ASSERT_FALSE(changed || secondChanged) << text;
            continue;
        }
        // A valid edit changes at most the tree it names; the next round starts from pristine trees.
        ASSERT_FALSE(changed && secondChanged) << text;
        if (changed) {
            ++applied;
            Remirror("t", tree);
        }
        if (secondChanged) {
            ++applied;
            Remirror("t2", second);
        }
    }
    FlushDeletes();
    // The mutations reach both sides of the handlers.
    EXPECT_GT(refused, 1000);
    EXPECT_GT(applied, 50);
}

} // namespace
