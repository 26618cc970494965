#include <gtest/gtest.h>

#include <GL/glew.h>

#include <deque>
#include <sstream>

#include "Debug/CPUTimer.h"
#include "Debug/GPUTimer.h"
#include "Debug/PerformanceStatistics.h"
#include "GLES2Render/GLES2Renderer.h"
#include "LogCaptureSink.h"
#include "RenderTestFixture.h"

namespace ZELK {
namespace {

// Time queries whose results and readiness the test decides.
struct QueryScript
{
    int created = 0;
    int begun = 0;
    // Elapsed nanoseconds handed to the queries in the order they begin (0 when empty).
    std::deque<uint64_t> elapsed;
    // How many availability polls a query begun from now on answers "not yet".
    int pollsUntilAvailable = 0;
    int polls = 0;
};

class ScriptedQuery : public GPUTimeObject
{
public:
    explicit ScriptedQuery(QueryScript& script) : script_(script) { ++script_.created; }
    void begin() override
    {
        ++script_.begun;
        polls_ = script_.pollsUntilAvailable;
        result_ = 0;
        if (!script_.elapsed.empty()) {
            result_ = script_.elapsed.front();
            script_.elapsed.pop_front();
        }
    }
    void end() override {}
    bool isResultAvailable() override
    {
        ++script_.polls;
        return polls_ <= 0 || --polls_ < 0;
    }
    uint64_t getResult() override { return result_; }

private:
    QueryScript& script_;
    int polls_ = 0;
    uint64_t result_ = 0;
};

// A renderer that is never started: it only hands out scripted queries and disjoint reports.
class ScriptedRenderer : public GLES2Renderer
{
public:
    explicit ScriptedRenderer(QueryScript& script) : script_(script) {}
    GPUTimeObject* createGPUTimeObject() override { return new ScriptedQuery(script_); }
    bool isGPUTimerDisjoint() override { return disjoint; }

    bool disjoint = false;

private:
    QueryScript& script_;
};

// Leaves the timer off, empty and without query objects.
void resetGpuTimer()
{
    GPUTimer::SetEnable(false);
    GPUTimer::SetMaxDepth(GPUTimer::kDefaultMaxDepth);
    GPUTimer::StartNewFrame();
    GPUTimer::StartNewFrame();
    GPUTimer::ClearMarks();
}

class GPUTimerTest : public ::testing::Test
{
protected:
    void SetUp() override { renderer = std::make_unique<ScriptedRenderer>(script); }
    void TearDown() override
    {
        resetGpuTimer();
        renderer.reset();
    }

    // Switches the timer on; the frame after the boundary is the first one recorded.
    static void enable()
    {
        GPUTimer::SetEnable(true);
        GPUTimer::StartNewFrame();
        ASSERT_TRUE(GPUTimer::IsEnabledForFrame());
    }

    // A scope A holding a scope B, then a second A.
    static void nestedFrame()
    {
        GPUTimer::begin("A");
        GPUTimer::begin("B");
        GPUTimer::end();
        GPUTimer::end();
        GPUTimer::begin("A");
        GPUTimer::end();
    }

