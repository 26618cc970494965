#include <gmock/gmock.h>
#include <string>
#include <vector>

#include "Log/ErrorReport.h"
#include "Log/TraceLogToggle.h"
#include "LogCaptureSink.h"

namespace ZELK {
namespace {

TEST(TraceLogToggle, SwitchesRegisteredFlagsAndRefusesOthers)
{
    testing::ScopedLogRecorder recorder;
    TraceLogToggle::set("setAabb", true);
    EXPECT_TRUE(TraceFlags::setAabb);
    TraceLogToggle::set("noSuchFlag", true);
    TraceLogToggle::set("setAabb", false);
    EXPECT_FALSE(TraceFlags::setAabb);

    auto messages = recorder.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, ">>>> Toggle trace flag setAabb, true");
    EXPECT_EQ(messages[0].level.value, 100);
    EXPECT_EQ(messages[1].message, ">>>> Invalid trace flag noSuchFlag");
    EXPECT_EQ(messages[1].level.value, 500);
}

// The hook is one-shot for the whole process, so a single test covers it.
TEST(ErrorReport, OnlyTheFirstReportOfARunReachesTheHook)
{
    reportError("before any hook %d", 0); // dropped, and does not use up the one report

    std::vector<std::string> delivered;
    setErrorHook([&](const char* message, const char* attachment, int32_t length, const char* name) {
        delivered.push_back(message);
        EXPECT_EQ(attachment, nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(name, nullptr);
    });
    reportError("first %s", "error");
    reportError("second %s", "error");
    setErrorHook(nullptr);
    EXPECT_THAT(delivered, ::testing::ElementsAre("first error"));
}

} // namespace
} // namespace ZELK
