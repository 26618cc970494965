#include "Resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "Resource/Resource.h"

namespace ZELK {
namespace {

int g_alive = 0;

class CountedResource : public Resource
{
public:
    explicit CountedResource(const std::string& name) : Resource(name, RK_ARCHIVE) { ++g_alive; }
    ~CountedResource() override { --g_alive; }

protected:
    bool prepareImpl() override { return true; }
    void unprepareImpl() override {}
    bool loadImpl() override { return true; }
    void unloadImpl() override {}
    uint64_t calculateSize() const override { return 1; }
};

class CountedManager : public ResourceManager
{
protected:
    Resource* createImpl(const std::string& name, uint32_t) override { return new CountedResource(name); }
};

TEST(ResourceManagerBaseTest, ADelayedReleaseComesBackWithItsState)
{
    g_alive = 0;
    {
        CountedManager manager;
        Resource* r = manager.createResource("a", 0);
        ASSERT_TRUE(r->load());
        EXPECT_EQ(manager.createResource("a", 0), r);
        EXPECT_FALSE(manager.releaseResource(r, true)) << "one reference is left";
        EXPECT_TRUE(manager.releaseResource(r, true));
        EXPECT_EQ(r->getLoadState(), uint32_t(Resource::LOADSTATE_DESTROYED));
        EXPECT_FALSE(manager.addResource("a", r)) << "the name is parked";
        manager.updateDelayResource(4999);
        Resource* back = manager.createResource("a", 0);
        EXPECT_EQ(back, r);
        EXPECT_EQ(back->getLoadState(), uint32_t(Resource::LOADSTATE_LOADED));
        EXPECT_EQ(back->getRefCount(), 1);
        EXPECT_TRUE(manager.releaseResource(back, true));
        manager.updateDelayResource(5000);
        EXPECT_EQ(g_alive, 0) << "an age of exactly the release time destroys it";
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(ResourceManagerBaseTest, CreateNewForATakenNameKeepsTheRegisteredOne)
{
    g_alive = 0;
    {
        CountedManager manager;
        Resource* first = manager.createResource("a", 0);
        Resource* other = manager.createNew("a", 0);
        EXPECT_NE(first, other);
        EXPECT_EQ(manager.getByName("a"), first);
        EXPECT_TRUE(manager.isManaged(other));
        EXPECT_TRUE(manager.releaseResource(other, false));
        EXPECT_EQ(g_alive, 1);
        // Releasing the duplicate leaves the live one under its name.
        EXPECT_EQ(manager.getByName("a"), first);
    }
    EXPECT_EQ(g_alive, 0);
}

TEST(ResourceManagerBaseTest, ASecondParkedResourceOfOneNameIsDestroyed)
{
    g_alive = 0;
    {
        CountedManager manager;
        Resource* first = manager.createResource("a", 0);
        Resource* other = manager.createNew("a", 0);
        EXPECT_TRUE(manager.releaseResource(first, true));
        EXPECT_TRUE(manager.releaseResource(other, true));
        EXPECT_EQ(g_alive, 1);
        EXPECT_EQ(manager.createResource("a", 0), first);
        EXPECT_EQ(g_alive, 1);
    }
    EXPECT_EQ(g_alive, 0);
}

} // namespace
} // namespace ZELK
