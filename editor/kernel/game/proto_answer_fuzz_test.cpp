// Answer checks under random and mutated answers: no builder crashes or reads past its checks, a
// failed request leaves its out-parameter as it was, and no answer reaches a mirrored tree.

#include "answer_cases.h"
#include "kernel/game/proto_module.h"
#include "kernel/game/proto_tree.h"
#include "kernel/game/proto_value.h"
#include "log_capture.h"
#include "tree_fixture.h"
#include "vnode.h"
#include "vtree.h"

#include <QJsonArray>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

QJsonValue RandomValue(std::mt19937& rng)
{
    const QJsonValue values[] = {
        true,
        false,
        QJsonValue(),
        0,
        1,
        -1,
        2.5,
        1e300,
        "",
        "x",
        "true",
        "Scene",
        QJsonArray(),
        QJsonObject(),
        QJsonArray{"a", 2, QJsonValue()},
        QJsonArray{QJsonObject{{"v", "a"}}},
        QJsonObject{{"Min", "0"}, {"Max", 9}},
        QJsonObject{{"__OBJ_TYPE", "Scene"}},
        QJsonObject{{"__OBJ_TYPE", "Vector3"}, {"x", 1}, {"y", 2}, {"z", "3"}},
        QJsonObject{{"__OBJ_TYPE", 5}},
        QJsonObject{{"__OBJ_TYPE", "NoSuchType"}},
    };
    return values[rng() % (sizeof values / sizeof values[0])];
}

// A random value put in place of one value somewhere inside v (v itself at depth 0).
QJsonValue Replace(const QJsonValue& v, std::mt19937& rng, int depth = 0)
{
    if (v.isObject() && !v.toObject().isEmpty() && rng() % 3) {
        QJsonObject o = v.toObject();
        const QString key = o.keys().at(static_cast<int>(rng() % o.size()));
        if (rng() % 8 == 0)
            o.remove(key);
        else
            o[key] = Replace(o[key], rng, depth + 1);
        return o;
    }
    if (v.isArray() && !v.toArray().isEmpty() && rng() % 3) {
        QJsonArray a = v.toArray();
        const int i = static_cast<int>(rng() % a.size());
        a[i] = Replace(a[i], rng, depth + 1);
        return a;
    }
    return RandomValue(rng);
}

std::optional<std::string> Mutate(std::string text, std::mt19937& rng)
{
    switch (rng() % 8) {
    case 0: // no answer at all
        return std::nullopt;
    case 1: { // noise
        std::string noise(rng() % 48, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng() % 256);
        return noise;
    }
    case 2: // byte flips, JSON's own characters first
        for (int n = 1 + rng() % 3; n > 0 && !text.empty(); --n) {
            static const char kJson[] = "{}[]\":,0-e.tfn\\";
            text[rng() % text.size()] =
                rng() % 2 ? kJson[rng() % (sizeof kJson - 1)] : static_cast<char>(rng() % 256);
        }
        return text;
    case 3: // truncation
        return text.substr(0, rng() % (text.size() + 1));
    case 4: // the answer is unchanged: valid answers must still pass
        return text;
    default: { // a value replaced somewhere inside the answer
        const QJsonValue answer = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        const QJsonValue mutated = Replace(answer, rng);
        if (mutated.isObject())
            return QJsonDocument(mutated.toObject()).toJson(QJsonDocument::Compact).toStdString();
        if (mutated.isArray())
            return QJsonDocument(mutated.toArray()).toJson(QJsonDocument::Compact).toStdString();
        return std::string("null");
    }
    }
}

class AnswerFuzz : public TreeFixture
{
protected:
    // Each builder asked once with the current answer; checks what it leaves behind and returns
    // whether it succeeded.
    struct Builder
    {
        const char* type;  // the request type it sends
        std::string valid; // an answer it accepts
        std::function<bool()> call;
    };

