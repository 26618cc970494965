#include "Quarrin/Event/ClientEvents.h"

#include "LogCaptureSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QUARRIN {
namespace {

TEST(Event, HandlersRunInSubscriptionOrderAndASecondUnsubscribeOnlyLogs)
{
    using Progress = EVENT::EventFor<GUI::UploadProgressEvent>;
    std::vector<std::string> calls;
    auto first = Progress::subscribe([&](double p, float t) {
        calls.push_back("a" + std::to_string(p) + "/" + std::to_string(t));
        return true;
    });
    auto second = Progress::subscribe([&](double, float) {
        calls.push_back("b");
        return false;
    });
    Progress::raise(0.25, 8.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a0.250000/8.000000", "b"}));

    ZELK::testing::ScopedLogRecorder log;
    first();
    EXPECT_EQ(Progress::size(), 1u);
    first();
    first();
    EXPECT_EQ(Progress::size(), 1u);
    int warnings = 0;
    for (const auto& m : log.messages())
        if (m.message == "Event is unsubscribed more than once") {
            ++warnings;
            EXPECT_EQ(m.function,
                      "QUARRIN::EVENT::Event<struct QUARRIN::GUI::UploadProgressEvent>::Subscription::"
                      "unsubscribe");
        }
    EXPECT_EQ(warnings, 2);
    calls.clear();
    Progress::raise(1.0, 1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    second();
    EXPECT_EQ(Progress::size(), 0u);
}

} // namespace
} // namespace QUARRIN
