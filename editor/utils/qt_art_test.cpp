#include "utils/qt_art.h"

#include "utils/coroutine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>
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

namespace {

TEST(UniTimer, ThrowingCallbackIsDroppedAndLogged)
{
    utils::UniTimer timer(nullptr);
    int after = 0;
    timer.Register([](std::int64_t) -> bool { throw std::runtime_error("boom"); }, 0);
    timer.Register([&](std::int64_t) { return ++after == 2; }, 0);
    Pump(4);
    EXPECT_EQ(after, 2) << "the throwing callback neither stopped the tick nor stayed registered";
}

TEST(QObjectAdapter, RoutesEventsToTheLatestHandlerUntilTheObjectGoes)
{
    utils::QObjectAdapter adapter;
    auto* watched = new QObject;
    watched->installEventFilter(&adapter);
    int first = 0;
    int second = 0;
    adapter.SetEventHandler(watched, [&](QEvent*) { return ++first > 0; });
    adapter.SetEventHandler(watched, [&](QEvent* e) {
        ++second;
        return e->type() == QEvent::User;
    });
    QEvent user(QEvent::User);
    EXPECT_TRUE(adapter.eventFilter(watched, &user));
    EXPECT_EQ(first, 0) << "the second handler replaced the first";
    EXPECT_EQ(second, 1);

    QObject other;
    EXPECT_FALSE(adapter.eventFilter(&other, &user)) << "an object without handler lets events go on";

    adapter.SetEventHandler(watched, [](QEvent*) -> bool { throw std::runtime_error("boom"); });
    EXPECT_FALSE(adapter.eventFilter(watched, &user)) << "a throwing handler is caught at the filter";

    delete watched; // its entry goes with it: a later object at the same address has no handler
    QObject reused;
    EXPECT_FALSE(adapter.eventFilter(&reused, &user));
}

struct Member
{
    int seen = 0;
    bool onEvent(QEvent*) { return ++seen == 1; }
};

bool StaticHandler(QEvent* e)
{
    return e->type() == QEvent::User;
}

TEST(QObjectAdapter, TakesMemberAndPlainFunctions)
{
    utils::QObjectAdapter adapter;
    QObject a;
    QObject b;
    Member member;
    adapter.SetEventHandler(&a, &member, &Member::onEvent);
    adapter.SetEventHandler(&b, &StaticHandler);
    QEvent user(QEvent::User);
    EXPECT_TRUE(adapter.eventFilter(&a, &user));
    EXPECT_EQ(member.seen, 1);
    EXPECT_TRUE(adapter.eventFilter(&b, &user));
    adapter.RemoveEventHandler(&b);
    EXPECT_FALSE(adapter.eventFilter(&b, &user));
}

class ScriptedCoroutine : public ZELK::Coroutine::CoroutineBase
{
public:
    bool resume(void*, int) override
    {
        ++resumes;
        if (throws)
            throw std::runtime_error("task failed");
        return true;
    }
    int resumes = 0;
    bool throws = false;
};

TEST(CoroutinePump, ResumesRunnableTasksSkipsHeldOnesAndUnlinksEnded)
{
    utils::Coroutine pump(nullptr);
    EXPECT_EQ(utils::Coroutine::GetInst(), &pump);
    ScriptedCoroutine running, held, ended;
    ZELK::Coroutine::_TaskBase runTask{&running, false};
    ZELK::Coroutine::_TaskBase heldTask{&held, true};
    ZELK::Coroutine::_TaskBase endedTask{&ended, true};
    ended.setStatus(ZELK::Coroutine::CoroutineBase::Ended);
    pump.AddTask(&runTask);
    pump.AddTask(&heldTask);
    pump.AddTask(&endedTask);

    Pump(3); // the pump's own 0 ms timer drives the passes
    EXPECT_GE(running.resumes, 1);
    EXPECT_EQ(held.resumes, 0);
    EXPECT_EQ(ended.resumes, 0);
    EXPECT_FALSE(endedTask.hold) << "an ended task loses its hold";

    held.setStatus(ZELK::Coroutine::CoroutineBase::Ended);
    running.throws = true;
    pump.Pump(); // logged, not thrown; the failing task is unlinked and the pass goes on
    EXPECT_EQ(held.resumes, 0) << "a task that ended while held is never resumed";
    EXPECT_FALSE(pump.HasTasks());
}

TEST(QtArtStrings, FollowTheirRules)
{
    const QString uuid = utils::CreateUuidString();
    EXPECT_EQ(uuid.size(), 36);
    EXPECT_FALSE(uuid.contains('{') || uuid.contains('}'));

    EXPECT_EQ(utils::ToIdentifierString("a.b c-d"), "b_c_d");
    EXPECT_EQ(utils::ToIdentifierString("a."), "a_");
    EXPECT_EQ(utils::CommonPath({"a/b/x.txt", "a/b/y.txt"}), "a/b");
    EXPECT_EQ(utils::CommonPath({"x.txt", "y.txt"}), "");
    EXPECT_EQ(utils::CommonPrefix({}), "");
    EXPECT_EQ(utils::CommonPrefix({"abc", "abd", "ab"}), "ab");
    EXPECT_EQ(utils::StripAmpersands("&&File"), "&File");
    EXPECT_EQ(utils::StripAmpersands("&Open &Recent"), "Open Recent");
    EXPECT_EQ(utils::EscapeAmpersands("A&B"), "A&&B");
    EXPECT_EQ(utils::ToTitleCase("  hello   WORLD  "), "Hello World");
    EXPECT_LT(utils::CompareIgnoringCaseFirst("Abc", "abc"), 0);
    EXPECT_EQ(utils::CompareIgnoringCaseFirst("abc", "abc"), 0);
    EXPECT_LT(utils::CompareIgnoringCaseFirst("abc", "ABD"), 0);
}

TEST(QtArt, FindsTheMainWindow)
{
    EXPECT_EQ(utils::FindMainWindow(), nullptr);
    QMainWindow window;
    EXPECT_EQ(utils::FindMainWindow(), &window);
}

} // namespace