    std::vector<Builder> Builders()
    {
        const QJsonObject scene = SceneJson();
        return {
            {"OP_ASSIGN", R"({"ok":true})",
             [] { return request_op_assign("t", "", "title", QJsonValue("x")); }},
            {"NODE_ATTR", R"({"ok":true,"data":"5"})",
             [] {
                 std::string val = "kept";
                 const bool ok = request_node_attr("t", "", "title", "Max", val);
                 EXPECT_TRUE(ok || val == "kept") << "a failure leaves the text as it was";
                 return ok;
             }},
            {"TREE_CREATE", R"({"ok":true,"data":"tree-1"})",
             [] {
                 std::string id = "kept";
                 const bool ok = request_tree_create("Scene", QJsonValue(), id);
                 EXPECT_TRUE(ok || id == "kept");
                 return ok;
             }},
            {"ITEM_LIST", R"({"ok":true,"data":["a","b"]})",
             [] {
                 std::vector<std::string> list{"kept"};
                 const bool ok = request_item_list("map", list);
                 EXPECT_EQ(list.front(), "kept") << "what was there before stays";
                 return ok;
             }},
            {"NODE_ATTRS", R"({"ok":true,"data":{"Max":"9","Min":"0"}})",
             [] {
                 attr_map attrs{{"kept", "1"}};
                 const bool ok = request_node_attrs("t", "", "title", attrs);
                 EXPECT_EQ(attrs["kept"], "1");
                 return ok;
             }},
            {"TREE_SYNC", RecordingTransport::Ok(scene),
             [] {
                 ValueNode* const untouched = reinterpret_cast<ValueNode*>(0x1);
                 ValueNode* root = untouched;
                 const bool ok = request_tree_sync("t", root);
                 if (!ok) {
                     EXPECT_EQ(root, untouched);
                     return false;
                 }
                 EXPECT_NE(root, untouched);
                 EXPECT_EQ(root->Tree(), nullptr) << "a synced root is not bound by the request";
                 delete root;
                 return true;
             }},
        };
    }
};

TEST_F(AnswerFuzz, MutatedAnswersFailCleanlyAndTouchNoMirror)
{
    const std::vector<Builder> builders = Builders();
    std::optional<std::string> answer;
    for (const Builder& b : builders)
        kernel.On(b.type, [&answer](const QJsonObject&) { return answer; });
    const QJsonValue mirror = Root()->ToJson();
    std::mt19937 rng(0xa115);
    std::vector<int> passed(builders.size()), failed(builders.size());
    LogCapture quiet; // thousands of expected check lines
    for (int round = 0; round < 3000; ++round) {
        const size_t which = rng() % builders.size();
        // Mostly the builder's own answer, sometimes another's.
        const std::string& seed = builders[rng() % 4 ? which : rng() % builders.size()].valid;
        answer = Mutate(seed, rng);
        SCOPED_TRACE(answer.value_or("<no answer>"));
        (builders[which].call() ? passed : failed)[which]++;
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_EQ(Root()->ToJson(), mirror);
    // Both outcomes occur for every builder, so the checks are reached on both sides.
    for (size_t i = 0; i < builders.size(); ++i) {
        EXPECT_GT(passed[i], 10) << builders[i].type;
        EXPECT_GT(failed[i], 100) << builders[i].type;
    }
}

// The same run over every other builder that reads its answer.
TEST(AnswerFuzzAll, MutatedAnswersFailCleanly)
{
    RecordingTransport kernel;
    const std::vector<AnswerCase> cases = RequestAnswerCases();
    std::optional<std::string> answer;
    for (const AnswerCase& c : cases)
        kernel.On(c.type, [&answer](const QJsonObject&) { return answer; });
    std::mt19937 rng(0xa117);
    std::vector<int> passed(cases.size()), failed(cases.size());
    LogCapture quiet;
    for (int round = 0; round < 200 * static_cast<int>(cases.size()); ++round) {
        const size_t which = rng() % cases.size();
        const std::string& seed = cases[rng() % 4 ? which : rng() % cases.size()].valid;
        answer = Mutate(seed, rng);
        SCOPED_TRACE(answer.value_or("<no answer>"));
        (cases[which].call() ? passed : failed)[which]++;
        if (::testing::Test::HasFailure())
            break;
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_GT(passed[i], 3) << cases[i].type;
        EXPECT_GT(failed[i], 10) << cases[i].type;
    }
}

} // namespace
