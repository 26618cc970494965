#include "Debug/PerformanceStatistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Log/Log.h"
#include "UI/RenderExperimentSwitch.h"

namespace ZELK {
namespace {

constexpr uint64_t kMs = 1000000;
constexpr uint64_t kSecond = 1000 * kMs;

class PerformanceStatisticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PerformanceStatistics::Reset();
        now = 1000 * kSecond;
        PerformanceStatistics::StartNewFrameAt(now);
    }
    void TearDown() override
    {
        PerformanceStatistics::Reset();
        RenderExperimentSwitch::instance() = RenderExperimentSwitch();
    }
    // One frame of the given length.
    void frame(uint64_t ms)
    {
        now += ms * kMs;
        PerformanceStatistics::StartNewFrameAt(now);
    }
    static std::string report(const char* name)
    {
        std::ifstream in(Log::getLogPath() + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    uint64_t now = 0;
};

TEST_F(PerformanceStatisticsTest, TheFirstFrameOnlyTakesItsTimeStamp)
{
    EXPECT_EQ(PerformanceStatistics::GetValidRecordCount(), 0u);
    frame(16);
    EXPECT_EQ(PerformanceStatistics::GetValidRecordCount(), 1u);
    EXPECT_EQ(PerformanceStatistics::GetNewestRecord().duration, 16 * kMs);
    for (int i = 0; i < 5010; ++i)
        frame(1);
    EXPECT_EQ(PerformanceStatistics::GetValidRecordCount(), PerformanceStatistics::kFrameRecords) << "a ring";
}

TEST_F(PerformanceStatisticsTest, AJankIsAFrameOverTwiceTheThreeBeforeAndLastsAMinute)
{
    for (uint64_t ms : {10, 10, 10, 20})
        frame(ms);
    EXPECT_EQ(PerformanceStatistics::GetJankCount(), 0u) << "20 ms is not a jank";
    for (uint64_t ms : {10, 10, 10, 21})
        frame(ms);
    EXPECT_EQ(PerformanceStatistics::GetJankCount(), 1u);
    frame(59000);
    EXPECT_EQ(PerformanceStatistics::GetJankCount(), 2u) << "59 s later the first still counts";
    frame(1001);
    EXPECT_EQ(PerformanceStatistics::GetJankCount(), 1u) << "a minute later the first is gone";
}

TEST_F(PerformanceStatisticsTest, FrameTimesGoToTheirFrameRateBand)
{
    frame(16);
    frame(100);
    frame(0);
    frame(1999);
    const auto fps = PerformanceStatistics::GetFpsInfo();
    ASSERT_EQ(fps.size(), 7u);
    EXPECT_EQ(fps.at("battle_fps_0"), 2u) << "100 + 1999 ms, in whole seconds";
    EXPECT_EQ(fps.at("battle_fps_60"), 0u) << "16 ms in whole seconds";
    EXPECT_EQ(fps.at("battle_fps_120"), 0u);
    frame(1999);
    EXPECT_EQ(PerformanceStatistics::GetFpsInfo().at("battle_fps_0"), 4u);
}

TEST_F(PerformanceStatisticsTest, PingTimeGoesToTheBandOfThePingItLasted)
{
    PerformanceStatistics::UpdateNetPingAt(40, now);
    EXPECT_EQ(PerformanceStatistics::GetNetPingInfo().size(), 8u) << "the first call creates the keys";
    PerformanceStatistics::UpdateNetPingAt(120, now + 3 * kSecond);
    PerformanceStatistics::UpdateNetPingAt(900, now + 5 * kSecond);
    const auto ping = PerformanceStatistics::GetNetPingInfo();
    EXPECT_EQ(ping.at("battle_net_ping_100"), 3u);
    EXPECT_EQ(ping.at("battle_net_ping_500"), 2u);
    EXPECT_EQ(ping.at("battle_net_ping_150"), 0u);
    EXPECT_TRUE(PerformanceStatistics::GetLogicPingInfo().empty());
}

TEST_F(PerformanceStatisticsTest, FpsStatisticsOverTheNewestFrames)
{
    for (uint64_t ms : {40, 10, 20, 20})
        frame(ms);
    const auto stats = PerformanceStatistics::GetFpsStatistics(3);
    EXPECT_FLOAT_EQ(stats.average, 60.0f);
    EXPECT_FLOAT_EQ(stats.minimum, 50.0f);
    EXPECT_FLOAT_EQ(stats.maximum, 100.0f);
    EXPECT_FLOAT_EQ(PerformanceStatistics::GetFpsStatistics(100).average, 4 / 0.09f)
        << "clipped to the records";
}

TEST_F(PerformanceStatisticsTest, AProfilingRunAlternatesEachExperimentAndReportsTheRatio)
{
    PerformanceStatistics::ProfilePerformance(1);
    EXPECT_FALSE(PerformanceStatistics::IsProfiling());
    EXPECT_EQ(report("ProfilingReport.log"),
              "PerformanceStatistics::ProfilePerformance failed. frameCount must >= 2");
    PerformanceStatistics::ProfilePerformance(7);
    ASSERT_TRUE(PerformanceStatistics::IsProfiling());
    PerformanceStatistics::ProfilePerformance(100);
    RenderExperimentSwitch& sw = RenderExperimentSwitch::instance();
    // The last experiment first, off then on, six frames (7 rounds down); frames drawn with the
    // switch on take half the time.
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i) {
        frame(sw.noColorClear ? 5 : 10);
        seen.push_back(sw.noColorClear);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false}));
    EXPECT_FALSE(sw.noColorClear) << "the experiment ends switched off";
    for (int i = 0; i < 7 * 7; ++i)
        frame(10);
    EXPECT_FALSE(PerformanceStatistics::IsProfiling());
    const std::string text = report("ProfilingReport.log");
    EXPECT_EQ(text.find("==== ClearColorDisabled===="), 0u) << text;
    EXPECT_NE(text.find("==== DrawCallDisabled===="), std::string::npos);
    EXPECT_NE(text.find("FPS: 2\n"), std::string::npos) << "frames with the switch on ran twice as fast:\n"
                                                        << text;
}

