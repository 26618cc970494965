// The game client in the desktop editor's mode under a real OpenGL context with a host frame
// buffer: start-up with its log lines, frames, the editor kernel reached through the command entry
// and answering through the host callback, quit, reset and teardown.

#include "game/game.h"

#include "Debug/PerformanceStatistics.h"
#include "GLTestContext.h"
#include "LogCaptureSink.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Object/Root.h"
#include "Quarrin/cWorld/Quarrin.h"
#include "Quarrin/cWorld/WorldClient.h"
#include "Resource/ResourceDownloadManager.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ResourceMonitor.h"
#include "ShellInterface.h"
#include "Util/UThreadBase.h"

#include <gtest/gtest.h>

#include "Debug/PerformanceStatistics.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace GameClient {
namespace {

class RecordingShell : public ShellInterface
{
public:
    std::string notifyHost(const char* text) override
    {
        notes.emplace_back(text);
        return R"({"ok":true})";
    }
    void onExitGame(std::string params) override { exits.push_back(params); }
    void onDataReport(std::string event, std::string text) override { reports.push_back(event + "|" + text); }
    std::vector<std::string> notes, exits, reports;
};

class GameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MW_REQUIRE_GL(gl_);
        root_ = std::filesystem::temp_directory_path() / ("mw_game_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "games/g1");
        game_ = CGame::install(new CGame());
        param_.rootPath = MW_SOURCE_DIR "/data/";
        param_.configPath = (root_ / "logs").string() + "/";
        param_.gameRootDir = (root_ / "games").string();
        param_.gameName = "g1";
        param_.gameTempDir = (root_ / "tmp").string();
        param_.isEditor = true;
        param_.editorType = 2;
        param_.logicTickRate = 60.0f;
        param_.windowWidth = ZELK::testing::GLTestContext::kWidth;
        param_.windowHeight = ZELK::testing::GLTestContext::kHeight;
        param_.shellInterface = &shell_;
    }
    void TearDown() override
    {
        if (game_)
            game_->DestroyGame();
        CGame::destroy();
        std::filesystem::remove_all(root_);
    }

    // Starts the game and runs the two frames after which its world and the kernel exist.
    void start()
    {
        game_->InitGame(param_);
        game_->SetMaxFps(0);
        game_->MainTick();
        game_->MainTick();
        ASSERT_NE(game_->m_world, nullptr);
        ASSERT_NE(game_->m_world->getWorld(), nullptr);
        ASSERT_TRUE(game_->m_world->getWorld()->mainScriptLoaded);
    }
    std::string send(const std::string& request)
    {
        const auto answer = game_->handleEditorCommand(request.c_str());
        return answer ? *answer : "<none>";
    }

    ZELK::testing::GLTestContext gl_;
    std::filesystem::path root_;
    CGame* game_ = nullptr;
    StartParameter param_;
    RecordingShell shell_;
};

TEST_F(GameTest, StartUpLogsItsLinesInOrder)
{
    ZELK::testing::ScopedLogRecorder log;
    param_.gameName = "team*g1";
    game_->InitGame(param_);
    ASSERT_TRUE(game_->m_bInited);
    EXPECT_EQ(game_->m_startParam.gameNamePrefix, "team");
    EXPECT_EQ(game_->m_startParam.gameName, "g1");
    EXPECT_TRUE(game_->m_bNoEarlyRender);

    std::vector<std::string> lines;
    for (const auto& m : log.messages())
        if (m.level == ZELK::LogLevel::Info && m.function.rfind("GameClient::CGame::", 0) == 0)
            lines.push_back(m.message);
    std::ostringstream text;
    text << game_->m_startParam;
    const std::string fullPath = std::filesystem::weakly_canonical(root_ / "games/g1").string() + "/";
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("Client version: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Core version: ", 0), 0u);
    EXPECT_EQ(lines[2], "MainTickThread started, id: " + std::to_string(ZELK::UThread::getCurrentThreadId()));
    EXPECT_EQ(lines[3], "startParameter: " + text.str() + " ");
    EXPECT_EQ(lines[4], "Game Path Info Fullpath: [" + fullPath + "], gameName[g1]");
    EXPECT_EQ(lines[5], "init game finished!");

    // A second start-up while running changes nothing.
    ZELK::Root* root = ZELK::Root::getSingletonPtr();
    game_->InitGame(param_);
    EXPECT_EQ(ZELK::Root::getSingletonPtr(), root);
}

