#include "UI/GUIEventSet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace ZELK {
namespace {

struct Recorder
{
    std::string order;
    SubscriberSlot note(char c, bool handled = false)
    {
        return [this, c, handled](const EventArgs&) {
            order += c;
            return handled;
        };
    }
};

TEST(EventSet, SubscribersRunByGroupThenInSubscriptionOrderAndEveryOneCounts)
{
    EventSet set;
    Recorder r;
    set.subscribeEvent("E", 5, r.note('a', true));
    set.subscribeEvent("E", 0, r.note('b'));
    set.subscribeEvent("E", r.note('c', true));
    set.subscribeEvent("E", 0, r.note('d', true));
    EventArgs args;
    set.fireEvent("E", args);
    EXPECT_EQ(r.order, "bdac");
    EXPECT_EQ(args.handled, 3u);
}

TEST(EventSet, ASubscriberThatDisconnectsItselfOrALaterOneWhileFiringIsSafe)
{
    EventSet set;
    Recorder r;
    Connection later;
    Connection self;
    set.subscribeEvent("E", r.note('a'));
    self = set.subscribeEvent("E", [&](const EventArgs&) {
        r.order += 'b';
        self.disconnect();
        later.disconnect();
        set.subscribeEvent("E", r.note('n')); // waits for the next firing
        return false;
    });
    later = set.subscribeEvent("E", r.note('x'));
    set.subscribeEvent("E", r.note('c'));
    EventArgs args;
    set.fireEvent("E", args);
    EXPECT_EQ(r.order, "abc");
    EXPECT_FALSE(self.connected());
    self.disconnect(); // twice is harmless
    r.order.clear();
    set.fireEvent("E", args);
    EXPECT_EQ(r.order, "acn");
}

TEST(EventSet, DestroyingTheSetDisconnectsAndTheEventMayEndDuringItsOwnFiring)
{
    Connection kept;
    {
        EventSet set;
        kept = set.subscribeEvent("E", [](const EventArgs&) { return true; });
        EXPECT_TRUE(kept.connected());
    }
    EXPECT_FALSE(kept.connected());

    EventSet set;
    Recorder r;
    set.subscribeEvent("E", [&](const EventArgs&) {
        set.removeAllEvents();
        r.order += 'a';
        return false;
    });
    set.subscribeEvent("E", r.note('b'));
    EventArgs args;
    set.fireEvent("E", args);
    EXPECT_EQ(r.order, "a");
}

int hookCalls = 0;
int hook(EventSet*, const GUIString& name, EventArgs&)
{
    ++hookCalls;
    return name == "Nobody" ? 7 : 1;
}

TEST(EventSet, TheGlobalHookSeesEveryFiringAndNamesAreUnique)
{
    EventSet set;
    EventSet::globalEventHook = hook;
    EventArgs args;
    EXPECT_EQ(set.fireEvent("Nobody", args), 7);
    EXPECT_EQ(set.getEventObject("Nobody"), nullptr);
    EventSet::globalEventHook = nullptr;
    EXPECT_EQ(set.fireEvent("Nobody", args), 0);
    EXPECT_EQ(hookCalls, 1);

    set.subscribeEvent("E", [](const EventArgs&) { return false; });
    try {
        set.addEvent("E");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "An event named 'E' already exists in the EventSet.");
    }
    EXPECT_THROW(set.subscribeScriptedEvent("E", 1), std::runtime_error);
}

} // namespace
} // namespace ZELK
