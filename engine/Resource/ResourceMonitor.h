#pragma once

// Watches the folder tree above the resource root so sources can be reloaded while the engine runs.
// A watch thread turns each change of a file directly inside a resource location into a
// FileChangeEvent and queues it; once per frame the main thread hands queued events to the
// listeners registered for the file's extension.

#include "Util/Singleton.h"

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class ResourceGroupManager;

enum FileChangeType
{
    FCT_ADDED = 1,
    FCT_REMOVED = 2,
    FCT_RENAMED = 3,
    FCT_MODIFIED = 4
};

struct FileChangeEvent
{
    int type = 0;
    String firstName;  // full path; for a rename the old one
    String secondName; // for a rename the new full path
    String fileName;
    String ext; // without the dot, as spelled in the path: selects the listeners
    String groupName;
    String location;
};

using FileChangeListener = void (*)(const FileChangeEvent*);

class ResourceMonitor : public Singleton<ResourceMonitor>
{
public:
    ResourceMonitor() = default;
    ~ResourceMonitor() override;

    // Watches the folder above resourcePath for the locations of the manager's groups; once.
    void start(const String& resourcePath, ResourceGroupManager* groupManager);
    void addListener(const String& ext, FileChangeListener fn);
    // Main thread, once per frame: at most 64 queued events reach their listeners.
    void dispatchEvents();

    bool isStarted() const { return m_started; }
    static const String& watchRoot();

private:
    bool m_started = false;
};

} // namespace ZELK