TEST_F(PerformanceStatisticsTest, ZeroFrameReportsSayWhy)
{
    PerformanceStatistics::PrintResults(0);
    EXPECT_EQ(report("PerformanceStatistics.log"),
              "PerformanceStatistics::PrintResults failed. frameCount must >= 1");
    PerformanceStatistics::PrintRecordSeries(0);
    EXPECT_EQ(report("RecordSeries.log"),
              "PerformanceStatistics::PrintRecordSeries failed. frameCount must >= 1");
    frame(20);
    frame(30);
    PerformanceStatistics::PrintResults(2);
    const std::string text = report("PerformanceStatistics.log");
    EXPECT_EQ(text.rfind("==== CPU ====\nFPS: 40\n", 0), 0u) << text;
    EXPECT_NE(text.find("FrameTime: 25, 20, 30"), std::string::npos) << text;
}

TEST_F(PerformanceStatisticsTest, SectionsAndAreasPrintTheirTimes)
{
    PerformanceStatistics::SetEnableRecordTime(true);
    PerformanceStatistics::RecordCurrentTime("only");
    const std::string one = PerformanceStatistics::PrintSectionRecordTime();
    EXPECT_EQ(one, "                            only \t                            only\t time:    0\n");
    PerformanceStatistics::StartRecordCurrentAreaTime("load");
    PerformanceStatistics::StartRecordCurrentAreaTime("load");
    PerformanceStatistics::StopRecordCurrentAreaTime("load");
    PerformanceStatistics::StopRecordCurrentAreaTime("unknown");
    EXPECT_EQ(PerformanceStatistics::PrintAreaRecordTime(), "loadarea number exception\n");
    PerformanceStatistics::StartRecordCurrentAreaTime("tick");
    PerformanceStatistics::StopRecordCurrentAreaTime("tick");
    EXPECT_NE(PerformanceStatistics::PrintAreaRecordTime().find("tick \tcount    1\t time:"),
              std::string::npos);
    PerformanceStatistics::SetEnableRecordTime(false);
    PerformanceStatistics::RecordCurrentTime("ignored");
    EXPECT_EQ(PerformanceStatistics::PrintSectionRecordTime(), "");
}

} // namespace
} // namespace ZELK
