// The scene handler's touch bookkeeping and the screen events the scripts see.

#include "Input/SceneInputHandler.h"

#include "Input/ClientEventSender.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "UI/Touch.h"
#include "game/game.h"

#include <gtest/gtest.h>

#include <string>

namespace QUARRIN {
namespace {

TouchScreenInput record(int32_t subtype, std::initializer_list<std::pair<int32_t, ZELK::Vector2>> touches)
{
    TouchScreenInput input;
    input.subtype = subtype;
    for (const auto& [id, position] : touches)
        input.touches.push_back({id, position});
    return input;
}

class SceneTouches : public ::testing::Test
{
protected:
    void SetUp() override
    {
        touches_ = ZELK::TouchManager::create();
        root_ = Quarrin::create(20.0f);
    }
    void TearDown() override
    {
        Quarrin::destroy();
        ZELK::TouchManager::destroy();
    }

    ZELK::TouchManager* touches_ = nullptr;
    Quarrin* root_ = nullptr;
    SceneInputHandler scene_;
};

TEST_F(SceneTouches, OneSceneTouchAtATimeAndATapIsAClick)
{
    auto begin = record(TouchScreenInput::BEGIN, {{4, {100, 100}}, {5, {300, 300}}});
    EXPECT_FALSE(scene_.handleInput(begin));
    ASSERT_EQ(begin.touches.size(), 1u); // the second finger passes on
    EXPECT_EQ(begin.touches[0].id, 5);
    EXPECT_EQ(touches_->getSceneTouchCount(), 1);
    EXPECT_TRUE(root_->gameSettings.pointerTracking);

    auto end = record(TouchScreenInput::END, {{4, {104, 103}}});
    EXPECT_TRUE(scene_.handleInput(end));
    EXPECT_EQ(root_->gameSettings.userAction, GameSettings::CLICK);
    EXPECT_EQ(root_->gameSettings.actionParam, 4);
    EXPECT_EQ(touches_->getTouch(4), nullptr);
    EXPECT_FALSE(root_->gameSettings.pointerTracking);

    // A drag is no click: a touch begun (2) becomes a touch ended (3).
    auto again = record(TouchScreenInput::BEGIN, {{6, {0, 0}}});
    scene_.handleInput(again);
    root_->gameSettings.userAction = GameSettings::TOUCH_BEGIN;
    auto move = record(TouchScreenInput::MOVE, {{6, {50, 0}}});
    EXPECT_TRUE(scene_.handleInput(move));
    EXPECT_TRUE(touches_->getTouch(6)->moved);
    auto up = record(TouchScreenInput::END, {{6, {50, 0}}});
    scene_.handleInput(up);
    EXPECT_EQ(root_->gameSettings.userAction, GameSettings::TOUCH_END);
}

TEST_F(SceneTouches, MovesInsideTheDeadZoneAreLeftAlone)
{
    root_->gameSettings.deadZone = {5, 5};
    auto begin = record(TouchScreenInput::BEGIN, {{1, {10, 10}}});
    scene_.handleInput(begin);
    auto small = record(TouchScreenInput::MOVE, {{1, {12, 13}}});
    EXPECT_FALSE(scene_.handleInput(small));
    EXPECT_EQ(small.touches.size(), 1u);
    auto large = record(TouchScreenInput::MOVE, {{1, {16, 10}}});
    EXPECT_TRUE(scene_.handleInput(large));
}

TEST_F(SceneTouches, RecordsWithMoreTouchesThanCanBeTrackedReleaseByIdSafely)
{
    // Four GUI touches and the scene touch fill the touch manager; the scene touch then ends as the
    // seventh touch of one record, past the five places a touch manager has.
    for (int id = 0; id < 4; ++id)
        touches_->createTouch(id, 0, 0);
    auto begin = record(TouchScreenInput::BEGIN, {{9, {1, 1}}});
    scene_.handleInput(begin);
    ASSERT_NE(touches_->getTouch(9), nullptr);
    auto end = record(TouchScreenInput::END,
                      {{20, {}}, {21, {}}, {22, {}}, {23, {}}, {24, {}}, {25, {}}, {9, {1, 1}}});
    EXPECT_FALSE(scene_.handleInput(end));
    EXPECT_EQ(touches_->getTouch(9), nullptr);
    EXPECT_EQ(end.touches.size(), 6u);
    auto cancel =
        record(TouchScreenInput::CANCEL, {{30, {}}, {31, {}}, {32, {}}, {33, {}}, {34, {}}, {35, {}}});
    EXPECT_FALSE(scene_.handleInput(cancel));
    EXPECT_EQ(touches_->getTouch(0)->type, 0); // GUI touches stay with their owners
}

TEST_F(SceneTouches, TheSenderReportsEveryTouchBeforeAnyConsumerTakesIt)
{
    GameClient::CGame::install(new GameClient::CGame());
    root_->createWorld("", nullptr);
    lua_State* L = root_->getWorld()->getLuaEngine()->getLuaState();
    ASSERT_EQ(luaL_dostring(L, "seen = {} function client_event(kind, name, x, y, id) "
                               "seen[#seen + 1] = name .. ' ' .. x .. ' ' .. y .. ' ' .. id end"),
              LUA_OK);
    ClientEventSender sender;
    auto begin = record(TouchScreenInput::BEGIN, {{3, {1, 2}}, {4, {5, 6}}});
    EXPECT_FALSE(sender.handleInput(begin));
    scene_.handleInput(begin);
    auto move = record(TouchScreenInput::MOVE, {{3, {7, 8}}, {4, {9, 9}}}); // only 3 was taken
    EXPECT_FALSE(sender.handleInput(move));
    MouseInput up;
    up.subtype = MouseInput::LEFT_UP;
    up.position = {10, 11};
    EXPECT_FALSE(sender.handleInput(up));
    ASSERT_EQ(luaL_dostring(L, "return table.concat(seen, ',')"), LUA_OK);
    EXPECT_STREQ(lua_tostring(L, -1), "EVENT_SCREEN_TOUCH_BEGIN 1.0 2.0 3,EVENT_SCREEN_TOUCH_BEGIN 5.0 6.0 4,"
                                      "EVENT_SCREEN_TOUCH_MOVE 7.0 8.0 3,EVENT_SCREEN_TOUCH_END 10.0 11.0 0");
    Quarrin::destroy();
    GameClient::CGame::destroy();
}

} // namespace
} // namespace QUARRIN
