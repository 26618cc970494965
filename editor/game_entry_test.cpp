// The game host's entry into the kernel through the game client: the answers it passes on or refuses, the
// "editor.core" notify path, re-entrant requests and the transport seam.

#include "game_entry.h"

#include "game_interface.h"
#include "kernel/game/proto.h"
#include "kernel_host.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

std::string BrokenKernel()
{
    return std::string(MW_TESTDATA_DIR) + "/testdata/broken_kernel/kernel";
}

class GameEntry : public KernelTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Open(BrokenKernel())); }
};

TEST_F(GameEntry, NumbersAnswerAsTextAndOtherNonTextAsNull)
{
    const char* number = game_handle_editor_command("number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(std::string(number), "42");
    for (const char* request : {"table", "nothing"})
        EXPECT_EQ(game_handle_editor_command(request), nullptr) << request;
    EXPECT_EQ(game_handle_editor_command(nullptr), nullptr);
}

TEST_F(GameEntry, LuaErrorsArePrintedAndGiveNull)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(game_handle_editor_command("error"), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("LUA_ERRRUN : "), std::string::npos) << printed;
    EXPECT_NE(printed.find("kernel fault"), std::string::npos);
    EXPECT_NE(printed.find("stack traceback"), std::string::npos);
    // The state is whole afterwards.
    EXPECT_NE(game_handle_editor_command("uuid"), nullptr);
}

TEST_F(GameEntry, GenUuidHasNoBraces)
{
    const std::string a = Raw("uuid");
    const std::string b = Raw("uuid");
    ASSERT_EQ(a.size(), 36u);
    for (size_t dash : {8u, 13u, 18u, 23u})
        EXPECT_EQ(a[dash], '-');
    EXPECT_EQ(a.find_first_of("{}ABCDEF"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST_F(GameEntry, NotifyReachesTheHostAndRequestsMayNest)
{
    EXPECT_EQ(Raw("notify"), R"({"ok":true})");
    EXPECT_EQ(TakeNotes(), std::vector<std::string>{R"({"type":"ECHO","params":{}})"});

    std::string inner;
    host_->onNotify = [&](const QJsonObject&) { inner = Raw("uuid"); };
    EXPECT_EQ(Raw("deep"), "outer");
    EXPECT_EQ(inner.size(), 36u);
}

TEST_F(GameEntry, HostFailuresStayOutOfLua)
{
    host_->onNotify = [](const QJsonObject&) { throw std::runtime_error("handler failed"); };
    testing::internal::CaptureStdout();
    EXPECT_EQ(game_handle_editor_command("notify"), nullptr);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("LUA_ERRRUN : "), std::string::npos);
    EXPECT_NE(printed.find("the host failed to take a notification"), std::string::npos);
}

TEST_F(GameEntry, TheEditorsHostDispatchesNotifications)
{
    ASSERT_TRUE(game_kernel_open(BrokenKernel(), GamePath(), std::make_unique<GameInterface>()));
    // "ECHO" has no handler in the editor: the dispatcher refuses it.
    EXPECT_EQ(Raw("notify"), R"({"ok":false})");
}

TEST_F(GameEntry, InstallsItselfAsTheTransportsKernel)
{
    EXPECT_STREQ(ProtoSend(QJsonObject{{"type", "x"}}), nullptr); // the broken kernel answers nil
    game_kernel_close();
    EXPECT_EQ(game_handle_editor_command("uuid"), nullptr);
    ASSERT_TRUE(Open());
    const char* answer = ProtoSend(QJsonObject{{"type", "is_login"}, {"params", QJsonArray()}});
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, R"({"name":"","ok":false})");
}

TEST(GameEntryStart, AKernelThatCannotStartLeavesNothingRunning)
{
    QTemporaryDir game;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game_kernel_open(std::string(MW_TESTDATA_DIR) + "/testdata/failing_kernel/kernel",
                                  game.path().toStdString(), std::make_unique<GameInterface>()));
    EXPECT_FALSE(
        game_kernel_open("/no/such/kernel", game.path().toStdString(), std::make_unique<GameInterface>()));
    EXPECT_FALSE(game_kernel_open(std::string(MW_SOURCE_DIR) + "/kernel", "/no/such/game",
                                  std::make_unique<GameInterface>()));
    const std::string printed = testing::internal::GetCapturedStderr();
    // A kernel that fails to start is a failing client script: it goes to the script error report.
    EXPECT_NE(printed.find("SCRIPT_EXCEPTION"), std::string::npos);
    EXPECT_NE(printed.find("cannot start"), std::string::npos);
    EXPECT_NE(printed.find("the game folder does not exist"), std::string::npos);
    EXPECT_EQ(game_handle_editor_command("uuid"), nullptr);
    EXPECT_EQ(ProtoSend(QJsonObject{{"type", "is_login"}}), nullptr);
}

} // namespace
