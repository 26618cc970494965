// layer: mw_editor
// The kernel protocol through the Lua editor kernel: assignment round trips (request, kernel edit,
// notification applied to the mirror) and mirroring a tree of 10,000 nodes with TREE_SYNC, beside
// building the same mirror from JSON already at hand.
//
// Run it under a display (xvfb-run -a) so the game scope switches to an engine OpenGL context as in
// the editor; without one every request also logs the missing context.

#include "game_entry.h"
#include "game_interface.h"
#include "gameenv.h"
#include "kernel/game/meta.h"
#include "kernel/game/proto.h"
#include "kernel/game/proto_tree.h"
#include "vnode.h"
#include "vtree.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// 11 fixed nodes, 11 per box and one per tag: 11 + 908 * 11 + 1 = 10,000.
constexpr int kBoxes = 908;
constexpr int kNodes = 10000;

int CountNodes(const ValueNode* node)
{
    int n = 1;
    for (const ValueNode* child : *node)
        n += CountNodes(child);
    return n;
}

QJsonObject Shapes(int boxes)
{
    QJsonArray shapes;
    for (int i = 0; i < boxes; ++i)
        shapes.append(QJsonObject{{"__OBJ_TYPE", "Box"},
                                  {"name", QString("box-%1").arg(i)},
                                  {"material", i % 2 ? "metal" : "wood"},
                                  {"size", QJsonObject{{"x", i}, {"y", 1}, {"z", 2}}}});
    return QJsonObject{
        {"__OBJ_TYPE", "ShapeSet"}, {"title", "bench"}, {"tags", QJsonArray{"t"}}, {"shapes", shapes}};
}

// The editor's side of a running kernel: the application, the engine's context for the game scope,
// and the kernel on an empty game folder. Made once, on first use.
struct Editor
{
    Editor()
    {
        static int argc = 1;
        static char name[] = "kernel_bench";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        context = std::make_unique<QOpenGLContext>();
        if (context->create() && context->makeCurrent(surface.get())) {
            GameEnv::Instance()->SetGameCtx(context.get());
            engineContext = true;
        }
        started = game.isValid() && game_kernel_open(MW_SOURCE_DIR "/kernel", game.path().toStdString(),
                                                     std::make_unique<GameInterface>());
    }

    std::unique_ptr<QGuiApplication> app;
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    QTemporaryDir game;
    bool engineContext = false;
    bool started = false;
};

Editor& TheEditor()
{
    static Editor editor;
    return editor;
}

bool Ready(benchmark::State& state)
{
    const Editor& editor = TheEditor();
    if (!editor.started) {
        state.SkipWithError("the kernel did not start");
        return false;
    }
    state.SetLabel(editor.engineContext ? "engine context" : "no engine context");
    return true;
}

// One assignment per iteration: OP_ASSIGN through the kernel, which edits its tree and notifies, and
// the notification applied to the mirrored node before the request returns.
void BM_AssignRoundTrip(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ValueNode* root = TreeSet::GetInst().Create("ShapeSet", Shapes(1));
    ValueNode* x = root ? root->Find("shapes/1/size/x") : nullptr;
    if (!x) {
        state.SkipWithError("no mirrored tree");
        return;
    }
    double value = 0;
    for (auto _ : state) {
        value += 1;
        if (!x->Set(value)) {
            state.SkipWithError("an assignment was refused");
            break;
        }
    }
    double mirrored = -1;
    x->Get(mirrored);
    if (mirrored != value)
        state.SkipWithError("the mirror missed an assignment");
    state.SetItemsProcessed(state.iterations());
    root->Release(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_AssignRoundTrip);

// The tree lives in the kernel, created there with one request before timing.
std::string KernelTreeOf10000Nodes()
{
    static std::string id;
    if (id.empty())
        request_tree_create("ShapeSet", Shapes(kBoxes), id);
    return id;
}

// TREE_SYNC of the whole tree: the kernel writes it as JSON, the editor parses it and builds the
// mirror (the metas are cached by an untimed first sync).
void BM_TreeSync10000(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::string id = KernelTreeOf10000Nodes();
    ValueNode* root = nullptr;
    if (id.empty() || !request_tree_sync(id, root) || CountNodes(root) != kNodes) {
        state.SkipWithError("the tree is not as built");
        return;
    }
    delete root;
    for (auto _ : state) {
        root = nullptr;
        request_tree_sync(id, root);
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    state.counters["nodes"] = kNodes;
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_TreeSync10000)->Unit(benchmark::kMillisecond);

// The share of the editor alone: the same mirror built from the JSON value already at hand.
void BM_MirrorBuild10000(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const std::string id = KernelTreeOf10000Nodes();
    const QJsonObject data =
        QJsonDocument::fromJson(ProtoSend(QJsonObject{{"proto", "VALUE"},
                                                      {"type", "TREE_SYNC"},
                                                      {"params", QJsonArray{QString::fromStdString(id)}}}))
            .object()["data"]
            .toObject();
    const meta* type = get_meta("ShapeSet");
    auto build = [&] {
        return ValueNode::CreateNode("ShapeSet", data, type->value, 0, nullptr, &type->v.struct_->attrs);
    };
    ValueNode* root = type ? build() : nullptr;
    if (!root || CountNodes(root) != kNodes) {
        state.SkipWithError("the tree is not as built");
        return;
    }
    delete root;
    for (auto _ : state) {
        root = build();
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_MirrorBuild10000)->Unit(benchmark::kMillisecond);

} // namespace
