#pragma once

// Directory watching over inotify: recursive watches on folders, reported from a thread of the
// watcher's own as (watch id, folder, file name, action, old file name). A rename inside the
// watched trees is one Moved event with the old name; a move out of them is a deletion and a move
// into them an addition. Folders made inside a watched tree are watched from then on.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class DirectoryWatcher
{
public:
    enum Action
    {
        Added = 1,
        Deleted = 2,
        Modified = 3,
        Moved = 4,
    };

    // Called on the watcher's thread. dir ends without a separator; for a folder event the name is
    // the folder's own.
    using Listener = std::function<void(int watchId, const std::string& dir, const std::string& name,
                                        Action action, const std::string& oldName)>;

    explicit DirectoryWatcher(Listener listener);
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // Watches the folder and every folder below it; the id, or -1 (see LastError).
    int AddWatch(const std::string& dir);
    void RemoveWatch(int id);
    // The folders given to AddWatch that are still watched.
    std::vector<std::string> Directories() const;
    // Starts the thread that reports changes; once.
    void Watch();
    std::string LastError() const;

private:
    struct Report
    {
        int id;
        std::string dir, name;
        Action action;
        std::string oldName;
    };

    void AddTree(int id, const std::string& dir);
    void ReportContents(int id, const std::string& dir, std::vector<Report>& reports);
    void Run();
    void Dispatch(const char* buffer, long length);

    struct Folder
    {
        int id;
        std::string path;
    };

    Listener listener_;
    int fd_ = -1;
    int wake_ = -1; // eventfd that ends the thread
    mutable std::mutex mutex_;
    std::map<int, Folder> folders_;      // inotify descriptor -> folder
    std::map<int, std::string> watches_; // watch id -> root folder
    int nextId_ = 1;
    std::string error_;
    std::thread thread_;
};

} // namespace platform
