#include "FileWatcher.h"

#include "gamecore.h"
#include "kernel/game/proto_actor.h"
#include "kernel/game/proto_input.h"
#include "kernel/game/proto_ui.h"
#include "photographer/photographer.h"
#include "signal_hub.h"

#include "Log/Log.h"
#include "Render/TextureManager.h"
#include "Resource/Archive.h"
#include "Resource/ArchiveManager.h"
#include "Resource/FileResourceManager.h"
#include "Resource/Resource.h"
#include "Resource/ResourceGroupManager.h"
#include "Util/PathUtil.h"

#include <QDir>

#include <QFileInfo>
#include <algorithm>

namespace {

std::unique_ptr<FileWatcher>& Owner()
{
    static std::unique_ptr<FileWatcher> owner;
    return owner;
}

std::string Simplify(const std::string& path)
{
    return QDir::cleanPath(QString::fromStdString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))
        .toStdString();
}

// The path relative to the game folder root (which ends in "/"); empty when it is not below it.
std::string Relative(const std::string& path, const std::string& root)
{
    return path.size() < root.size() ? std::string() : path.substr(root.size());
}

std::string Extension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// Unloads the texture named rel, or failing that the one named by rel's last part, so that its next
// use loads the changed file.
void UnloadTexture(const std::string& rel)
{
    ZELK::TextureManager* textures = ZELK::TextureManager::Instance();
    if (!textures)
        return;
    ZELK::Resource* resource = textures->getByName(rel);
    if (!resource) {
        const size_t slash = rel.rfind('/');
        if (slash != std::string::npos)
            resource = textures->getByName(rel.substr(slash + 1));
    }
    if (resource)
        resource->unload();
}

} // namespace

FileWatcher* FileWatcher::Instance()
{
    return Owner().get();
}

void FileWatcher::Install(std::unique_ptr<FileWatcher> watcher)
{
    Owner() = std::move(watcher);
}

FileWatcher::FileWatcher()
    : watcher_(std::make_unique<platform::DirectoryWatcher>(
          [this](int id, const std::string& dir, const std::string& name,
                 platform::DirectoryWatcher::Action action,
                 const std::string& oldName) { OnChange(id, dir, name, int(action), oldName); }))
{
}

FileWatcher::~FileWatcher()
{
    // Stops the watcher thread before the queue it fills goes; queued records are dropped.
    watcher_.reset();
}

bool FileWatcher::watchForSyncIndex(const std::string& root, const std::string& directory)
{
    const int id = watcher_->AddWatch(directory);
    if (id < 0) {
        ZELK_LOG_ERROR("File watch error: %s", watcher_->LastError().c_str());
        return false;
    }
    std::string folder = Simplify(root);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    watches_.emplace(id, folder);
    return true;
}

void FileWatcher::StartWatching()
{
    watcher_->Watch();
}

void FileWatcher::RemoveAllWatches()
{
    for (const auto& w : watches_)
        watcher_->RemoveWatch(w.first);
}

void FileWatcher::SetActionCallback(ActionCallback callback)
{
    callback_ = std::move(callback);
}

// The watcher thread.
void FileWatcher::OnChange(int watchId, const std::string& dir, const std::string& name, int action,
                           const std::string& oldName)
{
    auto root = watches_.find(watchId);
    if (root == watches_.end())
        return;
    auto pack = std::make_unique<ActionEventPack>();
    pack->action = action;
    pack->root = root->second;
    const std::string full = Simplify(dir + "/" + name);
    pack->isDir = QFileInfo(QString::fromStdString(full)).isDir();
    if (pack->isDir) {
        pack->dir = full;
        pack->oldName = Simplify(oldName.empty() ? dir : dir + "/" + oldName);
    } else {
        pack->dir = Simplify(dir);
        pack->filename = name;
        pack->oldName =
            oldName.empty() ? QFileInfo(QString::fromStdString(pack->dir)).fileName().toStdString() : oldName;
    }
    UpdateIndex(*pack, root->second, full);
    if (!pack->isDir)
        lastDir_ = pack->dir;
    if (callback_)
        callback_(pack->action, pack->root, pack->dir, pack->filename, pack->isDir, pack->oldName);
    std::lock_guard<std::mutex> lock(eventsLock_);
    events_.push_back(std::move(pack));
}

