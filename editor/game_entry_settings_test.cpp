// The game entry reads the program's frame-rate limit and performance switches from its settings
// when a game starts: "maxFps" becomes the client's limit, and a "debugPerf" other than exactly
// "true" switches the debug messages and both frame timers off.

#include "game/game.h"
#include "gamecore.h"
#include "ini_manager.h"
#include "mapwright.h"

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(GameEntrySettings, MaxFpsAndDebugPerfComeFromTheProgramSettings)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    if (GameCore::GetInst().GetScene(0))
        GTEST_SKIP() << "a game runs already in this process";
    QTemporaryDir dir;
    const QString ini = dir.filePath("mapwright.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[mapwright]\nmaxFps=30\ndebugPerf=True\n");
    file.close();
    IniManager settings;
    settings.Load(ini);

    ZELK::CPUTimer::SetEnable(true);
    ZELK::GPUTimer::SetEnable(true);
    QDir(dir.path()).mkpath("editor/settings_game");
    g_editor_dir = dir.filePath("editor").toStdString();
    g_editor_dir_name = g_editor_dir;
    g_game_name = "settings_game";
    ASSERT_TRUE(GameCore::GetInst().Init());

    GameClient::CGame* game = GameClient::CGame::Instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->m_maxFps, 30u);
    EXPECT_FALSE(game->m_bShowDebugMessage);
    EXPECT_FALSE(ZELK::CPUTimer::IsEnable());
    EXPECT_FALSE(ZELK::GPUTimer::IsEnable());
}