    QueryScript script;
    std::unique_ptr<ScriptedRenderer> renderer;
};

TEST_F(GPUTimerTest, NestedSpansSumTheQueriesBetweenTheirMarks)
{
    enable();
    // One query per mark, each running to the next mark; the last runs to the boundary, unread.
    script.elapsed = {100, 20, 5, 7, 30, 999};
    nestedFrame();
    GPUTimer::StartNewFrame();

    const TimerNode& root = GPUTimer::GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const TimerNode& a = *root.children[0];
    EXPECT_STREQ(a.name, "A");
    EXPECT_EQ(a.current().total, 100 + 20 + 5 + 30);
    EXPECT_EQ(a.current().count, 2);
    ASSERT_EQ(a.children.size(), 1u);
    EXPECT_STREQ(a.children[0]->name, "B");
    EXPECT_EQ(a.children[0]->current().total, 20);
    EXPECT_EQ(a.children[0]->current().count, 1);
    EXPECT_EQ(root.current().total, 100 + 20 + 5 + 7 + 30);
    EXPECT_EQ(root.current().count, 1);
    EXPECT_EQ(GPUTimer::GetLastFrameTime(), 162);
    EXPECT_EQ(PerformanceStatistics::GetNewestRecord().gpuTimerCount, 6);

    // The next frame reuses the same six query objects.
    nestedFrame();
    GPUTimer::StartNewFrame();
    EXPECT_EQ(script.created, 6);
    EXPECT_EQ(script.begun, 12);
    EXPECT_EQ(a.current().count, 2);
    EXPECT_EQ(a.filled, 2u);
}

TEST_F(GPUTimerTest, TheBoundaryWaitsForTheSecondToLastQueryAndRecordsTheFrame)
{
    enable();
    script.elapsed = {40, 2};
    script.pollsUntilAvailable = 5;
    GPUTimer::begin("Scene");
    GPUTimer::end();
    GPUTimer::StartNewFrame();
    // Five "not yet" answers, then the result; the last query runs to the boundary and is not
    // waited for.
    EXPECT_EQ(script.polls, 6);
    const TimerNode& root = GPUTimer::GetRoot();
    EXPECT_EQ(root.filled, 1u);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->current().total, 40);
    EXPECT_EQ(root.children[0]->current().count, 1);
    EXPECT_EQ(root.current().total, 40);
    EXPECT_EQ(root.current().count, 1);
}

TEST_F(GPUTimerTest, ADisjointEventInvalidatesTheCurrentFrame)
{
    enable();
    nestedFrame();
    GPUTimer::StartNewFrame();

    testing::ScopedLogRecorder log;
    renderer->disjoint = true;
    nestedFrame();
    GPUTimer::StartNewFrame();
    EXPECT_TRUE(log.contains("Disjoint occurred, GPU profiling is disabled"));
    const TimerNode& root = GPUTimer::GetRoot();
    EXPECT_EQ(root.current().count, -1);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->current().count, -1);
    EXPECT_EQ(root.children[0]->children[0]->current().count, -1);

    // The spoilt frame's marks are gone and its queries are reused.
    renderer->disjoint = false;
    nestedFrame();
    GPUTimer::StartNewFrame();
    EXPECT_EQ(root.children[0]->current().count, 2);
    EXPECT_EQ(script.created, 6);
    std::ostringstream series;
    GPUTimer::PrintSeries(series, 3);
    EXPECT_NE(series.str().find("A: 0, invalid, 0, "), std::string::npos) << series.str();
}

TEST_F(GPUTimerTest, SwitchedOffNothingIsQueriedAndTheTreeIsEmptied)
{
    {
        GPUTimerScope off("A");
    }
    GPUTimer::SetEnable(true);
    {
        // Switching on counts from the next boundary.
        GPUTimerScope stillOff("A");
    }
    EXPECT_EQ(script.created, 0);
    GPUTimer::StartNewFrame();
    EXPECT_EQ(GPUTimer::GetRoot().filled, 0u);

    {
        GPUTimerScope on("A");
    }
    GPUTimer::SetEnable(false);
    GPUTimer::StartNewFrame();
    EXPECT_EQ(GPUTimer::GetRoot().children.size(), 1u);
    const int begun = script.begun;
    {
        GPUTimerScope off("A");
    }
    GPUTimer::StartNewFrame();
    EXPECT_EQ(script.begun, begun);
    EXPECT_EQ(GPUTimer::GetRoot().filled, 0u);
    EXPECT_TRUE(GPUTimer::GetRoot().children.empty());
    EXPECT_EQ(GPUTimer::GetLastFrameTime(), 0);
}