TEST_F(GameTest, TheKernelRunsInTheWorldsLuaState)
{
    game_->InitGame(param_);
    game_->SetMaxFps(0);
    EXPECT_EQ(send(R"({"type":"is_login","params":[]})"), "<none>") << "no world before the map is ready";
    game_->MainTick();
    EXPECT_EQ(game_->m_world->getWorld(), nullptr) << "the map is prepared from the second frame on";
    game_->MainTick();
    ASSERT_NE(game_->m_world->getWorld(), nullptr);
    EXPECT_EQ(game_->m_lua, nullptr) << "the world took the Lua environment over";
    EXPECT_EQ(game_->m_mapState, 2);

    EXPECT_EQ(send(R"({"type":"is_login","params":[]})"), R"({"name":"","ok":false})");
    const std::string tree = send(R"({"proto":"VALUE","type":"TREE_SYNC","params":["TREE_ID_GAME_CONFIG"]})");
    EXPECT_NE(tree.find(R"("ok":true)"), std::string::npos) << tree;
    EXPECT_EQ(send("not json"), R"({"ok":false})");

    // The kernel's notification reaches the host callback before the answer comes back.
    shell_.notes.clear();
    EXPECT_EQ(
        send(
            R"({"proto":"VALUE","type":"OP_ASSIGN","params":["TREE_ID_GAME_CONFIG","","disable_block",true]})"),
        R"({"ok":true})");
    ASSERT_FALSE(shell_.notes.empty());
    EXPECT_NE(shell_.notes[0].find(R"("type":"PROPERTY_ASSIGN")"), std::string::npos) << shell_.notes[0];
    for (int i = 0; i < 3; ++i)
        game_->MainTick();
}

TEST_F(GameTest, FramesCountTheirDrawsAndFeedThePerformanceStatistics)
{
    start();
    const uint32_t records = ZELK::PerformanceStatistics::GetValidRecordCount();
    for (int i = 0; i < 3; ++i)
        game_->MainTick();
    EXPECT_EQ(ZELK::PerformanceStatistics::GetValidRecordCount(), records + 3) << "one record a frame";

    // The editor always shows the short frame-rate line and the camera; the counts are the frame's.
    const auto& texts = game_->overlayTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("FPS:", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("/0, Tri:"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1].rfind("Camera:", 0), 0u) << texts[1];
    EXPECT_GT(game_->m_frameDrawCalls, 0) << "the stages draw the frame onto the back buffer";

    game_->m_bShowFps = true;
    game_->MainTick();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(", DC:" + std::to_string(game_->m_frameDrawCalls) + ", Tri:"), std::string::npos)
        << texts[0];
    const std::string line = game_->statisticsLine();
    EXPECT_EQ(line.rfind("DC:" + std::to_string(game_->m_frameDrawCalls) + ", GLES:", 0), 0u) << line;
    EXPECT_NE(line.find(" FPS:"), std::string::npos);
}

TEST_F(GameTest, TheCommandEntryAnswersTextAndNumbersOnly)
{
    start();
    lua_State* L = game_->m_world->getWorld()->getLuaEngine()->getLuaState();
    ASSERT_EQ(luaL_dostring(L, R"(
        function handle_editor_command(text)
            if text == "error" then error("kernel fault") end
            if text == "number" then return 42 end
            if text == "nil" then return nil end
            if text == "table" then return {} end
            collectgarbage()
            return text .. "!"
        end)"),
              LUA_OK);
    const int top = lua_gettop(L);
    testing::internal::CaptureStdout();
    EXPECT_EQ(send("error"), "<none>");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("LUA_ERRRUN : ", 0), 0u) << printed;
    EXPECT_NE(printed.find("kernel fault"), std::string::npos);
    EXPECT_NE(printed.find("stack traceback"), std::string::npos);
    EXPECT_EQ(send("number"), "42");
    EXPECT_EQ(send("nil"), "<none>");
    EXPECT_EQ(send("table"), "<none>");
    EXPECT_EQ(send("ok"), "ok!");
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_FALSE(game_->handleEditorCommand(nullptr));
}

