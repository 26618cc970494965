#include "Resource/HttpPromise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace ZELK {
namespace {

struct Calls
{
    int progress = 0, success = 0, error = 0;
    double lastProgress = -5;
    float lastTotal = -5;
    String message;
};

HttpPromise watched(Calls& calls)
{
    HttpPromise promise = HttpPromise::create();
    promise.onProgress([&calls](double p, float t) {
        ++calls.progress;
        calls.lastProgress = p;
        calls.lastTotal = t;
    });
    promise.onSuccess([&calls] { ++calls.success; });
    promise.onError([&calls](const String& m) {
        ++calls.error;
        calls.message = m;
    });
    return promise;
}

TEST(HttpPromiseTest, StatesChooseTheCallbackAndFinishedPromisesLeave)
{
    struct Case
    {
        double progress;
        int progress_calls, success, error;
        bool stays;
    } cases[] = {
        {0.0, 1, 0, 0, true},   {0.5, 1, 0, 0, true},   {1.0, 1, 0, 0, true},           {2.0, 0, 1, 0, false},
        {1.01, 0, 1, 0, false}, {-1.0, 0, 0, 1, false}, {std::nan(""), 0, 0, 1, false},
    };
    const size_t others = HttpPromise::pendingCount(); // left running by earlier tests of the process
    for (const Case& c : cases) {
        Calls calls;
        HttpPromise promise = watched(calls);
        promise.setProgress(c.progress, 10.0f);
        HttpPromise::tickAll();
        HttpPromise::tickAll();
        const int frames = c.stays ? 2 : 1;
        EXPECT_EQ(calls.progress, c.progress_calls * frames) << c.progress;
        EXPECT_EQ(calls.success, c.success) << c.progress;
        EXPECT_EQ(calls.error, c.error) << c.progress;
        EXPECT_EQ(HttpPromise::pendingCount(), others + (c.stays ? 1u : 0u)) << c.progress;
        if (c.stays) {
            EXPECT_EQ(calls.lastProgress, c.progress);
            EXPECT_EQ(calls.lastTotal, 10.0f);
            promise.resolve();
            HttpPromise::tickAll();
        }
    }
}

TEST(HttpPromiseTest, JobOnAnotherThreadReportsBeforeCallbacksAreSet)
{
    const size_t others = HttpPromise::pendingCount();
    HttpPromise promise = HttpPromise::create();
    std::thread job([copy = promise]() mutable { copy.reject("gone"); });
    job.join();
    Calls calls;
    promise.onError([&calls](const String& m) {
        ++calls.error;
        calls.message = m;
    });
    HttpPromise::tickAll();
    HttpPromise::tickAll();
    EXPECT_EQ(calls.error, 1);
    EXPECT_EQ(calls.message, "gone");
    EXPECT_EQ(HttpPromise::pendingCount(), others);
}

TEST(HttpPromiseTest, PromiseCreatedInACallbackIsVisitedInTheSameWalk)
{
    const size_t others = HttpPromise::pendingCount();
    int inner = 0;
    HttpPromise outer = HttpPromise::create();
    outer.resolve();
    outer.onSuccess([&inner] {
        HttpPromise created = HttpPromise::create();
        created.resolve();
        created.onSuccess([&inner] { ++inner; });
    });
    HttpPromise::tickAll();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(HttpPromise::pendingCount(), others);
}

} // namespace
} // namespace ZELK