TEST_F(GPUTimerTest, SpansBeyondTheDepthLimitAreNotRecorded)
{
    GPUTimer::SetMaxDepth(1);
    enable();
    script.elapsed = {10, 3, 1};
    GPUTimer::begin("A");
    GPUTimer::begin("B");
    GPUTimer::end();
    GPUTimer::end();
    GPUTimer::StartNewFrame();
    const TimerNode& root = GPUTimer::GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0]->current().total, 10);
    EXPECT_TRUE(root.children[0]->children.empty());

    GPUTimer::SetMaxDepth(-5); // counts as 0: nothing at all is recorded
    GPUTimer::StartNewFrame();
    const int begun = script.begun;
    nestedFrame();
    GPUTimer::StartNewFrame();
    EXPECT_EQ(script.begun, begun);
    EXPECT_EQ(root.current().count, 0);
}

TEST_F(GPUTimerTest, TheFrameBoundaryIsACpuSpanWhileTheCpuTimerRuns)
{
    CPUTimer::SetEnable(true);
    // The first frame only takes its time stamp; the next turns the timer on.
    for (int i = 0; i < 3; ++i)
        PerformanceStatistics::StartNewFrame();
    bool found = false;
    for (const auto& child : CPUTimer::GetRoot().children)
        found = found || std::string(child->name) == "GPUTimer::StartNewFrame";
    EXPECT_TRUE(found);
    CPUTimer::SetEnable(false);
    PerformanceStatistics::StartNewFrame();
    PerformanceStatistics::StartNewFrame();
}

// With a real OpenGL renderer.
class GPUTimerDrawTest : public testing::RenderTest
{
protected:
    void TearDown() override
    {
        resetGpuTimer(); // the query objects go while the context is current
        RenderTest::TearDown();
    }

    // Full-screen triangles through the fixed-function pipeline of the compatibility context.
    static void drawTriangles(int count)
    {
        for (int i = 0; i < count; ++i) {
            glBegin(GL_TRIANGLES);
            glVertex2f(-1.0f, -1.0f);
            glVertex2f(3.0f, -1.0f);
            glVertex2f(-1.0f, 3.0f);
            glEnd();
        }
    }
};

TEST_F(GPUTimerDrawTest, ScopesAroundDrawsGiveNestedNonNegativeTimes)
{
    EXPECT_FALSE(renderer->isGPUTimerDisjoint()); // desktop GL reports no disjoint events
    // llvmpipe answers the first time query that holds work in a new context with a clock reading
    // rather than an elapsed time; finished work before the first query avoids it.
    ClearColour colour;
    renderer->clear(colour, true, true, false);
    glFinish();
    GPUTimer::SetEnable(true);
    // The first frame of the process only takes its time stamp; the next one starts the timers.
    PerformanceStatistics::StartNewFrame();
    PerformanceStatistics::StartNewFrame();
    {
        GPUTimerScope scene("Scene");
        renderer->clear(colour, true, true, false);
        {
            GPUTimerScope triangles("Triangles");
            drawTriangles(200);
        }
    }
    PerformanceStatistics::StartNewFrame(); // waits for the GPU and records the drawn frame

    const TimerNode& root = GPUTimer::GetRoot();
    ASSERT_EQ(root.children.size(), 1u);
    const TimerNode& scene = *root.children[0];
    ASSERT_EQ(scene.children.size(), 1u);
    const TimerNode& triangles = *scene.children[0];
    EXPECT_STREQ(triangles.name, "Triangles");
    const TimerEntry& sceneEntry = scene.current();
    const TimerEntry& triangleEntry = triangles.current();
    EXPECT_EQ(sceneEntry.count, 1);
    EXPECT_EQ(triangleEntry.count, 1);
    EXPECT_GE(triangleEntry.total, 0);
    EXPECT_LE(triangleEntry.total, sceneEntry.total);
    EXPECT_LT(sceneEntry.total, int64_t{10'000'000'000}); // under ten seconds
    EXPECT_LE(sceneEntry.total, root.current().total);

    std::ostringstream ratio;
    GPUTimer::PrintRatio(ratio, 2);
    EXPECT_EQ(ratio.str().rfind("\n: ", 0), 0u) << ratio.str();
}

} // namespace
} // namespace ZELK
