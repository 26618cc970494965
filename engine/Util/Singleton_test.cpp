#include "Util/Singleton.h"

#include <gtest/gtest.h>

namespace ZELK {
namespace {

class Service : public Singleton<Service>
{
public:
    explicit Service(int id) : id(id) { ++alive; }
    ~Service() override { --alive; }
    int id;
    static inline int alive = 0;
};

TEST(SingletonTest, OwnersInstallReplaceAndDestroy)
{
    EXPECT_EQ(Service::Instance(), nullptr);
    Service* first = Service::create(1);
    EXPECT_EQ(Service::Instance(), first);
    Service* second = Service::create(2);
    EXPECT_EQ(Service::Instance(), second);
    EXPECT_EQ(Service::alive, 1); // the earlier instance was deleted
    Service::destroy();
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Service::alive, 0);
    Service::destroy(); // nothing held: nothing happens
}

} // namespace
} // namespace ZELK
