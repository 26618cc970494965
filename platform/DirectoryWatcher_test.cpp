#include "DirectoryWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DirectoryWatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/mw_watch_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ + "/asset/sub");
    }
    void TearDown() override { fs::remove_all(root_); }

    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    // Waits until at least n events arrived (or five seconds passed) and returns them as text.
    std::vector<std::string> WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait_for(lock, std::chrono::seconds(5), [&] { return events_.size() >= n; });
        return events_;
    }

    platform::DirectoryWatcher::Listener Listener()
    {
        return [this](int, const std::string& dir, const std::string& name,
                      platform::DirectoryWatcher::Action a, const std::string& old) {
            std::lock_guard<std::mutex> lock(mutex_);
            events_.push_back(std::to_string(int(a)) + " " + dir.substr(root_.size()) + " " + name +
                              (old.empty() ? "" : " <- " + old));
            cv_.notify_all();
        };
    }

    std::string root_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> events_;
};

TEST_F(DirectoryWatcherTest, ReportsAddedChangedRenamedAndDeletedFilesBelowTheWatchedFolder)
{
    platform::DirectoryWatcher watcher(Listener());
    ASSERT_GT(watcher.AddWatch(root_ + "/asset/"), 0);
    watcher.Watch();
    Write(root_ + "/asset/sub/a.png", "1");
    ASSERT_EQ(WaitFor(2).size(), 2u);
    Write(root_ + "/asset/sub/a.png", "2");
    WaitFor(3);
    fs::rename(root_ + "/asset/sub/a.png", root_ + "/asset/sub/b.png");
    WaitFor(4);
    fs::remove(root_ + "/asset/sub/b.png");
    // A folder made now is watched too.
    fs::create_directories(root_ + "/asset/new");
    WaitFor(6);
    Write(root_ + "/asset/new/c.layout", "x");
    const auto events = WaitFor(9);
    EXPECT_EQ(events,
              (std::vector<std::string>{"1 /asset/sub a.png", "3 /asset/sub a.png", "3 /asset/sub a.png",
                                        "4 /asset/sub b.png <- a.png", "2 /asset/sub b.png", "1 /asset new",
                                        "1 /asset/new c.layout", "3 /asset/new c.layout"}));
}

TEST_F(DirectoryWatcherTest, AMissingFolderIsRefusedWithAReason)
{
    platform::DirectoryWatcher watcher(Listener());
    EXPECT_EQ(watcher.AddWatch(root_ + "/none"), -1);
    EXPECT_NE(watcher.LastError().find("none"), std::string::npos);
    EXPECT_TRUE(watcher.Directories().empty());
}

} // namespace
