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
#include "kernel/game/proto_lang.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_scene_tool.h"
#include "kernel/game/proto_tree.h"
#include "kernel/game/proto_trigger.h"
#include "kernel/game/proto_ui.h"
#include "Editor/EditorJson.h"
#include "vnode.h"
#include "vtree.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <lua.hpp>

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

// The same message as one assignment round trip through a bare Lua call: the request text decoded,
// the notification encoded and its answer decoded, the answer encoded; no kernel, no editor. The
// floor under BM_AssignRoundTrip.
void BM_AssignFloorBareLua(benchmark::State& state)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_requiref(L, "editor.json", luaopen_editor_json, 0);
    lua_settop(L, 0);
    lua_pushcfunction(L, [](lua_State* L) {
        lua_pushliteral(L, R"({"ok":true})");
        return 1;
    });
    lua_setglobal(L, "notify");
    const char* chunk = R"(
        local cjson, W, A = require "cjson", require "editor.json", {}
        function handle(text)
            local req = cjson.decode(text)
            local p = req.params
            local note = W.encode({ type = "PROPERTY_ASSIGN", params = { id = p[1], path = p[2], index = p[3], val = p[4] } }, A)
            cjson.decode(notify(note))
            return W.encode({ ok = true }, A)
        end)";
    if (luaL_dostring(L, chunk) != LUA_OK) {
        state.SkipWithError("the floor's chunk did not load");
        lua_close(L);
        return;
    }
    const std::string request =
        R"({"params":["TREE_CREATED_1","shapes/1/size","x",12],"proto":"VALUE","type":"OP_ASSIGN"})";
    for (auto _ : state) {
        lua_getglobal(L, "handle");
        lua_pushlstring(L, request.data(), request.size());
        if (lua_pcall(L, 1, 1, 0) != LUA_OK) {
            state.SkipWithError("the floor's call failed");
            break;
        }
        benchmark::DoNotOptimize(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    state.SetItemsProcessed(state.iterations());
    lua_close(L);
}
BENCHMARK(BM_AssignFloorBareLua);

// A mix of the editor's other requests through the kernel, each read and checked as its builder
// does: texts, tags, the trigger clipboard, the map camera, the move speed, a window rectangle and
// a text written.
void BM_RequestMix(benchmark::State& state)
{
    if (!Ready(state))
        return;
    std::string text;
    std::vector<std::string> tags;
    int count = 0, speed = 0;
    QJsonObject camera;
    QRectF rect;
    request_tag_new("block", "bench-tag", "Bench");
    request_action_copy("T", QJsonArray{QJsonObject{
                                 {"type", "A"}, {"node", QJsonObject{{"id", QJsonObject{{"value", "a"}}}}}}});
    request_load_layout("/bench.layout", "bench-layout");
    request_open_layout("bench-layout");
    std::string windowId;
    const QJsonObject layoutRoot =
        QJsonDocument::fromJson(ProtoSend(QJsonObject{{"proto", "VALUE"},
                                                      {"type", "TREE_SYNC"},
                                                      {"params", QJsonArray{"ITEM:layout:bench-layout"}}}))
            .object()["data"]
            .toObject()["root"]
            .toObject();
    windowId = layoutRoot["id"].toObject()["value"].toString().toStdString();
    int n = 0;
    bool ok = true;
    for (auto _ : state) {
        switch (n++ % 7) {
        case 0:
            ok = request_text("greeting", false, text);
            break;
        case 1:
            tags.clear();
            ok = request_tag_list("block", tags);
            break;
        case 2:
            ok = request_action_count(count);
            break;
        case 3:
            ok = request_get_map_camera(camera);
            break;
        case 4:
            ok = request_move_speed("Get", speed);
            break;
        case 5:
            ok = request_get_window_rect(windowId, rect);
            break;
        default:
            ok = request_set_text("greeting", "Hello");
            break;
        }
        if (!ok) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestMix);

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
