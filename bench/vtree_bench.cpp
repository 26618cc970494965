// layer: mw_editor
// Building a value tree of about 100,000 nodes from kernel JSON, and resolving 100,000 paths in it.

#include "kernel/game/meta.h"
#include "testing/recording_transport.h"
#include "vnode.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChunks = 100;
constexpr int kItems = 100; // per chunk; each item holds 8 leaves: 100 * (2 + 100 * 10) nodes
const char* const kLeaves[] = {"x", "y", "z", "name", "visible", "color", "weight", "tag", "rank"};
constexpr int kLeafCount = sizeof kLeaves / sizeof kLeaves[0];

QJsonObject Member(const char* type, const char* id, int array = 0)
{
    return QJsonObject{{"type", type}, {"identifier", id}, {"array", array}};
}

QJsonObject Struct(const char* name, const QJsonArray& members, const QJsonObject& value)
{
    return QJsonObject{{"specifier", "struct"},
                       {"name", name},
                       {"info", QJsonObject{{"member", members}, {"value", value}}}};
}

QJsonObject ItemValue(int i)
{
    return QJsonObject{{"__OBJ_TYPE", "BenchItem"},
                       {"x", i},
                       {"y", i * 2},
                       {"z", 0},
                       {"name", QString("item-%1").arg(i)},
                       {"visible", i % 2 == 0},
                       {"color", i % 3 ? "red" : "blue"},
                       {"weight", 1.5},
                       {"tag", "t"},
                       {"rank", i % 7}};
}

// The kernel side: serves the descriptors while the tree is built.
struct Kernel
{
    Kernel()
    {
        static int argc = 1;
        static char name[] = "vtree_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            app = std::make_unique<QCoreApplication>(argc, argv);
        transport.AddMeta(QJsonObject{{"specifier", "number"}, {"name", "BNum"}});
        transport.AddMeta(QJsonObject{{"specifier", "bool"}, {"name", "BBool"}});
        transport.AddMeta(QJsonObject{{"specifier", "string"}, {"name", "BStr"}});
        transport.AddMeta(QJsonObject{
            {"specifier", "enum"},
            {"name", "BColor"},
            {"info",
             QJsonObject{{"constant", QJsonArray{QJsonObject{{"v", "red"}}, QJsonObject{{"v", "blue"}}}}}}});
        transport.AddMeta(
            Struct("BenchItem",
                   {Member("BNum", "x"), Member("BNum", "y"), Member("BNum", "z"), Member("BStr", "name"),
                    Member("BBool", "visible"), Member("BColor", "color"), Member("BNum", "weight"),
                    Member("BStr", "tag"), Member("BNum", "rank")},
                   QJsonObject{{"x", 0},
                               {"y", 0},
                               {"z", 0},
                               {"name", ""},
                               {"visible", true},
                               {"color", "red"},
                               {"weight", 1},
                               {"tag", ""},
                               {"rank", 0}}));
        transport.AddMeta(Struct("BenchChunk", {Member("BenchItem", "items", 1), Member("BStr", "label")},
                                 QJsonObject{{"items", QJsonArray()}, {"label", ""}}));
        transport.AddMeta(
            Struct("BenchRoot", {Member("BenchChunk", "chunks", 1)}, QJsonObject{{"chunks", QJsonArray()}}));

        QJsonArray chunks;
        for (int c = 0; c < kChunks; ++c) {
            QJsonArray items;
            for (int i = 0; i < kItems; ++i)
                items.append(ItemValue(i));
            chunks.append(
                QJsonObject{{"__OBJ_TYPE", "BenchChunk"}, {"items", items}, {"label", QString::number(c)}});
        }
        value = QJsonObject{{"__OBJ_TYPE", "BenchRoot"}, {"chunks", chunks}};
        root = get_meta("BenchRoot");
    }

    std::unique_ptr<ValueNode> Build() const
    {
        return std::unique_ptr<ValueNode>(
            ValueNode::CreateNode("BenchRoot", value, root->value, 0, nullptr, nullptr));
    }

    std::unique_ptr<QCoreApplication> app;
    RecordingTransport transport;
    QJsonObject value;
    const meta* root = nullptr;
};

Kernel& TheKernel()
{
    static Kernel kernel;
    return kernel;
}

int CountNodes(ValueNode* node)
{
    int n = 1;
    for (ValueNode* c : *node)
        n += CountNodes(c);
    return n;
}

void BM_BuildTreeFromJson(benchmark::State& state)
{
    const Kernel& kernel = TheKernel();
    int nodes = 0;
    for (auto _ : state) {
        std::unique_ptr<ValueNode> tree = kernel.Build();
        state.PauseTiming();
        nodes = CountNodes(tree.get());
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.SetItemsProcessed(state.iterations() * nodes);
}
BENCHMARK(BM_BuildTreeFromJson)->Unit(benchmark::kMillisecond);

void BM_ResolvePaths(benchmark::State& state)
{
    const Kernel& kernel = TheKernel();
    std::unique_ptr<ValueNode> tree = kernel.Build();
    // 100,000 paths spread over the whole tree, every one of them resolvable.
    std::vector<std::string> paths;
    for (int k = 0; k < 100000; ++k) {
        const int c = (k * 37) % kChunks + 1;
        const int i = (k * 53) % kItems + 1;
        paths.push_back("chunks/" + std::to_string(c) + "/items/" + std::to_string(i) + "/" +
                        kLeaves[k % kLeafCount]);
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& p : paths)
            found += tree->Find(p) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    if (found != 100000)
        state.SkipWithError("a path did not resolve");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_ResolvePaths)->Unit(benchmark::kMillisecond);

void BM_WriteTreeToJson(benchmark::State& state)
{
    std::unique_ptr<ValueNode> tree = TheKernel().Build();
    for (auto _ : state)
        benchmark::DoNotOptimize(tree->ToJson());
}
BENCHMARK(BM_WriteTreeToJson)->Unit(benchmark::kMillisecond);

} // namespace