// The engine's index of the "Editor" group: which folder archive holds which file name.
void FileWatcher::UpdateIndex(const ActionEventPack& pack, const std::string& root, const std::string& full)
{
    using ZELK::String;
    ZELK::ResourceGroupManager* groups = ZELK::ResourceGroupManager::Instance();
    if (!groups)
        return;
    const ZELK::StringVector names = groups->getResourceGroupNames();
    if (std::find(names.begin(), names.end(), String("Editor")) == names.end())
        return;
    ZELK::ResourceGroupManager::ResourceGroup* group = groups->getResourceGroup("Editor");
    std::lock_guard<std::recursive_mutex> lock(group->lock);
    const String relDir(Relative(pack.dir, root).c_str());
    const String fileName(pack.filename.c_str());
    ZELK::Archive* archive = nullptr;
    for (ZELK::Archive* a : group->locations) {
        if (a->getName() == relDir)
            archive = a;
    }
    auto ensure = [&] {
        if (!archive) {
            archive =
                ZELK::ArchiveManager::Instance()->load(relDir, String(root.c_str()), "FileSystem", false);
            if (archive)
                group->locations.push_back(archive);
        }
        return archive != nullptr;
    };
    const bool known = ZELK::FileResourceManager::Instance() &&
                       ZELK::FileResourceManager::Instance()->isResourceExist(fileName, false);
    switch (pack.action) {
    case platform::DirectoryWatcher::Added:
        if (ensure() && !pack.isDir && !known && QFileInfo::exists(QString::fromStdString(full)))
            group->addToIndex(fileName, archive);
        break;
    case platform::DirectoryWatcher::Deleted:
        if (archive && pack.isDir)
            group->removeArchiveFromIndex(archive);
        else if (archive)
            group->removeFromIndex(fileName, archive);
        break;
    case platform::DirectoryWatcher::Modified:
        if (pack.isDir && pack.dir != lastDir_) {
            lastDir_ = pack.dir;
            if (ensure())
                group->reindexArchive(archive);
        } else if (!pack.isDir && ensure() && !known) {
            group->addToIndex(fileName, archive);
        }
        break;
    case platform::DirectoryWatcher::Moved:
        if (ensure() && !pack.isDir) {
            group->removeFromIndex(String(pack.oldName.c_str()), archive);
            if (!known)
                group->addToIndex(fileName, archive);
        }
        break;
    }
}

void FileWatcher::ProcessEvents()
{
    std::vector<std::unique_ptr<ActionEventPack>> events;
    {
        std::lock_guard<std::mutex> lock(eventsLock_);
        events.swap(events_);
    }
    for (const auto& pack : events)
        HandleAction(*pack);
}

void FileWatcher::HandleAction(const ActionEventPack& pack)
{
    const std::string ext = Extension(pack.filename);
    const std::string full = pack.dir + "/" + pack.filename;
    const std::string rel = Relative(full, pack.root);
    switch (pack.action) {
    case platform::DirectoryWatcher::Added:
    case platform::DirectoryWatcher::Modified:
        ReloadAsset(full, rel, ext);
        break;
    case platform::DirectoryWatcher::Deleted:
        ReloadAsset(full, rel, ext);
        emit Signal::GetInst()->onFileDeleted(QString::fromStdString(rel));
        break;
    case platform::DirectoryWatcher::Moved: {
        const std::string oldExt = Extension(pack.oldName);
        const std::string oldFull = pack.dir + "/" + pack.oldName;
        const std::string oldRel = Relative(oldFull, pack.root);
        if (oldExt == "layout" && ext == "layout") {
            emit Signal::GetInst()->layoutPathChanged();
            request_update_layout_path(oldRel, rel);
            break;
        }
        ReloadAsset(oldFull, oldRel, oldExt);
        ReloadAsset(full, rel, ext);
        emit Signal::GetInst()->onFileRenamed(QFileInfo(QString::fromStdString(oldFull)).absoluteFilePath(),
                                              QFileInfo(QString::fromStdString(full)).absoluteFilePath());
        break;
    }
    }
}

void FileWatcher::ReloadAsset(const std::string& full, const std::string& rel, const std::string& ext)
{
    const bool exists = QFileInfo::exists(QString::fromStdString(full));
    if (ext == "actor") {
        if (exists) {
            request_modify_actor(full);
            request_on_actor_modify(full);
        } else {
            request_del_actor(full);
            Photographer::Instance()->ApplyToModelFile("actor", rel);
        }
    } else if (ext == "effect") {
        if (exists)
            Photographer::Instance()->ApplyToModelFile("effect", rel);
    } else if (ext == "mesh") {
        Photographer::Instance()->ApplyToModelFile("mesh", rel);
        if (exists)
            GameCore::GetInst().ResetSceneModel("mesh", rel);
    } else if (ext == "tga" || ext == "png") {
        UnloadTexture(rel);
    } else if (ext == "layout" && !exists) {
        emit Signal::GetInst()->layoutPathChanged();
        request_update_layout_path(rel, "");
    } else if (ext == "ttf" && !exists) {
        request_delete_font(rel);
    }
}
