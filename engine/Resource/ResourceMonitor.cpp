#include "Resource/ResourceMonitor.h"

#include "DirectoryWatcher.h"
#include "Log/Log.h"
#include "Resource/Archive.h"
#include "Resource/ResourceGroupManager.h"
#include "Util/PathUtil.h"
#include "Util/SpscBlockQueue.h"
#include "Util/StringUtil.h"

#include <atomic>
#include <map>
#include <set>

namespace ZELK {

namespace {

constexpr size_t kQueueSlots = 511; // events waiting at most; the watch thread drops the rest
constexpr int kEventsPerFrame = 64;

String s_watchRoot;
std::map<String, std::set<String>> s_groupLocations;
std::map<String, std::set<FileChangeListener>> s_listeners;
SpscBlockQueue<FileChangeEvent> s_eventQueue(510);
std::atomic<size_t> s_queued{0};
std::atomic<bool> s_stopRequested{false};
platform::DirectoryWatcher* s_watcher = nullptr;

String withoutTrailingSlash(String path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

String joined(const std::string& dir, const std::string& name)
{
    String path = dir.c_str();
    if (!PathUtil::IsEndWithSlash(path))
        path += '/';
    path += name.c_str();
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// Fills the event's file, extension, group and location from the location holding the path;
// false when no location holds it directly or the path has no '.'.
bool place(const String& path, FileChangeEvent& event)
{
    String lower = path;
    StringUtil::ToLowerCase(lower);
    const size_t slash = lower.rfind('/');
    const String folder = slash == String::npos ? String() : lower.substr(0, slash);
    bool matched = false;
    for (const auto& [group, locations] : s_groupLocations) {
        for (const String& location : locations) {
            String key = location;
            StringUtil::ToLowerCase(key);
            if (key == folder) {
                event.location = location;
                event.groupName = group;
                matched = true;
                break;
            }
        }
    }
    if (!matched || path.find('.') == String::npos)
        return false;
    event.fileName = PathUtil::GetPureFilename(path, true);
    event.ext = PathUtil::GetFileExt(path, false);
    return true;
}

void queue(FileChangeEvent&& event)
{
    if (s_queued.load() >= kQueueSlots)
        return;
    ++s_queued;
    s_eventQueue.enqueue(std::move(event));
}

void queuePlaced(int type, const String& path)
{
    FileChangeEvent event;
    event.type = type;
    event.firstName = path;
    if (place(path, event))
        queue(std::move(event));
}

void handleRename(const String& oldPath, const String& newPath)
{
    FileChangeEvent byNew, byOld;
    byNew.type = byOld.type = FCT_RENAMED;
    byNew.firstName = byOld.firstName = oldPath;
    byNew.secondName = byOld.secondName = newPath;
    const bool newPlaced = place(newPath, byNew);
    const bool oldPlaced = place(oldPath, byOld);
    if (oldPlaced && newPlaced)
        byOld.ext = byNew.ext;
    if (newPlaced)
        queue(std::move(byNew));
    if (oldPlaced)
        queue(std::move(byOld));
}

// The watcher's thread: each change becomes a queued event of the location holding its file.
void onChange(int, const std::string& dir, const std::string& name, platform::DirectoryWatcher::Action action,
              const std::string& oldName)
{
    // The write that comes with an addition, a removal or a rename is not reported.
    static platform::DirectoryWatcher::Action lastAction = platform::DirectoryWatcher::Modified;
    if (s_stopRequested)
        return;
    const String path = joined(dir, name);
    switch (action) {
    case platform::DirectoryWatcher::Added:
        queuePlaced(FCT_ADDED, path);
        break;
    case platform::DirectoryWatcher::Deleted:
        queuePlaced(FCT_REMOVED, path);
        break;
    case platform::DirectoryWatcher::Modified:
        if (lastAction == platform::DirectoryWatcher::Modified)
            queuePlaced(FCT_MODIFIED, path);
        break;
    case platform::DirectoryWatcher::Moved:
        handleRename(joined(dir, oldName), path);
        break;
    }
    lastAction = action;
}

} // namespace

const String& ResourceMonitor::watchRoot()
{
    return s_watchRoot;
}

ResourceMonitor::~ResourceMonitor()
{
    s_stopRequested = true;
    // Deleting the watcher ends and joins its thread.
    delete s_watcher;
    s_watcher = nullptr;
    // A later monitor of the same process starts afresh.
    s_stopRequested = false;
}

void ResourceMonitor::start(const String& resourcePath, ResourceGroupManager* groupManager)
{
    if (m_started || !groupManager)
        return;
    s_watchRoot = withoutTrailingSlash(PathUtil::GetAbsolutePath(resourcePath + "/../"));
    for (const String& group : groupManager->getResourceGroupNames()) {
        std::set<String>& locations = s_groupLocations[group];
        locations.clear();
        if (ResourceGroupManager::ResourceGroup* g = groupManager->getResourceGroup(group))
            for (Archive* archive : g->locations)
                locations.insert(withoutTrailingSlash(PathUtil::GetAbsolutePath(archive->getName())));
    }
    m_started = true;
    // Opened before start returns, so no change made after it is missed. An unopenable root only
    // means no watch: the engine goes on without reloading.
    s_watcher = new platform::DirectoryWatcher(&onChange);
    if (s_watcher->AddWatch(s_watchRoot.c_str()) < 0) {
        ZELK_LOG_ERROR("ResourceMonitor: cannot watch folder %s: %s", s_watchRoot.c_str(),
                       s_watcher->LastError().c_str());
        return;
    }
    s_watcher->Watch();
}

void ResourceMonitor::addListener(const String& ext, FileChangeListener fn)
{
    s_listeners[ext].insert(fn);
}

void ResourceMonitor::dispatchEvents()
{
    FileChangeEvent event;
    for (int i = 0; i < kEventsPerFrame && s_eventQueue.tryDequeue(event); ++i) {
        --s_queued;
        auto it = s_listeners.find(event.ext);
        if (it == s_listeners.end())
            continue;
        for (FileChangeListener fn : it->second)
            fn(&event);
    }
}

} // namespace ZELK
