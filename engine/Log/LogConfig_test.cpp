#include "Log/LogConfig.h"

#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

namespace ZELK {
namespace {

std::string writeTemp(const std::string& text)
{
    char path[] = "/tmp/zelklogcfgXXXXXX";
    int fd = mkstemp(path);
    ::close(fd);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

LogConfig fromText(const std::string& text)
{
    const std::string path = writeTemp(text);
    LogConfig config = loadLogConfig(path);
    std::remove(path.c_str());
    return config;
}

TEST(LogConfigFile, MissingFileGivesStartingValues)
{
    LogConfig config = loadLogConfig("/nonexistent/ZelkLog.cfg");
    EXPECT_EQ(config.name, "ZelkLog");
    EXPECT_THAT(config.fileName, ::testing::MatchesRegex("ZelkLog_[0-9]{4}_[0-9]{6}\\.txt"));
    EXPECT_TRUE(config.console);
    EXPECT_TRUE(config.vsConsole);
    EXPECT_TRUE(config.file);
    EXPECT_EQ(config.level.value, 100);
    EXPECT_TRUE(config.timestamp);
    EXPECT_FALSE(config.append);
}

TEST(LogConfigFile, KeysAndValuesAreTrimmedAndCaseInsensitive)
{
    LogConfig config = fromText("  logLevel = warning \r\n");
    EXPECT_EQ(config.level.value, 500);
    EXPECT_TRUE(config.console && config.vsConsole && config.file && config.timestamp);
    EXPECT_FALSE(config.append);
}

TEST(LogConfigFile, EachLineAppliesInOrder)
{
    const struct
    {
        const char* text;
        void (*check)(const LogConfig&);
    } cases[] = {
        {"APPENDER=CONSOLE\n", [](const LogConfig& c) { EXPECT_TRUE(c.vsConsole && c.file && c.console); }},
        {"TIMESTAMP=yes\n", [](const LogConfig& c) { EXPECT_FALSE(c.timestamp); }},
        {"TIMESTAMP=true\n", [](const LogConfig& c) { EXPECT_TRUE(c.timestamp); }},
        {"TIMESTAMP=\n", [](const LogConfig& c) { EXPECT_FALSE(c.timestamp); }},
        {"LOGFILE=my.log\n", [](const LogConfig& c) { EXPECT_EQ(c.fileName, "MY.LOG"); }},
        {"LOGFILE=\n", [](const LogConfig& c) { EXPECT_NE(c.fileName, ""); }},
        {"#LOGLEVEL=ERROR\n", [](const LogConfig& c) { EXPECT_EQ(c.level.value, 100); }},
        {" #LOGLEVEL=ERROR\n", [](const LogConfig& c) { EXPECT_EQ(c.level.value, 100); }},
        {"LOGLEVEL=verbose\n", [](const LogConfig& c) { EXPECT_EQ(c.level.value, 300); }},
        {"LOGLEVEL ERROR\n", [](const LogConfig& c) { EXPECT_EQ(c.level.value, 100); }},
        {"LOGAPPEND=TRUE\nLOGAPPEND=no\n", [](const LogConfig& c) { EXPECT_FALSE(c.append); }},
        {"LOGFILE=a.txt\nLOGLEVEL=FATAL\nLOGFILE=b.txt\n",
         [](const LogConfig& c) {
             EXPECT_EQ(c.fileName, "B.TXT");
             EXPECT_EQ(c.level.value, 1000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        c.check(fromText(c.text));
    }
}

TEST(LogConfigFile, BuiltInSettingsNameTheFileAfterTheStartTime)
{
    LogConfig config = makeBuiltInLogConfig();
    EXPECT_THAT(config.fileName, ::testing::MatchesRegex("ZelkLog_[0-9]{4}_[0-9]{6}\\.txt"));
    EXPECT_TRUE(config.console && config.vsConsole && config.file && config.timestamp);
    EXPECT_FALSE(config.append);
    EXPECT_EQ(config.level.value, 100);
}

} // namespace
} // namespace ZELK
