#include "estate.h"

#include "game_entry.h"
#include "game_interface.h"
#include "signal_hub.h"
#include "vnode.h"
#include "vtree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The state store over the kernel's own scene-state tree: every change comes back through the
// kernel's notification before the setter returns.
TEST(EditStateTest, SettersGoThroughTheKernelAndSignalsFollowItsNotifications)
{
    QTemporaryDir game;
    ASSERT_TRUE(game_kernel_open(std::string(MW_SOURCE_DIR) + "/kernel", game.path().toStdString(),
                                 std::make_unique<GameInterface>()));
    EditState& state = EditState::GetInst();
    EXPECT_EQ(0.0, state.GetGizmoMoveStep()); // before Init: the fallback
    EXPECT_FALSE(state.SetEnable(false));
    ASSERT_TRUE(state.Init());
    EXPECT_FALSE(state.Init()); // the tree is mirrored already

    std::vector<int> gizmos, pickers;
    std::vector<std::string> maps;
    QObject::connect(&state, &EditState::onGizmoModeChanged, [&](GIZMO_TYPE t) { gizmos.push_back(t); });
    QObject::connect(&state, &EditState::onPickerModeChanged, [&](PICKER_MODE m) { pickers.push_back(m); });
    QObject::connect(&state, &EditState::onActiveMapChanged, [&](std::string m) { maps.push_back(m); });

    // The scale gizmo works along local axes and gives the axes chosen before back afterwards.
    ASSERT_TRUE(state.SetGizmoMode(1));
    ASSERT_TRUE(state.SwitchGizmo(emGIZMO_TYPE_SCALE));
    EXPECT_EQ(0, state.GetGizmoMode());
    ASSERT_TRUE(state.SwitchGizmo(emGIZMO_TYPE_ROTATE));
    EXPECT_EQ(1, state.GetGizmoMode());
    EXPECT_EQ((std::vector<int>{emGIZMO_TYPE_SCALE, emGIZMO_TYPE_ROTATE}), gizmos);
    state.ToggleGizmoMode();
    EXPECT_EQ(0, state.GetGizmoMode());

    // Setters check no range; the listener does, and emits only values in range.
    ASSERT_TRUE(state.SetPickerMode(5));
    EXPECT_EQ(5, state.GetPickerMode());
    ASSERT_TRUE(state.SetPickerMode(emPICKER_MODE_BOX));
    EXPECT_EQ(std::vector<int>{emPICKER_MODE_BOX}, pickers);

    ASSERT_TRUE(state.SetGizmoRotateStep(15));
    ASSERT_TRUE(state.SetGizmoRotateStep(7));
    EXPECT_EQ(7u, state.GetGizmoRotateStep());
    ASSERT_TRUE(state.SetActiveMap("map2"));
    std::string map;
    EXPECT_TRUE(state.GetActiveMap(map));
    EXPECT_EQ("map2", map);
    EXPECT_EQ(std::vector<std::string>{"map2"}, maps);
    EXPECT_TRUE(state.GetOperatorItemEnable("scale"));
    EXPECT_FALSE(state.GetOperatorItemEnable("fly"));
    state.SetPbType(nullptr);

    // The placer's mode and data go out one after the other; its listener reports both once the
    // data has come back.
    std::vector<std::pair<std::string, std::string>> placed;
    QObject::connect(&state, &EditState::onPlacerChanged,
                     [&](std::string mode, std::string data) { placed.emplace_back(mode, data); });
    ASSERT_TRUE(state.SetScenePlacer("part", "brick"));
    std::string mode, data;
    ASSERT_TRUE(state.GetScenePlacer(mode, data));
    EXPECT_EQ("part", mode);
    EXPECT_EQ("brick", data);
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(std::make_pair(std::string("part"), std::string("brick")), placed.back());
    ASSERT_TRUE(state.SetSceneSelector("scene_pos", "TREE_ID_SCENE_STATE|gizmo"));
    ValueNode* selector = TreeSet::GetInst().GetTree("TREE_ID_SCENE_STATE")->Root()->Child("selector");
    std::string selectorMode;
    ASSERT_TRUE((*selector)["mode"].Get(selectorMode));
    EXPECT_EQ("scene_pos", selectorMode);
    EXPECT_TRUE(state.SetPartPlaceColor("no such key", "color", 1, 2, 3));

    // A focus request names a node of a mirrored tree; an empty tree clears the focus.
    int cleared = 0;
    ValueNode* focused = nullptr;
    QObject::connect(Signal::GetInst(), &Signal::onFocusClear, [&] { ++cleared; });
    QObject::connect(Signal::GetInst(), &Signal::onFocusValueNode, [&](ValueNode* n) { focused = n; });
    ValueNode& focus = (*TreeSet::GetInst().GetTree("TREE_ID_SCENE_STATE")->Root())["focus"];
    ASSERT_TRUE(focus["path"].Set("gizmo/step_move"));
    ASSERT_TRUE(focus["tree"].Set("TREE_ID_SCENE_STATE"));
    ASSERT_NE(nullptr, focused);
    EXPECT_EQ("gizmo/step_move", focused->Path());
    ASSERT_TRUE(focus["tree"].Set(""));
    EXPECT_GT(cleared, 0);
    game_kernel_close();
}

} // namespace
