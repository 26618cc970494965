#include "DirectoryWatcher.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

namespace {
constexpr uint32_t kMask = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

std::string join(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string(name) : folder + "/" + name;
}
} // namespace

DirectoryWatcher::~DirectoryWatcher()
{
    if (inotify_ >= 0)
        close(inotify_);
    if (wake_ >= 0)
        close(wake_);
}

bool DirectoryWatcher::open(const std::string& root)
{
    root_ = root;
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (inotify_ < 0 || wake_ < 0)
        return false;
    watchTree("");
    return !folders_.empty();
}

void DirectoryWatcher::watchTree(const std::string& relative)
{
    const std::string path = relative.empty() ? root_ : root_ + "/" + relative;
    const int wd = inotify_add_watch(inotify_, path.c_str(), kMask);
    if (wd < 0)
        return;
    folders_[wd] = relative;
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || entry->d_type != DT_DIR)
            continue;
        watchTree(join(relative, entry->d_name));
    }
    closedir(dir);
}

void DirectoryWatcher::cancel()
{
    if (wake_ >= 0) {
        const uint64_t one = 1;
        (void)!write(wake_, &one, sizeof one);
    }
}

bool DirectoryWatcher::read(std::vector<DirectoryChange>& out)
{
    if (inotify_ < 0)
        return false;
    pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (fds[1].revents & POLLIN))
            return false;
        if (fds[0].revents & POLLIN)
            break;
    }
    alignas(inotify_event) char buffer[16384];
    const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
    if (length < 0)
        return errno == EAGAIN;
    for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW)
            continue;
        if (event->mask & IN_IGNORED) {
            folders_.erase(event->wd);
            continue;
        }
        auto folder = folders_.find(event->wd);
        if (folder == folders_.end() || event->len == 0)
            continue;
        const std::string name = join(folder->second, event->name);
        if ((event->mask & IN_ISDIR) && (event->mask & (IN_CREATE | IN_MOVED_TO)))
            watchTree(name);
        int action = 0;
        if (event->mask & IN_CREATE)
            action = DirectoryChange::Added;
        else if (event->mask & IN_DELETE)
            action = DirectoryChange::Removed;
        else if (event->mask & IN_CLOSE_WRITE)
            action = DirectoryChange::Modified;
        else if (event->mask & IN_MOVED_FROM)
            action = DirectoryChange::RenamedOld;
        else if (event->mask & IN_MOVED_TO)
            action = DirectoryChange::RenamedNew;
        if (action)
            out.push_back({action, name});
    }
    return true;
}

} // namespace platform
