#include "Resource/ResourceMonitor.h"

#include "LogCaptureSink.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileSystemArchive.h"
#include "Resource/ResourceGroupManager.h"
#include "ResourceFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace ZELK {
namespace {

using testing::TempDir;

std::vector<FileChangeEvent> s_seen;
void record(const FileChangeEvent* event)
{
    s_seen.push_back(*event);
}

// <tmp>/res is the resource path, so <tmp> is watched; <tmp>/shaders is a location.
class ResourceMonitorTest : public ::testing::Test
{
protected:
    ResourceMonitorTest()
    {
        s_seen.clear();
        dir.write("shaders/sub/keep", "");
        dir.write("res/keep", "");
        ArchiveManager::create()->addArchiveFactory(&folders);
        groups = ResourceGroupManager::create(String((dir / "res").c_str()));
        groups->addResourceLocation("", String((dir / "shaders").c_str()), "FileSystem",
                                    ResourceGroupManager::GENERAL_GROUP);
        monitor = ResourceMonitor::create();
        monitor->start(String((dir / "res/").c_str()), groups);
        for (const char* ext : {"vs", "tmp"})
            monitor->addListener(ext, &record);
    }
    ~ResourceMonitorTest() override
    {
        ResourceMonitor::destroy();
        ResourceGroupManager::destroy();
        ArchiveManager::destroy();
    }
    // Runs frames until count events arrived, then a few more to catch extra ones.
    void frames(size_t count)
    {
        for (int i = 0; i < 300 && s_seen.size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            monitor->dispatchEvents();
        }
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            monitor->dispatchEvents();
        }
    }
    String path(const char* name) { return String((dir / name).c_str()); }

    TempDir dir;
    FileSystemArchiveFactory folders;
    ResourceGroupManager* groups = nullptr;
    ResourceMonitor* monitor = nullptr;
};

TEST_F(ResourceMonitorTest, FilesAddedChangedRenamedAndRemovedReachTheirListeners)
{
    EXPECT_EQ(ResourceMonitor::watchRoot(), String(dir.path().c_str()));
    dir.write("shaders/a.vs", "one"); // added; its first write is not reported
    frames(1);
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].type, FCT_ADDED);
    EXPECT_EQ(s_seen[0].firstName, path("shaders/a.vs"));
    EXPECT_EQ(s_seen[0].fileName, "a.vs");
    EXPECT_EQ(s_seen[0].ext, "vs");
    EXPECT_EQ(s_seen[0].groupName, ResourceGroupManager::GENERAL_GROUP);
    EXPECT_EQ(s_seen[0].location, path("shaders"));

    s_seen.clear();
    std::ofstream(dir / "shaders/a.vs", std::ios::trunc) << "two"; // saved in place
    dir.write("shaders/sub/c.vs", "below a location");
    dir.write("elsewhere.vs", "outside every location");
    dir.write("shaders/d.ps", "no listener");
    frames(2); // a.vs modified; c.vs's own addition is not in a location
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].type, FCT_MODIFIED);

    s_seen.clear();
    std::filesystem::rename(dir / "shaders/a.vs", dir / "shaders/b.vs");
    frames(2);
    ASSERT_EQ(s_seen.size(), 2u);
    for (const FileChangeEvent& e : s_seen) {
        EXPECT_EQ(e.type, FCT_RENAMED);
        EXPECT_EQ(e.firstName, path("shaders/a.vs"));
        EXPECT_EQ(e.secondName, path("shaders/b.vs"));
        EXPECT_EQ(e.ext, "vs");
    }
    EXPECT_EQ(s_seen[0].fileName, "b.vs");
    EXPECT_EQ(s_seen[1].fileName, "a.vs");

    s_seen.clear();
    std::filesystem::rename(dir / "shaders/b.vs", dir / "shaders/b.tmp");
    frames(2);
    ASSERT_EQ(s_seen.size(), 2u);
    EXPECT_EQ(s_seen[1].fileName, "b.vs");
    EXPECT_EQ(s_seen[1].ext, "tmp"); // the new name's extension selects the listeners

    s_seen.clear();
    std::filesystem::remove(dir / "shaders/b.tmp");
    frames(1);
    ASSERT_EQ(s_seen.size(), 1u);
    EXPECT_EQ(s_seen[0].type, FCT_REMOVED);
}

TEST_F(ResourceMonitorTest, EventsWaitingBeyondTheQueueAreDroppedAndDispatched64PerFrame)
{
    for (int i = 0; i < 600; ++i)
        dir.write("shaders/f" + std::to_string(i) + ".vs", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the watch thread reads them all
    monitor->dispatchEvents();
    EXPECT_EQ(s_seen.size(), 64u);
    frames(600);
    EXPECT_EQ(s_seen.size(), 511u);
}

TEST(ResourceMonitorStartTest, AnUnopenableRootIsLoggedAndWatchesNothing)
{
    testing::ScopedLogRecorder log;
    ArchiveManager::create();
    ResourceGroupManager* groups = ResourceGroupManager::create(String("/nonexistent/res"));
    ResourceMonitor* monitor = ResourceMonitor::create();
    monitor->start("/nonexistent/res/", nullptr);
    EXPECT_FALSE(monitor->isStarted());
    monitor->start("/nonexistent/res/", groups);
    EXPECT_TRUE(monitor->isStarted());
    bool logged = false;
    for (const auto& m : log.messages())
        logged |= m.message.find("cannot watch folder") != std::string::npos;
    EXPECT_TRUE(logged);
    ResourceMonitor::destroy();
    ResourceGroupManager::destroy();
    ArchiveManager::destroy();
}

} // namespace
} // namespace ZELK
