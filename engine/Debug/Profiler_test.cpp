#include <gmock/gmock.h>
#include <sstream>

#include "Debug/CPUTimer.h"
#include "Debug/SwitchableProfiler.h"
#include "Debug/TimerTreePrinter.h"
#include "platform/PhysicsProfilerHook.h"
#include "platform/Profiler.h"

namespace ZELK {
namespace {

// Leaves the switch and the CPU timer off and the records empty.
struct ProfilerReset
{
    ProfilerReset() { platform::profiler::clearRecords(); }
    ~ProfilerReset()
    {
        SwitchableProfiler::Enable(false);
        CPUTimer::SetEnable(false);
        CPUTimer::StartNewFrame(CPUTimer::Now());
        CPUTimer::StartNewFrame(CPUTimer::Now());
        platform::profiler::clearRecords();
    }
};

TEST(SwitchableProfiler, RecordsScopesOnlyWhileSwitchedOn)
{
    ProfilerReset reset;
    {
        SwitchableProfiler off("a.cpp", 1, SwitchableProfiler::function, "Off::f");
    }
    EXPECT_TRUE(platform::profiler::recordedEvents().empty());

    SwitchableProfiler::Enable(true);
    {
        SwitchableProfiler f("a.cpp", 10, SwitchableProfiler::function, "On::f");
        SwitchableProfiler s("a.cpp", 11, SwitchableProfiler::scope, "block");
        SwitchableProfiler c("a.cpp", 12, SwitchableProfiler::category, "cat",
                             (uint64_t{7} << 32) | 0xFF00FF);
    }
    {
        SwitchableProfiler again("b.cpp", 10, SwitchableProfiler::function, "On::f");
    }
    auto events = platform::profiler::recordedEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].description->name, "cat");
    EXPECT_EQ(events[0].description->color, 0xFF00FFu);
    EXPECT_EQ(events[0].description->filter, 7u);
    EXPECT_EQ(events[2].description->name, "On::f");
    EXPECT_EQ(events[2].description->filter, 1u);
    // The description is cached by name and line; the file of the first creation stays.
    EXPECT_EQ(events[3].description, events[2].description);
    EXPECT_EQ(events[3].description->file, "a.cpp");
    EXPECT_EQ(SwitchableProfiler::GetListenPort(), 0);
}

TEST(SwitchableProfiler, PhysicsHookFollowsTheLastSwitch)
{
    ProfilerReset reset;
    SwitchableProfiler::Enable(true);
    platform::btIProfiler* hook = platform::btGetProfiler();
    ASSERT_NE(hook, nullptr);
    hook->enterZone("broadphase");
    hook->leaveZone();
    auto events = platform::profiler::recordedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].description->name, "broadphase");
    EXPECT_EQ(events[0].description->file, "_bullet_");

    CPUTimer::SetEnable(true);
    EXPECT_NE(platform::btGetProfiler(), hook);
    CPUTimer::SetEnable(false);
    EXPECT_EQ(platform::btGetProfiler(), nullptr);
}

TEST(SwitchableProfiler, FramesAreTaggedAndTimed)
{
    ProfilerReset reset;
    SwitchableProfiler::Enable(true);
    for (int i = 0; i < 3; ++i)
        SwitchableProfiler frame("main.cpp", 1, SwitchableProfiler::frame, "MainTickThread");
    EXPECT_EQ(platform::profiler::frameDurations().size(), 2u);
    auto events = platform::profiler::recordedEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].tags.at(0).first, "Frame");
    EXPECT_EQ(events[2].tags.at(0).second, events[1].tags.at(0).second + 1);
}

TEST(CPUTimer, FirstEnabledFrameHoldsOnlyItsOwnSpansThenBoundarySpansFollow)
{
    ProfilerReset reset;
    CPUTimer::SetEnable(true);
    EXPECT_FALSE(CPUTimer::IsEnabledForFrame());
    CPUTimer::StartNewFrame(CPUTimer::Now()); // now enabled, no boundary span added
    ASSERT_TRUE(CPUTimer::IsEnabledForFrame());

    CPUTimer::Start("A");
    CPUTimer::Start("B");
    CPUTimer::Stop();
    CPUTimer::Stop();
    CPUTimer::Start("A");
    CPUTimer::Stop();
    CPUTimer::StartNewFrame(CPUTimer::Now());

    const TimerNode& root = CPUTimer::GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const TimerNode& a = *root.children[0];
    EXPECT_STREQ(a.name, "A");
    EXPECT_EQ(a.current().count, 2);
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_STREQ(a.children[0]->name, "B");
    EXPECT_EQ(a.children[0]->current().count, 1);
    EXPECT_LE(a.children[0]->current().total, a.current().total);
    EXPECT_EQ(root.current().count, 1);
    EXPECT_GT(CPUTimer::GetLastFrameTime(), 0);

    CPUTimer::StartNewFrame(CPUTimer::Now());
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_STREQ(root.children[1]->name, "CPUTimer::StartNewFrame");
    EXPECT_EQ(root.children[1]->current().count, 1);
    EXPECT_EQ(a.current().count, 0);

    CPUTimer::SetEnable(false);
    CPUTimer::StartNewFrame(CPUTimer::Now());
    CPUTimer::StartNewFrame(CPUTimer::Now());
    EXPECT_TRUE(root.children.empty());
    EXPECT_EQ(root.filled, 0u);
}

TEST(TimerNode, RingKeepsTheLast5000Frames)
{
    TimerNode root;
    TimerNode* child = root.child(internTimerName("x"));
    EXPECT_EQ(child, root.child(internTimerName(std::string("x").c_str())));
    for (int frame = 0; frame < 5001; ++frame) {
        root.advance();
        root.current().total = frame;
    }
    EXPECT_EQ(root.filled, 5000u);
    EXPECT_EQ(root.current().total, 5000);
    EXPECT_EQ(root.entry(4999).total, 1); // frame 0 was overwritten
    EXPECT_EQ(child->filled, 5000u);
}

TEST(TimerTreePrinter, PrintsSeriesNewestFirstWithInvalidAndMissingFrames)
{
    TimerNode root;
    root.advance();
    root.current() = {2000000, 1};
    root.advance();
    root.current() = {0, -1};
    root.advance();
    root.current() = {1000000, 1};
    TimerNode* child = root.child(internTimerName("work"));
    child->current() = {500000, 2};

    std::ostringstream series;
    printTimerTree(series, root, 10, printTimerSeries);
    EXPECT_EQ(series.str(), "\n: 1, invalid, 2, \n  work: 0.5, no data, no data, ");

    std::ostringstream summary;
    printTimerTree(summary, root, 3, printTimerSummary);
    EXPECT_EQ(summary.str(), "\n: 1, 1, 1, 1.5, 1.5, 2\n  work: 0.666667, 2, 0, 0.25, 0.166667, 0.5");

    std::ostringstream none;
    printTimerTree(none, TimerNode(), 10, printTimerSeries);
    EXPECT_EQ(none.str(), "");
}

} // namespace
} // namespace ZELK
