#include "Log/Log.h"

#include <cstdarg>
#include <gmock/gmock.h>

#include "Log/LogConfig.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

using ::testing::HasSubstr;

LogMessage messageOf(const LogLevel& level, const std::string& text)
{
    LogMessage m;
    m.level = level;
    m.message = text;
    return m;
}

LogConfig untimedMain()
{
    LogConfig config;
    config.name = "Main";
    config.timestamp = false;
    return config;
}

// Restores the level filter and line switches a test changes.
struct LogSwitchesGuard
{
    ~LogSwitchesGuard()
    {
        Log::enableAll();
        Log::setEngineLinesOff(false);
        Log::setLuaLinesOff(false);
    }
};

TEST(LogLine, UntimedLineIsNameLevelAndText)
{
    EXPECT_EQ(Log::formatLine(messageOf(LogLevel::Warning, "disk low"), untimedMain()),
              "(Main) [WARNING]: disk low\n");
}

TEST(LogLine, TimedLineCarriesLocalDateAndTime)
{
    LogConfig config = untimedMain();
    config.timestamp = true;
    const std::string line = Log::formatLine(messageOf(LogLevel::Info, "x"), config);
    EXPECT_THAT(line, ::testing::MatchesRegex(
                          R"(\(Main\) \[[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\] \[INFO\]: x
)"));
}

TEST(LogLine, LineSwitchesDropScriptAndEngineLinesSeparately)
{
    LogSwitchesGuard guard;
    const LogConfig config = untimedMain();
    Log::setLuaLinesOff(true);
    EXPECT_EQ(Log::formatLine(messageOf(LogLevel::Info, "[Lua] hello"), config), "");
    EXPECT_EQ(Log::formatLine(messageOf(LogLevel::Info, "x [Lua] inside"), config), "");
    EXPECT_NE(Log::formatLine(messageOf(LogLevel::Info, "engine"), config), "");

    Log::setLuaLinesOff(false);
    Log::setEngineLinesOff(true);
    EXPECT_NE(Log::formatLine(messageOf(LogLevel::Info, "[Lua] hello"), config), "");
    // Shorter than five characters: an engine line even though it could not hold the marker.
    EXPECT_EQ(Log::formatLine(messageOf(LogLevel::Info, "[Lua"), config), "");
}

TEST(LogLevels, ConvertLevelIsCaseSensitive)
{
    EXPECT_EQ(Log::convertLevel("WARNING").value, 500);
    EXPECT_EQ(Log::convertLevel("FATAL").value, 1000);
    EXPECT_EQ(Log::convertLevel("warning").value, 300);
    EXPECT_EQ(Log::convertLevel("").value, 300);
}

TEST(LogLevels, SetHighestKeepsLevelsFromItUpAndIgnoresUnregisteredValues)
{
    LogSwitchesGuard guard;
    Log::setHighest(LogLevel::Error);
    EXPECT_FALSE(Log::isEnabled(LogLevel::Debug));
    EXPECT_FALSE(Log::isEnabled(LogLevel::Info));
    EXPECT_FALSE(Log::isEnabled(LogLevel::Warning));
    EXPECT_TRUE(Log::isEnabled(LogLevel::Error));
    EXPECT_TRUE(Log::isEnabled(LogLevel::Fatal));

    Log::setHighest(LogLevel{400, "NONE"});
    EXPECT_FALSE(Log::isEnabled(LogLevel::Info));
    EXPECT_TRUE(Log::isEnabled(LogLevel::Error));
}

TEST(LogCapture, DisabledLevelIsNotDelivered)
{
    LogSwitchesGuard guard;
    testing::ScopedLogRecorder recorder;
    Log::disable(LogLevel::Debug);
    ZELK_LOG_DEBUG("hidden %d", 1);
    ZELK_LOG_INFO("shown %d", 2);
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, "shown 2");
}

namespace inner {
struct Widget
{
    int work(int v)
    {
        ZELK_LOG_WARNING("work %d", v);
        return v;
    }
};
} // namespace inner

TEST(LogCapture, SiteCarriesFileLineAndQualifiedFunction)
{
    testing::ScopedLogRecorder recorder;
    inner::Widget().work(3);
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].function, "ZELK::{anonymous}::inner::Widget::work");
    EXPECT_EQ(messages[0].file, "Log_test.cpp");
    EXPECT_THAT(messages[0].filePath, HasSubstr("engine/Log/Log_test.cpp"));
    EXPECT_GT(messages[0].line, 0);
    EXPECT_EQ(messages[0].level.value, 500);
}

TEST(LogCapture, LongPrintfMessageIsCutAndMarked)
{
    testing::ScopedLogRecorder recorder;
    const std::string text(3000, 'a');
    ZELK_LOG_INFO("%s", text.c_str());
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, std::string(2047, 'a') + "[...truncated...]");
}

void logvAt(const LogLevel& level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Log::logv(level, format, args);
    va_end(args);
}

TEST(LogCapture, LogvKeepsLongTextsWhole)
{
    testing::ScopedLogRecorder recorder;
    logvAt(LogLevel::Info, "%s", std::string(300, 'b').c_str());
    logvAt(LogLevel::Info, "%s", std::string(5000, 'c').c_str());
    logvAt(LogLevel::Info, "short %d", 7);
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, std::string(300, 'b'));
    EXPECT_EQ(messages[1].message, std::string(5000, 'c'));
    EXPECT_EQ(messages[2].message, "short 7");
    EXPECT_EQ(messages[2].function, "ZELK::Log::logv");
}

TEST(LogCapture, FatalIsWrittenOutBeforeTheCallerGoesOn)
{
    testing::ScopedLogRecorder recorder;
    ZELK_LOG_FATAL("Init Error");
    // No drain needed: the fatal path drained the sinks already, and the process is still here.
    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].message, HasSubstr("Init Error\n*******\tSTACKDUMP *******\n"));
}

TEST(LogFunctionName, ReducesPrettySignatures)
{
    char buffer[128];
    const struct
    {
        const char* pretty;
        const char* name;
    } cases[] = {
        {"bool ns::Class::Method(const string&) const", "ns::Class::Method"},
        {"void f()", "f"},
        {"std::vector<int> ns::make<std::pair<int, int> >(int)", "ns::make<std::pair<int, int> >"},
        {"bool ns::Op::operator()(int)", "ns::Op::operator()"},
        {"ns::Class::Class()", "ns::Class::Class"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(QualifiedFunctionName(c.pretty, buffer, sizeof buffer), c.name) << c.pretty;
}

} // namespace
} // namespace ZELK
