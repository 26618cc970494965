#pragma once

// Watches a folder tree for file changes over inotify, in the shape of the change records the
// engine expects: added, removed, modified (once per closed write), and renames as an old-name
// record followed by its new-name record. Folders created below the root are watched as they appear.

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct DirectoryChange
{
    enum Action
    {
        Added = 1,
        Removed = 2,
        Modified = 3,
        RenamedOld = 4,
        RenamedNew = 5
    };
    int action = 0;
    std::string name; // relative to the watched root, '/'-separated
};

class DirectoryWatcher
{
public:
    DirectoryWatcher() = default;
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // False when the root cannot be watched.
    bool open(const std::string& root);
    // Blocks until changes arrive and appends them; false once cancelled or when reading fails.
    // An overflow of the system's queue gives no records (nothing stale is reported).
    bool read(std::vector<DirectoryChange>& out);
    // Makes a blocked read (and every later one) return false; any thread.
    void cancel();

private:
    void watchTree(const std::string& relative);

    int inotify_ = -1;
    int wake_ = -1; // eventfd that cancel() signals
    std::string root_;
    std::unordered_map<int, std::string> folders_; // watch descriptor -> relative folder ("" = root)
};

} // namespace platform
