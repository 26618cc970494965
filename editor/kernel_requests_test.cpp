// The module, language, tag, trigger, UI, map and input requests end to end: the editor's own API
// against the real editor kernel, the kernel's notifications reaching the editor's handlers
// before each request returns, and the state the requests change kept with the project.

#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_lang.h"
#include "kernel/game/proto_map.h"
#include "kernel/game/proto_module.h"
#include "kernel/game/proto_save.h"
#include "kernel/game/proto_scene.h"
#include "kernel/game/proto_scene_tool.h"
#include "kernel/game/proto_trigger.h"
#include "kernel/game/proto_ui.h"
#include "kernel_mirror.h"
#include "log_capture.h"
#include "module.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {

// Counts the notifications of each type the kernel sent, and collects the signals they raise.
class KernelRequests : public KernelMirrorTest
{
protected:
    void SetUp() override
    {
        KernelMirrorTest::SetUp();
        ASSERT_TRUE(ModuleMgr::GetInst().Init());
        connections_ = {
            QObject::connect(
                Signal::GetInst(), &Signal::onAddItem,
                [this](std::string m, std::string i) { signals_.push_back("add " + m + "/" + i); }),
            QObject::connect(
                Signal::GetInst(), &Signal::onDelItem,
                [this](std::string m, std::string i) { signals_.push_back("del " + m + "/" + i); }),
            QObject::connect(Signal::GetInst(), &Signal::addUIWidgets,
                             [this](QStringList ids) {
                                 signals_.push_back("widgets " + std::to_string(ids.size()));
                                 widgets_ = ids;
                             }),
            QObject::connect(Signal::GetInst(), &Signal::singnalsClearWheelValue,
                             [this] { signals_.push_back("clear wheel"); }),
            QObject::connect(
                Signal::GetInst(), &Signal::onCanUndoRedo,
                [this](bool u, bool r) { signals_.push_back(u || r ? "can undo" : "cannot undo"); }),
        };
        TakeNotes();
    }
    void TearDown() override
    {
        for (const QMetaObject::Connection& c : connections_)
            QObject::disconnect(c);
        ModuleMgr::GetInst().Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KernelMirrorTest::TearDown();
    }

    std::vector<std::string> TakeSignals()
    {
        std::vector<std::string> out;
        out.swap(signals_);
        return out;
    }

    static Item* GetItem(const std::string& module, const std::string& item)
    {
        Module* m = ModuleMgr::GetInst().GetModule(module);
        return m ? m->GetItem(item) : nullptr;
    }

    std::vector<std::string> signals_;
    QStringList widgets_;
    std::vector<QMetaObject::Connection> connections_;
};

std::string Text(ValueNode* node)
{
    std::string text;
    EXPECT_TRUE(node && node->Get(text));
    return text;
}

TEST_F(KernelRequests, ItemsAreCreatedCopiedAndDeletedWithTheirTreesMirrored)
{
    std::string item = "arena";
    ASSERT_TRUE(request_item_new("map", item, QJsonObject{{"name", QJsonObject{{"value", "Arena"}}}}));
    EXPECT_EQ(item, "arena");
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"add map/arena"}) << "announced before the answer";
    Item* arena = GetItem("map", "arena");
    ASSERT_TRUE(arena);
    EXPECT_STREQ(arena->GetProperty("name"), "Arena");
    ValueNode* root = arena->GetVal();
    ASSERT_TRUE(root);
    EXPECT_EQ(Text(root->Find("name/value")), "Arena");

    // A taken id is not reused: the kernel picks a free one and says which.
    std::string again = "arena";
    ASSERT_TRUE(request_item_new("map", again, QJsonValue()));
    EXPECT_EQ(again, "map_1");

    ASSERT_TRUE(root->Find("camera/x")->Set(5.0));
    std::string copy = "arena";
    ASSERT_TRUE(request_item_copy("map", "arena", copy));
    EXPECT_EQ(copy, "arena_1");
    ValueNode* copied = GetItem("map", copy)->GetVal();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->ToJson(), root->ToJson()) << "the copy holds the item's value as it is now";

    TakeSignals();
    ASSERT_TRUE(request_item_del("map", "arena"));
    EXPECT_EQ(TakeSignals(), std::vector<std::string>{"del map/arena"});
    EXPECT_EQ(GetItem("map", "arena"), nullptr);
    EXPECT_FALSE(request_item_del("map", "arena")) << "gone in the kernel too";
    std::vector<std::string> ids;
    ASSERT_TRUE(request_item_list("map", ids));
    EXPECT_EQ(ids, (std::vector<std::string>{"map_1", "arena_1"}));

    // The items come back with the project.
    ASSERT_TRUE(request_save());
    ModuleMgr::GetInst().Release();
    ASSERT_TRUE(Reopen());
    ASSERT_TRUE(ModuleMgr::GetInst().Init());
    ASSERT_TRUE(GetItem("map", "arena_1"));
    double x = 0;
    EXPECT_TRUE(GetItem("map", "arena_1")->GetVal()->Find("camera/x")->Get(x));
    EXPECT_EQ(x, 5.0);
}

