#include "DirectoryWatcher.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                           IN_DELETE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR;

bool IsDir(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Clean(std::string dir)
{
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\'))
        dir.pop_back();
    return dir;
}

} // namespace

DirectoryWatcher::DirectoryWatcher(Listener listener) : listener_(std::move(listener))
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ < 0)
        error_ = std::strerror(errno);
}

DirectoryWatcher::~DirectoryWatcher()
{
    if (thread_.joinable()) {
        const uint64_t one = 1;
        if (::write(wake_, &one, sizeof one) < 0) {
            // The thread also ends when the descriptors close.
        }
        thread_.join();
    }
    if (fd_ >= 0)
        ::close(fd_);
    if (wake_ >= 0)
        ::close(wake_);
}

std::string DirectoryWatcher::LastError() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

int DirectoryWatcher::AddWatch(const std::string& dir)
{
    const std::string root = Clean(dir);
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0)
        return -1;
    if (!IsDir(root)) {
        error_ = "not a folder: " + root;
        return -1;
    }
    const int id = nextId_++;
    watches_[id] = root;
    AddTree(id, root);
    return id;
}

// Under mutex_.
void DirectoryWatcher::AddTree(int id, const std::string& dir)
{
    const int wd = ::inotify_add_watch(fd_, dir.c_str(), kMask);
    if (wd < 0) {
        error_ = std::string(std::strerror(errno)) + ": " + dir;
        return;
    }
    folders_[wd] = Folder{id, dir};
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        if (IsDir(path))
            AddTree(id, path);
    }
    ::closedir(d);
}

void DirectoryWatcher::RemoveWatch(int id)
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->second.id == id) {
            ::inotify_rm_watch(fd_, it->first);
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
    watches_.erase(id);
}

std::vector<std::string> DirectoryWatcher::Directories() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> dirs;
    for (const auto& w : watches_)
        dirs.push_back(w.second);
    return dirs;
}

void DirectoryWatcher::Watch()
{
    if (!thread_.joinable() && fd_ >= 0)
        thread_ = std::thread([this] { Run(); });
}

void DirectoryWatcher::Run()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        const long n = ::read(fd_, buffer, sizeof buffer);
        if (n > 0)
            Dispatch(buffer, n);
    }
}

void DirectoryWatcher::ReportContents(int id, const std::string& dir, std::vector<Report>& reports)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        reports.push_back({id, dir, name, Added, std::string()});
        if (IsDir(dir + "/" + name))
            ReportContents(id, dir + "/" + name, reports);
    }
    ::closedir(d);
}

void DirectoryWatcher::Dispatch(const char* buffer, long length)
{
    std::vector<Report> reports;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A move out of a folder waits for its arrival in the same batch; unmatched, it is a deletion.
        struct Departure
        {
            uint32_t cookie;
            int id;
            std::string dir, name;
            bool isDir;
        };
        std::vector<Departure> departures;
        for (long offset = 0; offset + long(sizeof(inotify_event)) <= length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += long(sizeof(inotify_event) + event->len);
            if (offset > length)
                break;
            auto folder = folders_.find(event->wd);
            if (folder == folders_.end())
                continue;
            const Folder where = folder->second;
            if (event->mask & (IN_DELETE_SELF | IN_IGNORED)) {
                if (event->mask & IN_IGNORED)
                    folders_.erase(event->wd);
                continue;
            }
            const std::string name = event->len ? std::string(event->name) : std::string();
            const bool isDir = (event->mask & IN_ISDIR) != 0;
            if (event->mask & IN_MOVED_FROM) {
                departures.push_back({event->cookie, where.id, where.path, name, isDir});
                continue;
            }
            if (event->mask & IN_MOVED_TO) {
                auto from = departures.begin();
                while (from != departures.end() && from->cookie != event->cookie)
                    ++from;
                if (isDir)
                    AddTree(where.id, where.path + "/" + name);
                if (from != departures.end() && from->dir == where.path) {
                    reports.push_back({where.id, where.path, name, Moved, from->name});
                    departures.erase(from);
                } else {
                    if (from != departures.end()) {
                        reports.push_back({from->id, from->dir, from->name, Deleted, std::string()});
                        departures.erase(from);
                    }
                    reports.push_back({where.id, where.path, name, Added, std::string()});
                }
                continue;
            }
            if (event->mask & IN_CREATE) {
                reports.push_back({where.id, where.path, name, Added, std::string()});
                if (isDir) {
                    // What was made in the folder before its watch began is reported as added.
                    AddTree(where.id, where.path + "/" + name);
                    ReportContents(where.id, where.path + "/" + name, reports);
                }
            } else if (event->mask & IN_DELETE) {
                reports.push_back({where.id, where.path, name, Deleted, std::string()});
            } else if (event->mask & (IN_CLOSE_WRITE | IN_ATTRIB)) {
                reports.push_back({where.id, where.path, name, Modified, std::string()});
            }
        }
        for (const Departure& d : departures)
            reports.push_back({d.id, d.dir, d.name, Deleted, std::string()});
    }
    for (const Report& r : reports)
        listener_(r.id, r.dir, r.name, r.action, r.oldName);
}

} // namespace platform
