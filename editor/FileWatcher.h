#pragma once

// Keeps the running game in step with the open game's files. A watcher thread (over inotify)
// keeps the engine's "Editor" resource index current and queues one record per change; the game
// loop drains the queue on the GUI thread at the start of every frame and reloads, unloads or
// drops the affected resources, tells the kernel and raises the file signals of the signal hub.

#include "platform/DirectoryWatcher.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FileWatcher
{
public:
    // The instance the game host uses (null until one is installed); installing deletes the one
    // held before.
    static FileWatcher* Instance();
    static void Install(std::unique_ptr<FileWatcher> watcher);

    FileWatcher();
    ~FileWatcher();

    // Watches directory (and below) for the game folder root; false (logged) when it cannot.
    bool watchForSyncIndex(const std::string& root, const std::string& directory);
    void StartWatching();
    void RemoveAllWatches();

    using ActionCallback =
        std::function<void(int action, const std::string& root, const std::string& dir,
                           const std::string& filename, bool isDir, const std::string& oldName)>;
    // Called for every change on the watcher thread.
    void SetActionCallback(ActionCallback callback);

    // Handles the changes queued since the last call, in the order they happened. GUI thread.
    void ProcessEvents();

    // One queued change.
    struct ActionEventPack
    {
        int action = 0;
        std::string root, dir, filename;
        bool isDir = false;
        std::string oldName;
    };

private:
    void OnChange(int watchId, const std::string& dir, const std::string& name, int action,
                  const std::string& oldName);
    void UpdateIndex(const ActionEventPack& pack, const std::string& root, const std::string& fullPath);
    void HandleAction(const ActionEventPack& pack);
    void ReloadAsset(const std::string& full, const std::string& rel, const std::string& ext);

    std::unique_ptr<platform::DirectoryWatcher> watcher_;
    std::map<int, std::string> watches_;
    ActionCallback callback_;
    std::mutex eventsLock_;
    std::vector<std::unique_ptr<ActionEventPack>> events_;
    std::string lastDir_; // watcher thread only
};