TEST_F(KernelRequests, TagsAndTextsAreWrittenAndReadBack)
{
    std::string text;
    ASSERT_TRUE(request_text("no.such.key", true, text));
    EXPECT_EQ(text, "no.such.key") << "an unknown key reads as itself";
    ASSERT_TRUE(request_set_text("greeting", "Hello"));
    ASSERT_TRUE(request_text("greeting", false, text));
    EXPECT_EQ(text, "Hello");

    int changed = 0;
    const auto c = QObject::connect(Signal::GetInst(), &Signal::tagChanged, [&](std::string) { ++changed; });
    ASSERT_TRUE(request_tag_new("block", "4e1b1c2a-0000-4000-8000-000000000001", "Red"));
    ASSERT_TRUE(request_tag_new("block", "4e1b1c2a-0000-4000-8000-000000000002", "Blue"));
    EXPECT_FALSE(request_tag_new("block", "4e1b1c2a-0000-4000-8000-000000000002", "Again"));
    ASSERT_TRUE(request_tag_del("block", 1));
    EXPECT_FALSE(request_tag_del("block", 2)) << "only one tag is left";
    QObject::disconnect(c);
    EXPECT_EQ(changed, 3);
    std::vector<std::string> tags;
    ASSERT_TRUE(request_tag_list("block", tags));
    ASSERT_EQ(tags, std::vector<std::string>{"4e1b1c2a-0000-4000-8000-000000000002"});
    ASSERT_TRUE(request_text(tags[0], false, text));
    EXPECT_EQ(text, "Blue") << "a tag's name is the text of its key";

    ASSERT_TRUE(request_save());
    ASSERT_TRUE(Reopen());
    tags.clear();
    ASSERT_TRUE(request_tag_list("block", tags));
    EXPECT_EQ(tags.size(), 1u);
    ASSERT_TRUE(request_text("greeting", false, text));
    EXPECT_EQ(text, "Hello");
    std::string codes;
    ASSERT_TRUE(request_locale_codes(codes));
    EXPECT_TRUE(QJsonDocument::fromJson(QByteArray::fromStdString(codes)).isObject());
}

QJsonObject Action(const char* type, const char* id)
{
    return QJsonObject{{"type", type}, {"node", QJsonObject{{"id", QJsonObject{{"value", id}}}, {"v", 1}}}};
}

