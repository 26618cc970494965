// The game entry without an engine: progress reports to the host, the entry watchdog, jumps,
// resets, restarts, the loading-page steps and the error reports.

#include "game/game.h"

#include "LogCaptureSink.h"
#include "LuaRegister/Template/LuaEngine.h"
#include "Network/ClientNetwork.h"
#include "Quarrin/Event/ClientEvents.h"
#include "ShellInterface.h"
#include "Util/UThreadBase.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace GameClient {
namespace {

class RecordingShell : public ShellInterface
{
public:
    void onDataReport(std::string event, std::string text) override { reports.push_back(event + "|" + text); }
    void onResetGameAddr(uint64_t targetId, std::string gameType, std::string mapId, std::string address,
                         std::string attributes) override
    {
        calls.push_back("addr " + std::to_string(targetId) + "|" + gameType + "|" + mapId + "|" + address +
                        "|" + attributes);
    }
    void onAppActionTrigger(int32_t code, std::string text) override
    {
        calls.push_back("action " + std::to_string(code) + " " + text);
    }
    void showLoadingTips(const std::string& text, bool flag) override { calls.push_back("tip " + text); }
    void onReportErrorText(std::string text) override { calls.push_back("error " + text); }
    std::vector<std::string> reports, calls;
};

class EnteringAGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game_ = CGame::install(new CGame());
        game_->m_shell = &shell_;
        game_->m_mainThreadId = static_cast<int32_t>(ZELK::UThread::getCurrentThreadId());
    }
    void TearDown() override
    {
        for (auto& undo : game_->m_eventConnections)
            undo();
        game_->m_eventConnections.clear();
        QUARRIN::ClientNetwork::destroy();
        CGame::destroy();
    }

    CGame* game_ = nullptr;
    RecordingShell shell_;
};

TEST_F(EnteringAGame, ShortStatusCodesAreRememberedAndASevenSticks)
{
    game_->dataReport("e", "12");
    game_->dataReport("e", "1234");
    EXPECT_EQ(game_->m_lastEnterGameStatus, "12");
    game_->dataReport("e", "7");
    game_->dataReport("e", "5");
    EXPECT_EQ(game_->m_lastEnterGameStatus, "7");
    game_->dataReport("e", "12");
    EXPECT_EQ(game_->m_lastEnterGameStatus, "7");
    game_->reportEnterGameStatus("again");
    EXPECT_EQ(shell_.reports,
              (std::vector<std::string>{"e|sample 12", "e|sample 1234", "e|sample 12", "again|sample 7"}));

    game_->m_bGameNeedReport = false;
    game_->dataReport("e", "3");
    game_->dataReportNotType("e", "3", true);
    EXPECT_EQ(shell_.reports.size(), 4u);
}

TEST_F(EnteringAGame, TheWatchdogFiresOnceJustAfterTheWaitingTime)
{
    std::vector<std::string> steps;
    game_->m_connectedTime = 1000;
    auto timeouts = QUARRIN::EVENT::EventFor<QUARRIN::NETWORK::NetworkConnectionTimeoutEvent>::subscribe([&] {
        steps.push_back("timeout");
        return true;
    });
    game_->checkEnterGameStatus(16000);
    EXPECT_TRUE(shell_.reports.empty());
    game_->checkEnterGameStatus(16001);
    game_->checkEnterGameStatus(99999);
    EXPECT_EQ(shell_.reports, (std::vector<std::string>{"engine2_game_error_code_new|sample 16",
                                                        "engine2_enter_game_status_new|sample 16"}));
    EXPECT_EQ(steps, std::vector<std::string>{"timeout"});
    timeouts();

    // Connected and waiting for the server: status 2 and the loading page's step 23.
    shell_.reports.clear();
    game_->m_bEnterTimeoutReported = false;
    game_->m_network = QUARRIN::ClientNetwork::create();
    game_->m_network->setState(QUARRIN::ClientNetwork::IN_GAME);
    game_->m_lua = std::make_shared<LUA_REGISTER::LuaEngine>();
    lua_State* L = game_->m_lua->getLuaState();
    ASSERT_EQ(luaL_dostring(
                  L, "steps = {} function loadingUiPage(page, step) steps[#steps + 1] = page .. step end"),
              LUA_OK);
    game_->checkEnterGameStatus(16001);
    EXPECT_EQ(shell_.reports, (std::vector<std::string>{"engine2_game_error_code_new|sample 2",
                                                        "engine2_enter_game_status_new|sample 2"}));
    ASSERT_EQ(luaL_dostring(L, "return table.concat(steps, ',')"), LUA_OK);
    EXPECT_STREQ(lua_tostring(L, -1), "loading_page23");
}

