#include "utils/event.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using utils::MultiEvent;
using utils::SingleEvent;

struct Recorder
{
    std::string calls;
    void A(int) { calls += "A"; }
    void B(int) { calls += "B"; }
    bool Yes(const std::string&) { return true; }
};

TEST(SingleEventTest, UnconnectedFiresDefaultAndConnectReplaces)
{
    SingleEvent<bool, const std::string&> ask;
    EXPECT_FALSE(ask.Fire("x"));
    SingleEvent<void, int> tell;
    tell.Fire(1); // nothing to call

    Recorder r;
    ask.Connect(&r, &Recorder::Yes);
    EXPECT_TRUE(ask.Fire("x"));
    int calls = 0;
    ask.Connect([&](const std::string&) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(ask.Fire("x"));
    EXPECT_EQ(calls, 1);
    ask.Clear();
    EXPECT_FALSE(ask.IsConnected());
}

TEST(MultiEventTest, ConnectingTwiceKeepsOneAndKeysReplace)
{
    Recorder r;
    MultiEvent<void, int> e;
    e.Connect(&r, &Recorder::A);
    e.Connect(&r, &Recorder::B);
    e.Connect(&r, &Recorder::A);
    e.Fire(0);
    EXPECT_EQ(r.calls, "BA");

    int keyed = 0, keyless = 0;
    e.Connect([&](int) { ++keyed; }, 7);
    e.Connect([&](int) { ++keyed; }, 7);
    e.Connect([&](int) { ++keyless; });
    e.Connect([&](int) { ++keyless; });
    e.Fire(0);
    EXPECT_EQ(keyed, 1);
    EXPECT_EQ(keyless, 2);

    e.Disconnect(&r, &Recorder::A);
    e.Disconnect(&r, &Recorder::A); // never connected now: nothing changes
    EXPECT_EQ(e.Size(), 4u);
}

TEST(MultiEventTest, DisconnectAndConnectDuringFire)
{
    std::string calls;
    MultiEvent<void> e;
    e.Connect([&] { calls += "A"; }, 1);
    e.Connect(
        [&] {
            calls += "B";
            e.Disconnect(2);
        },
        2);
    e.Connect([&] { calls += "C"; }, 3);
    e.Fire();
    e.Fire();
    EXPECT_EQ(calls, "ABCAC"); // B removing itself does not skip C

    calls.clear();
    MultiEvent<void> f;
    f.Connect([&] {
        calls += "A";
        f.Disconnect(2);
    });
    f.Connect([&] { calls += "B"; }, 2);
    f.Fire();
    EXPECT_EQ(calls, "A"); // a later handler removed before its turn is not called

    calls.clear();
    MultiEvent<void> g;
    g.Connect(
        [&] {
            calls += "A";
            g.Connect([&] { calls += "D"; }, 9);
        },
        1);
    g.Fire();
    EXPECT_EQ(calls, "AD");
}

TEST(MultiEventTest, NestedFireFromAHandlerRunsInsteadOfDeadlocking)
{
    int depth = 0, calls = 0;
    MultiEvent<void> e;
    e.Connect([&] {
        ++calls;
        if (depth++ == 0)
            e.Fire();
    });
    e.Connect([&] { ++calls; });
    e.Fire();
    // Outer: first handler (fires inner: both handlers), then the second handler.
    EXPECT_EQ(calls, 4);
}

} // namespace