TEST_F(KernelRequests, TheTriggerClipboardCopiesAndPastesActions)
{
    int count = -1;
    ASSERT_TRUE(request_action_count(count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(
        request_action_copy("Trigger_Enter", QJsonArray{Action("Action_A", "a1"), Action("Action_B", "b1")}));
    ASSERT_TRUE(request_action_count(count));
    EXPECT_EQ(count, 2);
    QStringList types;
    ASSERT_TRUE(request_get_action_copy_types(types));
    EXPECT_EQ(types, (QStringList{"Action_A", "Action_B"}));

    QJsonArray pasted;
    ASSERT_TRUE(request_action_paste(pasted, "Trigger_Enter", QPointF(10.5, -2)));
    ASSERT_EQ(pasted.size(), 2);
    const QJsonObject first = pasted[0].toObject(), second = pasted[1].toObject();
    EXPECT_EQ(first["type"], "Action_A");
    EXPECT_NE(first["node"]["id"]["value"], "a1") << "pasted actions get ids of their own";
    EXPECT_NE(first["node"]["id"]["value"], second["node"]["id"]["value"]);
    EXPECT_EQ(second["node"]["v"], 1);

    QJsonValue group;
    ASSERT_TRUE(request_action_merge(QJsonArray{Action("Action_A", "a1"), Action("Action_B", "b1")}, group));
    EXPECT_EQ(group["export_node"]["ports"],
              (QJsonArray{QJsonObject{{"id", "a1"}}, QJsonObject{{"id", "b1"}}}));
    QJsonValue expanded;
    ASSERT_TRUE(request_action_expand(QJsonArray{group}, expanded));
    EXPECT_EQ(expanded, QJsonValue(QJsonArray{Action("Action_A", "a1"), Action("Action_B", "b1")}));

    std::string runType;
    ASSERT_TRUE(request_set_run_type("client"));
    ASSERT_TRUE(request_get_run_type(runType));
    EXPECT_EQ(runType, "client");
}

TEST_F(KernelRequests, LayoutWindowsAreAddedReparentedAndDeleted)
{
    ASSERT_TRUE(request_load_layout("/game/ui/main.layout", "L1"));
    Item* layout = GetItem("layout", "L1");
    ASSERT_TRUE(layout) << "the layout's item is announced before the answer";
    std::map<std::string, std::string> map;
    ASSERT_TRUE(request_get_layout_map(map));
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"/game/ui/main.layout", "L1"}}));
    ValueNode* root = layout->GetVal();
    ASSERT_TRUE(root);
    ASSERT_TRUE(request_open_layout("L1"));

    TakeSignals();
    ASSERT_TRUE(request_add_window("root/children", 1, "Button", QPointF(12.5, 40)));
    ASSERT_TRUE(request_add_window("root/children", 2, "StaticImage"));
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"widgets 1", "widgets 1"}));
    ValueNode* button = root->Find("root/children/1");
    ASSERT_TRUE(button) << "the new window is in the mirror when the request returns";
    const std::string buttonId = Text(button->Find("id/value"));
    EXPECT_EQ(widgets_.size(), 1);
    EXPECT_EQ(Text(root->Find("root/children/2/gui_type")), "StaticImage");

    QRectF rect;
    ASSERT_TRUE(request_get_window_rect(buttonId, rect));
    EXPECT_EQ(rect.topLeft(), QPointF(12.5, 40));

    // The image moves under the button.
    ASSERT_TRUE(request_move_window_tier("root/children/1", QJsonArray{"root/children/2"}, 0));
    EXPECT_EQ(root->Find("root/children")->Size(), 1);
    EXPECT_EQ(Text(root->Find("root/children/1/children/1/gui_type")), "StaticImage");
    EXPECT_FALSE(request_move_window_tier("root/children/1/children/1", QJsonArray{"root/children/1"}, 0))
        << "a window cannot move below itself";

    ASSERT_TRUE(request_copy_window(QJsonArray{QJsonObject{{"path", "root/children/1"}}}));
    int count = 0;
    ASSERT_TRUE(request_ui_copy_count(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(request_paste_window("root/children"));
    EXPECT_EQ(root->Find("root/children")->Size(), 2);
    EXPECT_NE(Text(root->Find("root/children/2/id/value")), buttonId);
    EXPECT_EQ(widgets_, QStringList{QString::fromStdString(Text(root->Find("root/children/2/id/value")))});

    ASSERT_TRUE(request_del_window(QJsonArray{QString::fromStdString(buttonId)}));
    EXPECT_EQ(root->Find("root/children")->Size(), 1);
    EXPECT_EQ(KernelTree(layout->GetVal()->Tree()->Id()), root->ToJson()) << "the mirror follows the kernel";
}

TEST_F(KernelRequests, RegionAndCameraQueriesAreAnswered)
{
    std::string map = "m1";
    ASSERT_TRUE(request_item_new("map", map, QJsonValue()));
    ASSERT_TRUE(request_change_map("m1"));
    QString name;
    ASSERT_TRUE(request_get_curr_map_name(name));
    EXPECT_EQ(name, "m1");

    QJsonObject camera;
    ASSERT_TRUE(request_get_map_camera(camera));
    EXPECT_EQ(camera, QJsonObject({{"x", 0}, {"y", 0}, {"z", 0}}));
    ASSERT_TRUE(
        request_set_map_camera(QJsonObject{{"__OBJ_TYPE", "MapCfg"}, {"x", 1.5}, {"y", 64}, {"z", -3}}));
    ASSERT_TRUE(request_get_map_camera(camera));
    EXPECT_EQ(camera, QJsonObject({{"x", 1.5}, {"y", 64}, {"z", -3}}));

    QJsonObject region;
    ASSERT_TRUE(request_get_region(region));
    EXPECT_EQ(region, QJsonObject({{"ok", false}})) << "nothing picked yet";
    ValueTree* state = Mirror("TREE_ID_SCENE_STATE");
    ASSERT_TRUE(state);
    ASSERT_TRUE(state->Root()->Find("rect_pick_state")->Set(true));
    ASSERT_TRUE(state->Root()->Find("rect_pick_region/width")->Set(8.0));
    ASSERT_TRUE(request_get_region(region));
    EXPECT_EQ(region["region"].toObject()["width"], 8);
    EXPECT_EQ(Text(state->Root()->Find("active_map")), "m1") << "the current map is mirrored";

    QString type = "kept", cfg = "kept";
    ASSERT_TRUE(request_get_item_cfg(type, cfg));
    EXPECT_EQ(cfg, "kept") << "no item is focused";
    ASSERT_TRUE(request_replace_focus("map", "m1"));
    ASSERT_TRUE(request_get_item_cfg(type, cfg));
    EXPECT_EQ(type, "map");
    EXPECT_EQ(cfg.section('/', -1), "m1");

    ASSERT_TRUE(request_set_map_pos("m1", QJsonObject{{"x", 3}}));
    QJsonObject pos;
    ASSERT_TRUE(request_get_map_pos("m1", pos));
    EXPECT_EQ(pos, QJsonObject({{"x", 3}}));
}

// What only a game world can do is refused as such, and the notifications the kernel sends on the
// way reach their handlers.
TEST_F(KernelRequests, InputAndToolRequestsReachTheKernel)
{
    ValueTree* state = Mirror("TREE_ID_SCENE_STATE");
    ASSERT_TRUE(state);
    EXPECT_TRUE(request_active_node(state->Root()->Find("gizmo")));
    ValueNode loose(nullptr);
    LogCapture quiet;
    EXPECT_FALSE(request_active_node(&loose)) << "a node of no tree";

    int speed = 0;
    ASSERT_TRUE(request_move_speed("Get", speed));
    EXPECT_EQ(speed, 6);
    speed = 9;
    ASSERT_TRUE(request_move_speed("Set", speed));
    speed = 0;
    ASSERT_TRUE(request_move_speed("Get", speed));
    EXPECT_EQ(speed, 9);
    EXPECT_TRUE(request_set_scene_width(640));

    request_mouse_event("Press", 3, 4, 1);
    request_mouse_wheel(2);
    request_lost_focus();
    request_game_undo();
    EXPECT_EQ(TakeSignals(), (std::vector<std::string>{"clear wheel", "cannot undo"}));

    bool modified = true;
    ASSERT_TRUE(request_editor_modified(modified));
    EXPECT_FALSE(modified);
    bool locked = true;
    std::string id = "x";
    EXPECT_TRUE(request_hover_remain("HOVER_REMAIN", 1, 2, 0, locked, id));
    EXPECT_FALSE(locked);
    int sound = 7;
    EXPECT_FALSE(request_play_2d_sound("a.mp3", sound)) << "no sound without a game";
    EXPECT_EQ(sound, 7);
    QString effect;
    EXPECT_FALSE(request_check_sceneui_in_receptor());
    EXPECT_TRUE(request_drag_effect_to_scene(1, 2, effect));
    EXPECT_EQ(effect, "") << "nothing to drop without a world";

    std::string actor;
    ASSERT_TRUE(request_create_actor("/game/asset/hero.actor", "hero.skel", actor, true));
    EXPECT_EQ(actor, "hero");
    EXPECT_TRUE(GetItem("actor_editor", "hero"));
    std::string loaded;
    ASSERT_TRUE(request_load_actor("/game/asset/hero.actor", loaded, true));
    EXPECT_EQ(loaded, "hero") << "a loaded actor keeps its item";
    request_del_actor("/game/asset/hero.actor");
    EXPECT_EQ(GetItem("actor_editor", "hero"), nullptr);
}

TEST_F(KernelRequests, StorageEditsReachTheMirror)
{
    ValueTree* storage = Mirror("TREE_ID_STORAGE");
    ASSERT_TRUE(storage);
    request_storage_create_folder();
    request_storage_create_folder();
    request_storage_repetition_item(QJsonArray{"list/1"});
    ValueNode* list = storage->Root()->Find("list");
    EXPECT_EQ(list->Size(), 3);
    request_storage_tier_changed(0, "list/1", QJsonArray{"list/2", "list/3"});
    EXPECT_EQ(list->Size(), 1);
    EXPECT_EQ(storage->Root()->Find("list/1/children")->Size(), 2);
    request_storage_delete_item(QJsonArray{"list/1/children/2", "list/1/children/1"});
    EXPECT_EQ(storage->Root()->Find("list/1/children")->Size(), 0);
    EXPECT_EQ(KernelTree("TREE_ID_STORAGE"), storage->Root()->ToJson());
}

} // namespace