TEST_F(EnteringAGame, ARetryAsksTheHostForAnAddressAndSilencesTheNextConnectReport)
{
    game_->onServerConnected();
    EXPECT_TRUE(game_->retryConnect());
    game_->onServerConnected();
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"action 16 new_connect_sample_server_success",
                                                      "addr 18576|sample||127.0.0.1|"}));
    EXPECT_TRUE(game_->m_bResetting);

    game_->setGetServerInfo(true);
    EXPECT_TRUE(game_->m_bEnteredGame);
    EXPECT_EQ(shell_.reports, (std::vector<std::string>{"engine2_enter_game_success_new|sample 1",
                                                        "engine2_enter_game_status_new|sample 0",
                                                        "engine2_game_error_code_new|sample 0"}));
}

TEST_F(EnteringAGame, AJumpLogsInAtTheNewAddressWithTheLoginRequest)
{
    game_->m_startParam.useCustomVersion = true;
    game_->m_startParam.customVersion = "80123";
    game_->jumpOtherServer("10.1.2.3", 4000, "req-9");
    ASSERT_NE(game_->m_network, nullptr);
    EXPECT_EQ(game_->m_startParam.ip, "10.1.2.3");
    EXPECT_EQ(game_->m_startParam.port, 4000);
    const auto& login = *game_->m_network->loginRequest();
    EXPECT_EQ(login.clientVersion, 80123);
    EXPECT_EQ(login.userId, 18576u);
    EXPECT_EQ(login.requestId, "req-9");
    EXPECT_EQ(login.lang, "zh_CN");
    rapidjson::Document info;
    EXPECT_FALSE(info.Parse(login.clientInfo.c_str()).HasParseError());
    EXPECT_STREQ(info["ram_memory"].GetString(), "2048 MB");
}

