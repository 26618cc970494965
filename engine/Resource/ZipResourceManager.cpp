#include "Resource/ZipResourceManager.h"

#include "Log/Log.h"
#include "Resource/DataStream.h"
#include "Resource/DiskPath.h"
#include "Resource/FileResourceManager.h"
#include "Resource/ZipSystemArchive.h"
#include "Util/PathUtil.h"

#include <cctype>

namespace ZELK {

const String GameZipArchiveName("GameZipArchive");
const String GameLogicArchiveName("GameLogicArchive");
const String MediaZipArchiveName("MediaZipArchive");

namespace {

// Writes bytes to a new or truncated file through a file data stream.
void writeTempZip(const String& path, const String& content)
{
    auto* file = FileStreamDataStream::createStdStream<std::fstream>(
        path.c_str(), std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) {
        ZELK_LOG_ERROR("Create tempzip failed!");
        FileStreamDataStream::destroyStdStream(file);
        return;
    }
    FileStreamDataStream stream(file, true);
    stream.write(content.data(), content.size());
}

} // namespace

ZipResourceManager::~ZipResourceManager()
{
    for (auto& entry : mArchives)
        delete entry.second;
    mArchives.clear();
}

bool ZipResourceManager::isAbsoluteName(const String& name)
{
    if (name.empty())
        return false;
    if (name[0] == '.' || name[0] == '/' || name[0] == '\\')
        return true;
    return name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool ZipResourceManager::isGameArchive(const String& archiveName)
{
    return archiveName == GameZipArchiveName || archiveName == GameLogicArchiveName;
}

ZipSystemArchive* ZipResourceManager::getOrCreateArchive(const String& name, const String& zipPath)
{
    auto found = mArchives.find(name);
    if (found != mArchives.end())
        return found->second;
    auto* archive = new ZipSystemArchive(name, DiskPath::resolve(zipPath), "ZipPak");
    archive->ensureOpen();
    mArchives[name] = archive;
    return archive;
}

void ZipResourceManager::mapPaths(ZipSystemArchive* archive, const String& absFolder)
{
    for (const String& path : archive->getFileSet(true)) {
        mRelativePaths[path] = archive;
        mAbsolutePaths[absFolder + path] = Located{path, archive};
    }
}

void ZipResourceManager::attachCustomFolders(ZipSystemArchive* archive)
{
    if (!archive)
        return;
    for (const String& folder : FileResourceManager::defaultCustomIndexFolders())
        attachFilesToArchive(folder, archive);
}

void ZipResourceManager::addGameZip(const String& zipPath, const String& name, const String& absFolder)
{
    ZELK_LOG_INFO("ZipResourceManager::addGameZip %s, %s, %s", zipPath.c_str(), name.c_str(),
                  absFolder.c_str());
    ZipSystemArchive* archive = getOrCreateArchive(name, zipPath);

    String version;
    String logicZip;
    if (archive->readAsBinary("Logic/logic_version", version) &&
        archive->readAsBinary("Logic/" + version, logicZip) && !logicZip.empty()) {
        if (!PathUtil::IsDirExist(absFolder))
            PathUtil::CreateDir(absFolder);
        const String tempPath = absFolder + "temp.zip";
        writeTempZip(tempPath, logicZip);
        ZipSystemArchive* logic = getOrCreateArchive(GameLogicArchiveName, tempPath);
        mapPaths(logic, absFolder);
        attachCustomFolders(getArchiveByName(GameLogicArchiveName));
    }

    mRelativePaths[String()] = archive;
    mAbsolutePaths[absFolder] = Located{String(), archive};
    mapPaths(archive, absFolder);
    attachCustomFolders(getArchiveByName(name));
}

void ZipResourceManager::addZipArchive(const String& zipPath, const String& name, const String& absFolder)
{
    ZipSystemArchive* archive = getOrCreateArchive(name, zipPath);
    mapPaths(archive, absFolder);
    if (name == GameZipArchiveName)
        attachCustomFolders(getArchiveByName(name));
}

void ZipResourceManager::attachFilesToArchive(const String& folder, ZipSystemArchive* archive)
{
    const String prefix = (!folder.empty() && folder.back() == '/') ? folder : folder + "/";
    const bool game = isGameArchive(archive->getName());
    for (const String& child : archive->getFileList(prefix)) {
        const String full = prefix + child;
        if (!archive->isFile(full)) {
            attachFilesToArchive(full, archive);
            continue;
        }
        if (game) {
            if (!mGameNames.emplace(child, Located{prefix, archive}).second)
                ZELK_LOG_ERROR("duplicated gamezip res name %s", child.c_str());
            mGameNames[full] = Located{String(), archive};
        } else {
            auto inserted = mMediaNames.emplace(child, Located{prefix, archive});
            if (!inserted.second) {
                ZELK_LOG_ERROR("duplicated media res name %s", child.c_str());
                inserted.first->second = Located{prefix, archive};
            }
        }
    }
}

void ZipResourceManager::attachFilesToArchive(const String& folder, const String& archiveName)
{
    if (ZipSystemArchive* archive = getArchiveByName(archiveName))
        attachFilesToArchive(folder, archive);
}

ZipSystemArchive* ZipResourceManager::getArchiveByName(const String& name) const
{
    auto found = mArchives.find(name);
    return found == mArchives.end() ? nullptr : found->second;
}

ZipSystemArchive* ZipResourceManager::getArchByAbsPath(const String& absPath) const
{
    auto found = mAbsolutePaths.find(absPath);
    return found == mAbsolutePaths.end() ? nullptr : found->second.archive;
}

String ZipResourceManager::getRelaPathByAbsPath(const String& absPath) const
{
    auto found = mAbsolutePaths.find(absPath);
    return found == mAbsolutePaths.end() ? String() : found->second.prefix;
}

int64_t ZipResourceManager::getEntryTimestampByAbsPath(const String& absPath) const
{
    auto found = mAbsolutePaths.find(absPath);
    return found == mAbsolutePaths.end() ? 0 : found->second.archive->getEntryTime(found->second.prefix);
}

StringVector ZipResourceManager::getGameFilesInEntry(const String& folder) const
{
    StringVector children;
    if (ZipSystemArchive* game = getArchiveByName(GameZipArchiveName))
        children = game->getFileList(folder);
    if (ZipSystemArchive* logic = getArchiveByName(GameLogicArchiveName)) {
        const size_t fromGame = children.size();
        for (const String& child : logic->getFileList(folder))
            if (std::find(children.begin(), children.begin() + fromGame, child) ==
                children.begin() + fromGame)
                children.push_back(child);
    }
    return children;
}

String ZipResourceManager::getGameZipEntryName(const String& name) const
{
    auto found = mGameNames.find(name);
    if (found != mGameNames.end())
        return found->second.prefix + name;
    const size_t cut = name.find_last_of("/\\");
    const String fileName = cut == String::npos ? name : name.substr(cut + 1);
    found = mGameNames.find(fileName);
    if (found != mGameNames.end())
        return found->second.prefix + fileName;
    return name;
}

ZipSystemArchive* ZipResourceManager::gameArchive() const
{
    if (ZipSystemArchive* game = getArchiveByName(GameZipArchiveName))
        return game;
    return getArchiveByName(GameLogicArchiveName);
}

bool ZipResourceManager::readGameZipFile(const String& entry, String& out) const
{
    ZipSystemArchive* game = getArchiveByName(GameZipArchiveName);
    if (game && game->readAsBinary(entry, out))
        return true;
    ZipSystemArchive* logic = getArchiveByName(GameLogicArchiveName);
    return logic && logic->readAsBinary(entry, out);
}

bool ZipResourceManager::readMediaZipFile(const String& entry, String& out) const
{
    ZipSystemArchive* media = getArchiveByName(MediaZipArchiveName);
    return media && media->readAsBinary(entry, out);
}

String ZipResourceManager::readResource(const String& name) const
{
    String content;
    if (isAbsoluteName(name)) {
        auto found = mAbsolutePaths.find(name);
        if (found != mAbsolutePaths.end() &&
            !found->second.archive->readAsBinary(found->second.prefix, content))
            content.clear();
        return content;
    }
    auto relative = mRelativePaths.find(name);
    if (relative != mRelativePaths.end()) {
        relative->second->readAsBinary(name, content);
        return content;
    }
    for (const auto* names : {&mGameNames, &mMediaNames}) {
        auto found = names->find(name);
        if (found != names->end()) {
            found->second.archive->readAsBinary(found->second.prefix + name, content);
            return content;
        }
    }
    return content;
}

bool ZipResourceManager::isResourceExist(const String& name) const
{
    if (isAbsoluteName(name))
        return mAbsolutePaths.count(name) != 0;
    if (mRelativePaths.count(name) || mGameNames.count(name) || mMediaNames.count(name))
        return true;
    ZipSystemArchive* game = gameArchive();
    return game && game->hasEntry(name);
}

bool ZipResourceManager::touchGameZipFile(const String& entry) const
{
    ZipSystemArchive* game = gameArchive();
    return game && game->touchEntry(entry);
}

bool ZipResourceManager::writeGameZipFile(const String& name, const void* data, uint64_t length) const
{
    if (isAbsoluteName(name)) {
        auto found = mAbsolutePaths.find(name);
        return found != mAbsolutePaths.end() &&
               found->second.archive->addFileData(found->second.prefix, data, length);
    }
    ZipSystemArchive* game = getArchiveByName(GameZipArchiveName);
    return game && game->addFileData(name, data, length);
}

} // namespace ZELK
