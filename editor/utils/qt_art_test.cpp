#include "utils/qt_art.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

void Pump(int passes = 1)
{
    for (int i = 0; i < passes; ++i)
        QCoreApplication::processEvents();
}

TEST(UniTimer, RunsCallbacksUntilTheyAreDone)
{
    utils::UniTimer timer(nullptr);
    EXPECT_EQ(utils::UniTimer::GetInst(), &timer);

    int everyTick = 0;
    std::vector<std::int64_t> slow;
    timer.Register([&](std::int64_t) { return ++everyTick == 3; }, 0);
    timer.Register(
        [&](std::int64_t ms) {
            slow.push_back(ms);
            return slow.size() == 2;
        },
        20);
    bool cancelledRan = false;
    bool* cancelled = timer.Register([&](std::int64_t) { return cancelledRan = true; }, 0);
    *cancelled = false;

    for (int i = 0; i < 200 && slow.size() < 2; ++i) {
        QThread::msleep(2);
        Pump();
    }
    EXPECT_EQ(everyTick, 3) << "a callback that returned true is not called again";
    ASSERT_EQ(slow.size(), 2u);
    EXPECT_GE(slow[0], 20);
    EXPECT_GE(slow[1], 20);
    EXPECT_FALSE(cancelledRan);
}

TEST(UniTimer, IsGoneWithItsObject)
{
    {
        utils::UniTimer timer(nullptr);
        timer.Register([](std::int64_t) { return false; }, 0);
    }
    EXPECT_EQ(utils::UniTimer::GetInst(), nullptr);
    Pump(3); // the callbacks went with the timer
}

} // namespace
