// Start parameters: the text form read back, the masked tokens, and the test identities of
// "testacc.json" held by lock files.

#include "game/StartParameter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace GameClient {
namespace {

std::string textOf(const StartParameter& p)
{
    std::ostringstream out;
    out << p;
    return out.str();
}

TEST(StartParameterText, ReadsBackEveryFieldOfTheTextForm)
{
    StartParameter p;
    p.baseUrl = "https://example.invalid/base";
    p.picUrl = "pics";
    p.rootPath = "/srv/root/";
    p.lang = "en_US";
    p.nickName = "name with: colon";
    p.userId = 18446744073709551615ull;
    p.inviter = 7;
    p.isMultiplayerGame = true;
    p.ip = "10.0.0.2";
    p.port = 65535;
    p.gameRootDir = "./games";
    p.gameMapDir = "maps";
    p.gameName = "g1";
    p.needDownloadMap = true;
    p.platformId = -3;
    p.isEditor = true;
    p.editorType = 2;
    p.reqId = "";
    p.isLowModel = true;
    p.token = "secret-login";
    p.userToken = "secret-web";

    const std::string text = textOf(p);
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(text.rfind("{\n    baseUrl: https://example.invalid/base\n", 0), 0u) << text;

    StartParameter back;
    ASSERT_TRUE(back.readText(text));
    EXPECT_EQ(textOf(back), text);
    EXPECT_EQ(back.userId, p.userId);
    EXPECT_EQ(back.port, 65535);
    EXPECT_EQ(back.nickName, "name with: colon");
    EXPECT_EQ(back.token, StartParameter::kPlaceholderToken) << "masked tokens are not read back";
}

TEST(StartParameterText, RefusesLinesThatAreNotFieldsOfTheForm)
{
    for (const char* bad : {"    unknownField: 1\n", "    port: 70000\n", "    isDebug: yes\n", "port: 1\n",
                            "    userId: -1\n"}) {
        StartParameter p;
        EXPECT_FALSE(p.readText(std::string("{\n") + bad + "}\n")) << bad;
    }
}

TEST(StartParameterCopy, AMoveLeavesTheSourceStringsEmpty)
{
    StartParameter source;
    source.gameName = "moved";
    StartParameter copy = source;
    EXPECT_EQ(copy.gameName, "moved");
    StartParameter moved = std::move(source);
    EXPECT_EQ(moved.gameName, "moved");
    EXPECT_TRUE(source.gameName.empty()); // NOLINT(bugprone-use-after-move)
}

// Runs create in a scratch working folder.
class StartParameterCreate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("mw_testacc_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    void writeAccounts(const std::string& json) { std::ofstream("testacc.json") << json; }

    std::filesystem::path dir_, previous_;
};

TEST_F(StartParameterCreate, WithoutAccountsGivesTheDefaultIdentity)
{
    const StartParameter p = StartParameter::create();
    EXPECT_EQ(p.userId, 18576u);
    EXPECT_EQ(p.nickName, "test");
    EXPECT_EQ(p.token, StartParameter::kPlaceholderToken);
}

TEST_F(StartParameterCreate, TakesEachFreeAccountOnceAndSkipsDisabledOnes)
{
    writeAccounts("\xEF\xBB\xBF[{\"userId\": 11, \"enable\": false, \"name\": \"off\"},"
                  " {\"userId\": 12, \"enable\": 1, \"name\": \"a\", \"token\": \"t12\"},"
                  " {\"userId\": \"13\"}, {\"userId\": 4294967296}]");
    const StartParameter first = StartParameter::create();
    EXPECT_EQ(first.userId, 12u);
    EXPECT_EQ(first.nickName, "a");
    EXPECT_EQ(first.token, "t12");
    EXPECT_TRUE(std::filesystem::exists("12.lock"));

    // A user id that is not a 32-bit integer counts as 0; the second such entry finds 0 taken.
    const StartParameter second = StartParameter::create();
    EXPECT_EQ(second.userId, 0u);
    EXPECT_EQ(second.nickName, "test");
    const StartParameter third = StartParameter::create();
    EXPECT_EQ(third.userId, 18576u) << "every account is taken";
}

} // namespace
} // namespace GameClient
