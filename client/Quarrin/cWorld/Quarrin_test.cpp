// The world root's fixed-rate logic ticks: how many ticks a frame runs behind a clock, slow
// clients, backlog dropped and a clock set back.

#include "Quarrin/cWorld/Quarrin.h"

#include <gtest/gtest.h>

#include "Quarrin/cWorld/WorldClient.h"
#include "game/game.h"

namespace QUARRIN {
namespace {

class WorldTicks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game_ = GameClient::CGame::install(new GameClient::CGame());
        game_->m_gameTickCount = 4; // the player has been in the game for a few frames
        root_ = std::make_unique<Quarrin>(20.0f);
        root_->createWorld("", nullptr);
        world_ = root_->getWorld();
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override
    {
        root_.reset();
        GameClient::CGame::destroy();
    }

    // Puts the world's clock the given milliseconds past its start.
    void clockAt(int64_t ms) { world_->getClock()->startNs = WorldClock::steadyNowNs() - ms * 1000000; }

    GameClient::CGame* game_ = nullptr;
    std::unique_ptr<Quarrin> root_;
    WorldClient* world_ = nullptr;
};

TEST_F(WorldTicks, AFrameRunsTheTicksItIsBehind)
{
    clockAt(180);
    root_->tick(0.01f); // 100 frames per second: every due tick runs
    EXPECT_EQ(root_->tickCount, 3);
    EXPECT_EQ(world_->tickCount, 3);
    EXPECT_GE(root_->partialTicks, 0.0f);
    EXPECT_LT(root_->partialTicks, 1.5f);
}

TEST_F(WorldTicks, ASlowClientRunsOneTickAndSkipsTheRest)
{
    clockAt(180);
    root_->tick(0.1f); // 10 frames per second, below the tick rate
    EXPECT_EQ(root_->tickCount, 3);
    EXPECT_EQ(world_->tickCount, 1);
}

TEST_F(WorldTicks, ABacklogFarBehindIsDropped)
{
    clockAt(11 * 50 + 10);
    root_->tick(0.01f);
    EXPECT_EQ(world_->tickCount, 11) << "11 ticks behind at rate 20 still run";
    clockAt(11 * 50 + 10 + 101 * 50 + 10);
    root_->tick(0.01f);
    EXPECT_EQ(world_->tickCount, 12) << "more than 5 seconds behind: one tick, the rest skipped";
    EXPECT_EQ(root_->tickCount, 11 + 101);
}

TEST_F(WorldTicks, AClockSetBackMovesTheCountBack)
{
    clockAt(500);
    root_->tick(0.01f);
    EXPECT_EQ(root_->tickCount, 10);
    clockAt(260); // 4.8 ticks behind the count, truncated to 4
    root_->tick(0.01f);
    EXPECT_EQ(root_->tickCount, 6);
    EXPECT_EQ(world_->tickCount, 10) << "no tick runs while the clock is behind";
}

TEST_F(WorldTicks, NoTicksBeforeThePlayerHasBeenInTheGame)
{
    game_->m_gameTickCount = 3;
    clockAt(500);
    root_->tick(0.01f);
    EXPECT_EQ(world_->tickCount, 0);
    world_->gamePause = true;
    game_->m_gameTickCount = 4;
    const float partial = root_->partialTicks;
    root_->tick(0.01f);
    EXPECT_EQ(world_->tickCount, 0) << "a paused world does not tick";
    EXPECT_EQ(root_->partialTicks, partial);
}

} // namespace
} // namespace QUARRIN
