// Game paths as the client prepares them, and the split of a "prefix*name" game name.

#include "game/GamePath.h"
#include "game/StartParameter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace GameClient {
namespace {

TEST(GameName, SplitsAtTheFirstStar)
{
    struct Case
    {
        const char* name;
        const char* prefix;
        const char* rest;
    };
    const Case cases[] = {
        {"team*g1", "team", "g1"}, {"a*b*c", "a", "b*c"}, {"plain", "kept", "plain"},
        {"ends*", "ends", ""},     {"*lead", "", "lead"},
    };
    for (const Case& c : cases) {
        StartParameter p;
        p.gameNamePrefix = "kept";
        p.gameName = c.name;
        splitGameName(p);
        EXPECT_EQ(p.gameNamePrefix, c.prefix) << c.name;
        EXPECT_EQ(p.gameName, c.rest) << c.name;
    }
}

class GamePathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("mw_gamepaths_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        cwd_ = std::filesystem::current_path().string();
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, previous_;
    std::string cwd_;
};

TEST_F(GamePathsTest, FollowTheGameFolder)
{
    StartParameter p;
    p.gameRootDir = "./game";
    p.gameName = "g1";
    p.gameTempDir = "./gameTmp";
    std::filesystem::create_directories("game/g1");
    const GamePaths paths = computeGamePaths(p);
    EXPECT_FALSE(paths.usesGameRes);
    EXPECT_EQ(paths.gameFolder, "./game/g1");
    EXPECT_EQ(paths.fullGamePath, cwd_ + "/game/g1/");
    EXPECT_EQ(paths.relativeGamePath, "./game/g1/");
    EXPECT_EQ(paths.editorGamePath, "./editor/g1/");
    EXPECT_EQ(paths.gameArchive, cwd_ + "/gameTmp/g1/g1.zip");
    EXPECT_EQ(paths.gameTempPath, "./gameTmp/g1/");
}

TEST_F(GamePathsTest, UseGameResWhenOnlyItHasTheGame)
{
    StartParameter p;
    p.gameRootDir = "./game";
    p.gameName = "g2";
    std::filesystem::create_directories("game_res/g2");
    const GamePaths paths = computeGamePaths(p);
    EXPECT_TRUE(paths.usesGameRes);
    EXPECT_EQ(paths.fullGamePath, cwd_ + "/game_res/g2/");

    // Neither folder exists: the configured one is used anyway.
    p.gameName = "missing";
    EXPECT_EQ(computeGamePaths(p).fullGamePath, cwd_ + "/game/missing/");
}

TEST_F(GamePathsTest, AnAbsoluteRootIsKept)
{
    StartParameter p;
    p.gameRootDir = "/srv/games";
    p.gameName = "prefix*g3";
    splitGameName(p);
    EXPECT_EQ(computeGamePaths(p).fullGamePath, "/srv/games/g3/");
}

} // namespace
} // namespace GameClient