TEST_F(EnteringAGame, RestartsPrepareTheNextInitialisation)
{
    struct Case
    {
        int32_t state;
        bool editor;
        bool multiplayer;
        int32_t mapState;
        std::vector<std::string> calls;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {1, false, true, 4, {}, {}},
        {1, true, false, 4, {"tip gui.message.enter.editor"}, {}},
        {0,
         true,
         false,
         0,
         {"tip gui.message.enter.editor.home"},
         {"engine2_enter_game_success_new|g2 0", "engine2_enter_game_status_new|g2 0",
          "engine2_game_error_code_new|g2 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.editor);
        shell_.calls.clear();
        shell_.reports.clear();
        game_->m_wndWidth = 640;
        game_->m_wndHeight = 480;
        game_->restartGame("/games", "g2", c.state, c.editor);
        const StartParameter& p = game_->m_startParam;
        EXPECT_TRUE(game_->m_bResetRequested);
        EXPECT_EQ(p.gameRootDir, "/games");
        EXPECT_EQ(p.gameName, "g2");
        EXPECT_TRUE(p.isServerLib && p.isMobileEditor);
        EXPECT_EQ(p.windowWidth, 640);
        EXPECT_EQ(p.editorType, c.editor ? 1 : 0);
        EXPECT_EQ(p.isMultiplayerGame, c.multiplayer);
        EXPECT_EQ(game_->m_mapState, c.mapState);
        EXPECT_EQ(shell_.calls, c.calls);
        EXPECT_EQ(shell_.reports, c.reports);
    }
    ZELK::testing::ScopedLogRecorder log;
    game_->m_wndWidth = 0;
    game_->restartGame("/games", "g3", 1, false);
    EXPECT_EQ(game_->m_startParam.windowWidth, 640);
    EXPECT_TRUE(log.contains("restartGame Width or Height is 0 !!!: 640 480 -> 0 480"));
}

TEST_F(EnteringAGame, LoadingPageStepsFollowTheClientEvents)
{
    game_->m_lua = std::make_shared<LUA_REGISTER::LuaEngine>();
    lua_State* L = game_->m_lua->getLuaState();
    ASSERT_EQ(
        luaL_dostring(
            L, "steps = {} function loadingUiPage(...) steps[#steps + 1] = table.concat({...}, ' ') end"),
        LUA_OK);
    game_->initLoadingPageEvent();
    EXPECT_EQ(game_->m_eventConnections.size(), 17u);
    using namespace QUARRIN;
    EVENT::EventFor<NETWORK::NetworkConnectionTimeoutEvent>::raise();
    EVENT::EventFor<APPLICATION::ServerQuittingEvent>::raise();
    EVENT::EventFor<GUI::DownloadMapProgressEvent>::raise(0.5f, 2048.0f);
    EVENT::EventFor<APPLICATION::LoginSuccEvent>::raise(); // subscribed by the start-up only
    ASSERT_EQ(luaL_dostring(L, "return table.concat(steps, ',')"), LUA_OK);
    EXPECT_STREQ(lua_tostring(L, -1), "loading_page 5,loading_page 24,loading_page 15 0.5 2048.0");
}

TEST_F(EnteringAGame, CrashReportsCarryACountedIdAndTheDigestOfTheirText)
{
    const auto before = std::to_string(std::time(nullptr));
    game_->reportCrashData("boom", false);
    game_->m_startParam.isMobileEditor = true;
    game_->reportCrashData("boom", true);
    game_->reportCrashData("", false);
    ASSERT_EQ(shell_.reports.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const std::string& report = shell_.reports[i];
        ASSERT_EQ(report.rfind("report_crash_data|", 0), 0u);
        rapidjson::Document doc;
        ASSERT_FALSE(doc.Parse(report.c_str() + 18).HasParseError());
        const std::string id = doc["id"].GetString();
        EXPECT_EQ(id.substr(0, 5), "18576");
        EXPECT_EQ(id.substr(5, 10).size(), before.size());
        EXPECT_EQ(id.back(), i == 0 ? '1' : '2');
        EXPECT_STREQ(doc["game_type"].GetString(), i == 0 ? "sample" : "g2054");
        EXPECT_STREQ(doc["error_type"].GetString(), i == 0 ? "script_error" : "engine_error");
        EXPECT_STREQ(doc["stack_data"].GetString(), "boom");
        EXPECT_STREQ(doc["stack_data_sha1"].GetString(), "c53d2f1a9a8499bcb477be56c31caa5c76ae60f5");
        EXPECT_TRUE(doc["event_time"].IsInt64());
    }
}

TEST_F(EnteringAGame, ScriptErrorsFromWorkersWaitForTheMainTickAndArePostedAsForms)
{
    httplib::Server server;
    std::mutex mutex;
    std::vector<std::string> posted;
    server.Post("/clientlogs/api/logs/eventv2", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        posted.push_back(req.get_file_value("content").content + "|" +
                         req.get_file_value("game_address").content);
        res.status = 200;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    game_->m_startParam.errorLogUrl = "http://127.0.0.1:" + std::to_string(port);

    std::thread([&] { game_->dataReportError("from a worker"); }).join();
    EXPECT_TRUE(shell_.calls.empty());
    while (game_->m_asyncCalls.realCall()) {
    }
    EXPECT_EQ(shell_.calls, std::vector<std::string>{"error sample from a worker"});

    // Switched off before the main tick runs the queued report: nothing at all.
    std::thread([&] { game_->dataReportError("silenced"); }).join();
    game_->m_bGameNeedReport = false;
    while (game_->m_asyncCalls.realCall()) {
    }
    EXPECT_EQ(shell_.calls.size(), 1u);

    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!posted.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server.stop();
    serving.join();
    EXPECT_EQ(posted, std::vector<std::string>{"from a worker|127.0.0.1:19130"});
}

TEST_F(EnteringAGame, AGameOverIsReportedOnlyBeforeTheGameWasEntered)
{
    game_->reportGameOver("lost");
    EXPECT_TRUE(game_->m_bGameOverReported);
    EXPECT_EQ(shell_.reports, (std::vector<std::string>{"engine2_game_error_code_new|sample 16 lost",
                                                        "engine2_enter_game_status_new|sample 16 lost"}));
    game_->setGetServerInfo(true);
    shell_.reports.clear();
    game_->reportGameOver("again");
    EXPECT_TRUE(shell_.reports.empty());
}

} // namespace
} // namespace GameClient
