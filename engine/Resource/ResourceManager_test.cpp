#include "Resource/ResourceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Resource/Resource.h"
#include "Resource/ZelkThread.h"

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

// Stands for a texture that the stream thread may still be making.
class StreamedResource : public CountedResource
{
public:
    using CountedResource::CountedResource;
    bool isReady() const override { return ready; }
    bool ready = false;
};

class StreamedManager : public ResourceManager
{
protected:
    Resource* createImpl(const std::string& name, uint32_t) override { return new StreamedResource(name); }
    bool releasesThroughStream() const override { return true; }
};

// Lets the stream thread process what is queued, then answers it on this thread.
void answerStreamOnce(StreamThread& stream)
{
    for (int i = 0; i < 500 && stream.getRequestCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (int i = 0; i < 500 && stream.getResponseCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    stream.RespondEvents();
}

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

TEST(ResourceManagerBaseTest, StreamedResourcesGoOnlyAfterAStreamAnswerFindsThemReady)
{
    g_alive = 0;
    StreamThread* stream = StreamThread::create();
    stream->Startup();
    {
        StreamedManager manager;
        auto* texture = static_cast<StreamedResource*>(manager.createResource("t", 0));
        EXPECT_TRUE(manager.releaseResource(texture, false));
        EXPECT_EQ(manager.getByName("t"), nullptr);
        EXPECT_FALSE(manager.isManaged(texture));
        EXPECT_EQ(manager.getPendingDestroyCount(), 1u);
        EXPECT_EQ(g_alive, 1) << "the destruction waits for the stream thread";

        answerStreamOnce(*stream);
        EXPECT_EQ(g_alive, 1) << "not ready yet: it waits for another pass";
        EXPECT_EQ(manager.getPendingDestroyCount(), 1u);
        answerStreamOnce(*stream);
        EXPECT_EQ(g_alive, 1);

        texture->ready = true;
        answerStreamOnce(*stream);
        EXPECT_EQ(g_alive, 0);
        EXPECT_EQ(manager.getPendingDestroyCount(), 0u);

        // Parked resources that age out take the same way.
        Resource* parked = manager.createResource("p", 0);
        static_cast<StreamedResource*>(parked)->ready = true;
        EXPECT_TRUE(manager.releaseResource(parked, true));
        manager.updateDelayResource(5000);
        EXPECT_EQ(manager.getPendingDestroyCount(), 1u);
        EXPECT_EQ(g_alive, 1);

        // A manager that goes with a release still queued destroys the resource itself, and the
        // late answer finds nothing.
        manager.releaseResource(manager.createResource("q", 0), false);
        EXPECT_EQ(manager.getPendingDestroyCount(), 2u);
    }
    EXPECT_EQ(g_alive, 0);
    answerStreamOnce(*stream);

    // A stopped stream thread is not waited for.
    stream->Shutdown();
    {
        StreamedManager manager;
        manager.releaseResource(manager.createResource("t", 0), false);
        EXPECT_EQ(manager.getPendingDestroyCount(), 0u);
        EXPECT_EQ(g_alive, 0);
    }
    StreamThread::destroy();
}

} // namespace
} // namespace ZELK

namespace ZELK {
namespace {

// A resource whose load step fails once.
class FlakyResource : public Resource
{
public:
    FlakyResource() : Resource("flaky", RK_ARCHIVE) {}
    int prepares = 0;
    bool failLoad = true;

protected:
    bool prepareImpl() override { return ++prepares > 0; }
    void unprepareImpl() override {}
    bool loadImpl() override { return !failLoad; }
    void unloadImpl() override {}
    uint64_t calculateSize() const override { return 1; }
};

TEST(ResourceLoad, AFailedLoadReturnsToUnloadedAndPreparesAgain)
{
    FlakyResource resource;
    ASSERT_TRUE(resource.prepare());
    EXPECT_FALSE(resource.load());
    EXPECT_EQ(resource.getLoadState(), Resource::LOADSTATE_UNLOADED);
    resource.failLoad = false;
    EXPECT_TRUE(resource.load());
    EXPECT_EQ(resource.prepares, 2);
    EXPECT_TRUE(resource.isLoaded());
}

} // namespace
} // namespace ZELK
