#include <cstdlib>
#include <fstream>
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
TEST(ErrorReport, OnlyTheFirstReportOfARunReachesTheHookWithItsAttachment)
{
    char folder[] = "/tmp/zelkreportXXXXXX";
    const std::string path = std::string(mkdtemp(folder)) + "/shader.glsl";
    std::ofstream(path) << "void main() {}";

    // Without a hook nothing is delivered, and the one report of the run is not used up.
    reportError("before any hook %d", 0);
    reportErrorWithFile(path.c_str(), "before any hook");

    struct Delivered
    {
        std::string message, attachment, name;
        int32_t length;
    };
    std::vector<Delivered> delivered;
    setErrorHook([&](const char* message, const char* attachment, int32_t length, const char* name) {
        delivered.push_back({message, attachment ? attachment : "", name ? name : "", length});
    });
    reportErrorWithFile(path.c_str(), "compile failed: %s", "line 1");
    reportError("second %s", "error");
    reportErrorWithResource("missing.lua", "third");
    setErrorHook(nullptr);

    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].message, "compile failed: line 1");
    EXPECT_EQ(delivered[0].attachment, "void main() {}");
    EXPECT_EQ(delivered[0].length, 14);
    EXPECT_EQ(delivered[0].name, "shader.glsl");
}

} // namespace
} // namespace ZELK
