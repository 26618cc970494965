#include "Util/SystemInfo.h"

#include "LogCaptureSink.h"

#include <gtest/gtest.h>

#include <regex>

namespace ZELK {
namespace {

TEST(SystemInfo, TheRenderReportListsEveryCategoryInNameOrderAfterItsHeader)
{
    EXPECT_EQ(SystemInfo::getRenderInfo(), " \n RenderInfo Begin /n");
    SystemInfo::addRenderCount("mesh", 5);
    SystemInfo::addRenderCount("mesh", 2);
    EXPECT_EQ(SystemInfo::getRenderAllow("actor"), 1000000); // read before counted: listed from now on
    SystemInfo::addRenderCount("part", 9);
    SystemInfo::resetRenderCount("part");
    EXPECT_EQ(SystemInfo::getRenderCount("mesh"), 7);
    EXPECT_EQ(SystemInfo::getRenderInfo(), " \n RenderInfo Begin /n"
                                           "actor: allow: 1000000  render: 0\n"
                                           "mesh: allow: 1000000  render: 7\n"
                                           "part: allow: 1000000  render: 0\n");
}

TEST(SystemInfo, TheMemoryLineCarriesTheTagAndTwoKilobyteFigures)
{
    uint64_t committed = 0;
    uint64_t resident = 0;
    ASSERT_TRUE(SystemInfo::queryMemory(committed, resident));
    EXPECT_GT(resident, 0u);
    testing::ScopedLogRecorder log;
    SystemInfo::memLog("restartGame");
    bool found = false;
    for (const auto& m : log.messages())
        found = found || std::regex_search(m.message,
                                           std::regex(R"(^MemLog: restartGame   mem: \d+\.\d+, \d+\.\d+$)"));
    EXPECT_TRUE(found);
}

} // namespace
} // namespace ZELK