TEST_F(GameTest, ExitAndDestroyLeaveTheObjectReusable)
{
    start();
    EXPECT_TRUE(game_->exitGame(""));
    EXPECT_EQ(shell_.exits, std::vector<std::string>{"normal"});
    // The game defines no "on_exit_game": that script error reaches the host as crash data first.
    ASSERT_EQ(shell_.reports.size(), 2u);
    EXPECT_EQ(shell_.reports[0].rfind("report_crash_data|", 0), 0u);
    EXPECT_NE(shell_.reports[0].find("attempt to call a nil value"), std::string::npos);
    EXPECT_EQ(shell_.reports[1], "engine2_quit_game_new|g1 ");
    bool ran = false;
    game_->m_asyncCalls.post([&] { ran = true; });
    game_->MainTick();
    EXPECT_FALSE(game_->m_bInited);
    EXPECT_FALSE(game_->m_bQuit);
    EXPECT_FALSE(ran) << "queued calls are dropped by the teardown";
    EXPECT_EQ(game_->m_shell, nullptr);
    EXPECT_EQ(ZELK::Root::getSingletonPtr(), nullptr);
    EXPECT_EQ(CGame::Instance(), game_);
    game_->DestroyGame();
    game_->MainTick();
    EXPECT_EQ(send("{}"), "<none>");

    start(); // and again
}

TEST_F(GameTest, AResetStartsTheEngineAgainAndKeepsSettings)
{
    start();
    game_->SetMaxFps(0);
    ZELK::Root* before = ZELK::Root::getSingletonPtr();
    QUARRIN::Quarrin* worldRoot = game_->m_world;
    game_->m_bResetRequested = true;
    game_->MainTick();
    EXPECT_TRUE(game_->m_bInited);
    EXPECT_FALSE(game_->m_bResetRequested);
    EXPECT_EQ(game_->m_tickCount, 0u);
    EXPECT_EQ(game_->m_maxFps, 0u) << "the frame-rate limit survives a reset";
    ASSERT_NE(ZELK::Root::getSingletonPtr(), nullptr);
    EXPECT_NE(ZELK::Root::getSingletonPtr(), before);
    EXPECT_NE(game_->m_world, worldRoot);
    game_->MainTick();
    game_->MainTick();
    ASSERT_NE(game_->m_world->getWorld(), nullptr);
    EXPECT_EQ(send(R"({"type":"is_login","params":[]})"), R"({"name":"","ok":false})");
}

TEST_F(GameTest, FrameRateLimits)
{
    game_->SetMaxFps(60);
    EXPECT_EQ(game_->m_frameInterval, 16u);
    game_->SetMaxFps(0);
    EXPECT_EQ(game_->m_frameInterval, std::numeric_limits<uint32_t>::max());

    // With no limit a frame never waits.
    start();
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i)
        game_->MainTick();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
}

TEST_F(GameTest, ResizesWaitForTheNextFrameOutsideTheEditor)
{
    game_->InitGame(param_);
    game_->OnSize(0, 50);
    EXPECT_FALSE(game_->m_bNeedResize);
    game_->OnSize(40, 30);
    EXPECT_TRUE(game_->m_bNeedResize) << "no world yet";
    game_->MainTick();
    EXPECT_FALSE(game_->m_bNeedResize);
    EXPECT_EQ(game_->m_wndWidth, 40);
    EXPECT_EQ(game_->m_wndHeight, 30);
}

