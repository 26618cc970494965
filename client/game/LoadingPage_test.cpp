// The UI and device options read at start-up, and the language texts, from a game folder on disk.

#include "game/game.h"

#include "Object/Root.h"
#include "Resource/FileResourceManager.h"
#include "ShellInterface.h"
#include "Util/LanguageManager.h"
#include "Util/WorldConfig.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace GameClient {
namespace {

namespace fs = std::filesystem;

class InfoShell : public ShellInterface
{
public:
    std::string getClientInfo() override { return info; }
    std::string info;
};

class GameFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("mw_options_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        root_.setGamePath((folder_.string() + "/").c_str());
        ZELK::FileResourceManager::create("g");
        game_ = CGame::install(new CGame());
        game_->m_shell = &shell_;
    }
    void TearDown() override
    {
        CGame::destroy();
        QUARRIN::LanguageManager::destroy();
        ZELK::FileResourceManager::destroy();
        fs::remove_all(folder_);
    }
    void write(const std::string& name, const std::string& text)
    {
        fs::create_directories((folder_ / name).parent_path());
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }

    fs::path folder_;
    ZELK::Root root_;
    InfoShell shell_;
    CGame* game_ = nullptr;
};

TEST_F(GameFolder, UiOptionsFollowTheSettingsFileAndTheEditorMode)
{
    struct Case
    {
        const char* settings;
        int32_t editorType;
        bool mobileEditor;
        bool isEditor;
        bool useNewUI;
        bool useNewUIPool;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"useNewUI\": true, \"useNewUIPool\": true}", 0, false, false, true, true},
        {"{\"useNewUI\": \"true\"}", 0, false, false, false, false},
        {"not json", 0, false, false, false, false},
        {"{\"useNewUI\": false}", 2, false, false, true, false},
        {"{\"useNewUI\": true}", 1, true, false, false, false},
        {"{\"useNewUI\": false}", 1, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        write("setting.json", c.settings);
        StartParameter param;
        param.editorType = c.editorType;
        param.isMobileEditor = c.mobileEditor;
        param.isEditor = c.isEditor;
        bool useNewUI = false;
        bool useNewUIPool = false;
        game_->readUiOptions(param, useNewUI, useNewUIPool);
        EXPECT_EQ(useNewUI, c.useNewUI);
        EXPECT_EQ(useNewUIPool, c.useNewUIPool);
        EXPECT_EQ(root_.useNewUI, c.useNewUI);
    }
}

TEST_F(GameFolder, TheDeviceMemoryComesFromTheHostsClientInformation)
{
    ZELK::WorldConfig::lowEndDeviceMemoryLimit = 4096;
    struct Case
    {
        const char* info;
        int32_t before;
        int32_t after;
    };
    const Case cases[] = {
        {R"({"ram_memory":"3072 MB"})", 8192, 3072},
        {R"({"ram_memory":"3072"})", 8192, 3072},
        {R"({"ram_memory":"  "})", 8192, 0},
        {R"({"ram_memory":""})", 8192, 0},
        {R"({"ram_memory":3072})", 8192, 8192},
        {R"({"ram_memory":"lots"})", 8192, 8192},
        {"not json", 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        shell_.info = c.info;
        root_.memorySizeMB = c.before;
        bool useNewUI = false;
        bool useNewUIPool = false;
        game_->readUiOptions(StartParameter(), useNewUI, useNewUIPool);
        EXPECT_EQ(root_.memorySizeMB, c.after);
        EXPECT_EQ(root_.render.lowEndDevice, c.after < 4096);
    }
    ZELK::WorldConfig::resetToDefaults();
}

TEST_F(GameFolder, LanguageTextsComeFromTheGeneralThenTheDecorationFile)
{
    write("Media/Lang/Text/zh.lang", "# a=comment\n@b=too\n a=b=c \nd==e\n=f\ng=\nh\nbreak=one\\\\ntwo\\n\n"
                                     "both=general\n");
    write("Media/Lang/decoration/zh.decration.lang", "both=decoration\n");
    auto* language = QUARRIN::LanguageManager::create();
    language->setCurrentLanguage("zh_CN");
    EXPECT_EQ(language->getString("a"), "b=c");
    EXPECT_EQ(language->getString("d"), "e");
    EXPECT_EQ(language->getString("break"), "one\ntwo\\n");
    EXPECT_EQ(language->getString("both"), "decoration");
    for (const char* missing : {"#", "@b", "g", "h", "unknown"})
        EXPECT_EQ(language->getString(missing), missing);
    EXPECT_EQ(language->getString(""), "");

    // The loading tips are translated before they reach the host.
    struct TipShell : InfoShell
    {
        void showLoadingTips(const std::string& text, bool) override { tip = text; }
        std::string tip;
    } tips;
    game_->m_shell = &tips;
    game_->showTipsInLoadingPage("a", false);
    EXPECT_EQ(tips.tip, "b=c");
}

TEST(ShellInterface, TheDefaultErrorReportIsBuiltFromTheClientInformation)
{
    ShellInterface shell;
    rapidjson::Document report;
    const std::string text = shell.reportError("boom", "127.0.0.1:19130", "");
    ASSERT_FALSE(report.Parse(text.c_str()).HasParseError());
    const char* names[] = {"game_type",    "engine_version", "app_version",  "user_id",
                           "game_address", "content",        "args",         "os",
                           "memory",       "device_model",   "package_name", "time"};
    ASSERT_EQ(report.MemberCount(), 12u);
    int i = 0;
    for (auto it = report.MemberBegin(); it != report.MemberEnd(); ++it, ++i) {
        EXPECT_STREQ(it->name.GetString(), names[i]);
        EXPECT_TRUE(it->value.IsString());
    }
    EXPECT_STREQ(report["device_model"].GetString(), "lenovo Windows");
    EXPECT_STREQ(report["os"].GetString(), "windows 7");
    EXPECT_STREQ(report["memory"].GetString(), "2048 MB");
    EXPECT_STREQ(report["content"].GetString(), "boom");

    InfoShell broken;
    broken.info = "{";
    EXPECT_EQ(broken.reportError("boom", "", ""), "");
    broken.info = R"({"manufacturer":"acme"})";
    ASSERT_FALSE(report.Parse(broken.reportError("boom", "", "").c_str()).HasParseError());
    EXPECT_STREQ(report["device_model"].GetString(), "acme");
    EXPECT_STREQ(report["os"].GetString(), "");
}

} // namespace
} // namespace GameClient
