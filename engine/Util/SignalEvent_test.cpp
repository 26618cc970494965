#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Util/SignalEvent.h"

namespace ZELK {
namespace {

TEST(SignalEvent, ManualEventsStaySetAutomaticOnesAreTakenByThePoll)
{
    for (int32_t manual : {1, 0}) {
        SignalEvent e;
        e.create(manual);
        EXPECT_FALSE(e.isSet());
        EXPECT_TRUE(e.set());
        EXPECT_TRUE(e.isSet());
        EXPECT_EQ(e.isSet(), manual == 1) << manual;
        e.close();
        EXPECT_FALSE(e.isCreated());
    }
}

TEST(SignalEvent, WaitReturnsAtOnceWhenSignalledAndTimesOutOtherwise)
{
    SignalEvent e;
    e.create(1);
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.isSet());
    e.reset();
    EXPECT_FALSE(e.wait(20));
    e.close();
}

TEST(SignalEvent, AnotherThreadReleasesAnEndlessWaitOnce)
{
    SignalEvent e;
    e.create(0);
    std::thread t([&e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        e.set();
    });
    EXPECT_TRUE(e.wait(SignalEvent::kInfinite));
    EXPECT_FALSE(e.isSet());
    t.join();
    e.close();
}

} // namespace
} // namespace ZELK