TEST_F(GameTest, ScriptFileOperationsStayInTheGamesFolders)
{
    start();
    const std::filesystem::path game = root_ / "games/g1";
    std::filesystem::create_directories(game / "a/b");
    std::ofstream(game / "a/b/f.txt") << "x";
    EXPECT_TRUE(game_->copyDir((game / "a").string(), (game / "c").string()));
    EXPECT_TRUE(std::filesystem::exists(game / "c/b/f.txt"));
    EXPECT_TRUE(game_->deleteDir((game / "c").string()));
    EXPECT_FALSE(std::filesystem::exists(game / "c"));

    std::filesystem::create_directories(root_ / "outside");
    EXPECT_FALSE(game_->copyDir((game / "a").string(), (root_ / "outside/a").string()));
    EXPECT_FALSE(game_->copyDir((root_ / "outside").string(), (game / "o").string()));
    EXPECT_FALSE(game_->deleteDir((root_ / "outside").string()));
    EXPECT_FALSE(game_->deleteDir((game / "../../outside").string()));
    EXPECT_TRUE(std::filesystem::exists(root_ / "outside"));
    EXPECT_FALSE(game_->deleteDir((root_ / "games/g1x").string()));

    EXPECT_TRUE(game_->renameFile((game / "a/b/f.txt").string(), (game / "a/g.txt").string()));
    EXPECT_TRUE(std::filesystem::exists(game / "a/g.txt"));
    EXPECT_FALSE(game_->renameFile((game / "a/g.txt").string(), (root_ / "outside/g.txt").string()));
    EXPECT_FALSE(game_->renameFile((game / "../../outside").string(), (game / "in").string()));
    EXPECT_TRUE(std::filesystem::exists(game / "a/g.txt"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "outside"));
}

std::vector<std::string> s_changedFiles;
void recordChange(const ZELK::FileChangeEvent* event)
{
    s_changedFiles.emplace_back(event->fileName.c_str());
}

TEST_F(GameTest, FileChangesReachTheirListenersAtTheNextFrameAndQueuedDownloadsStartAtWorldTicks)
{
    start();
    // A watched resource location of its own: <root>/watch is the watched folder.
    std::filesystem::create_directories(root_ / "watch/res");
    std::filesystem::create_directories(root_ / "watch/shaders");
    ZELK::ResourceGroupManager* groups = ZELK::ResourceGroupManager::Instance();
    ASSERT_NE(groups, nullptr);
    groups->addResourceLocation("", (root_ / "watch/shaders").string().c_str(), "FileSystem",
                                ZELK::ResourceGroupManager::GENERAL_GROUP);
    ZELK::ResourceMonitor* monitor = ZELK::ResourceMonitor::Instance();
    ASSERT_NE(monitor, nullptr) << "the engine root makes the monitor";
    monitor->start((root_ / "watch/res/").string().c_str(), groups);
    monitor->addListener("tmp", &recordChange);
    s_changedFiles.clear();

    std::ofstream(root_ / "watch/shaders/a.tmp") << "changed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(s_changedFiles.empty()) << "only a frame hands changes over";
    for (int i = 0; i < 300 && s_changedFiles.empty(); ++i) {
        game_->MainTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(s_changedFiles.empty());
    EXPECT_EQ(s_changedFiles[0], "a.tmp");

    // Queued downloads start at the world's ticks, once the game is entered: a name that no
    // resource list holds is dropped from the queue.
    ZELK::ResourceDownloadManager* downloads = ZELK::ResourceDownloadManager::Instance();
    ASSERT_NE(downloads, nullptr);
    downloads->requestQueue().push_back("not_listed.png");
    game_->MainTick();
    EXPECT_EQ(downloads->requestQueue().size(), 1u) << "no world ticks before the game is entered";
    game_->setGetServerInfo(true);
    for (int i = 0; i < 300 && !downloads->requestQueue().empty(); ++i) {
        game_->MainTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(downloads->requestQueue().empty());
}

} // namespace
} // namespace GameClient
