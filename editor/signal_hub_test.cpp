#include "signal_hub.h"

#include <gtest/gtest.h>

namespace {

TEST(SignalHub, OneHubWhoseDefaultArgumentsReachTheLongForm)
{
    EXPECT_EQ(Signal::GetInst(), Signal::GetInst());
    std::string module = "unset";
    bool modified = false;
    const auto connection =
        QObject::connect(Signal::GetInst(), &Signal::onModifyFlagChanged, [&](bool m, std::string mod) {
            modified = m;
            module = std::move(mod);
        });
    emit Signal::GetInst()->onModifyFlagChanged(true);
    EXPECT_TRUE(modified);
    EXPECT_EQ(module, "");
    QObject::disconnect(connection);
    emit Signal::GetInst()->onModifyFlagChanged(false, "Terrain"); // nobody listens: nothing happens
    EXPECT_TRUE(modified);
}

} // namespace
