#include "Resource/FileResourceManager.h"
#include "Resource/ResourceDownloadManager.h"

#include "Log/Log.h"
#include "Object/Root.h"
#include "Resource/DataStream.h"
#include "Resource/DiskPath.h"
#include "Resource/ResourceGroupManager.h"
#include "Resource/ZipResourceManager.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ZELK {

namespace {

constexpr time_t CacheFileLifetime = 1296000;  // 15 days
constexpr time_t TerrainCacheLifetime = 43200; // 12 hours

bool isDirectPath(const String& name)
{
    if (name.empty())
        return false;
    if (name[0] == '.' || name[0] == '/' || name[0] == '\\')
        return true;
    return name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool hasSlash(const String& name)
{
    return name.find('/') != String::npos;
}

String pureName(const String& name)
{
    return PathUtil::GetPureFilename(name, true);
}

String joinPath(const String& folder, const String& name)
{
    return folder + "/" + name;
}

String resourceGroupPath(const String& name, bool otherGroups)
{
    ResourceGroupManager* groups = ResourceGroupManager::Instance();
    return groups ? groups->getResourcePath(name, otherGroups) : name;
}

bool lastAccessBefore(const String& path, time_t limit)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_atime < limit;
}

} // namespace

const StringVector& FileResourceManager::defaultCustomIndexFolders()
{
    static const StringVector folders{"asset",    "resource/gui", "resource/imageset", "resource/effects",
                                      "recharge", "font"};
    return folders;
}

FileResourceManager::FileResourceManager(const String& gameName)
    : m_gameName(gameName), m_customIndexFolders(defaultCustomIndexFolders())
{
    if (const Root* root = Root::getSingletonPtr())
        m_resCachePath = root->getResCachePath();
    if (!m_resCachePath.empty()) {
        // The pass works on its own copy of the path and never touches the manager.
        m_cacheCleaner = std::thread(&FileResourceManager::clearExpiredCache, m_resCachePath, time(nullptr));
    }
}

FileResourceManager::~FileResourceManager()
{
    if (m_cacheCleaner.joinable())
        m_cacheCleaner.join();
}

// --- resource lists --------------------------------------------------------------------------------

void FileResourceManager::loadAllResourcesMD5()
{
    loadResourcesMD5(OpenResourceAsStrInMedia("Media/Media_res_config.txt"), false);
    String own = OpenResourceAsStrInGame(StringUtil::Format("%s_res_config.txt", m_gameName.c_str()));
    if (own.empty())
        own = OpenResourceAsStrInGame("res_config.txt");
    loadResourcesMD5(own, true);
    loadResourcesMD5(OpenResourceAsStrInGame("game_res_config.txt"), true);
    loadResourcesMD5(OpenResourceAsStrInMedia("Media/Decorate_res_config.txt"), false);
}

void FileResourceManager::loadResourcesMD5(const String& text, bool isGame)
{
    if (text.empty())
        return;
    String normal = StringUtil::Replace(StringUtil::Replace(text, "\\", "/"), " = ", "=");
    for (const String& line : StringUtil::Split(normal, "\r\n", 0, false)) {
        StringVector parts = StringUtil::Split(line, "=", 0, false);
        if (parts.size() != 2) {
            ZELK_LOG_ERROR("Invalid format in file , %s", line.c_str());
            continue;
        }
        const String& name = parts[0];
        const String& md5 = parts[1];
        if (isGame) {
            m_gameMD5Map[name] = md5;
            if (!hasSlash(name))
                continue;
            for (const String& folder : m_customIndexFolders) {
                if (name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
                    name[folder.size()] == '/') {
                    m_gameMD5Map.emplace(name.substr(folder.size() + 1), md5);
                    m_gameMD5Map.emplace(pureName(name), md5);
                }
            }
        } else {
            m_mediaMD5Map[name] = md5;
            if (hasSlash(name))
                m_mediaMD5Map.emplace(pureName(name), md5);
        }
    }
}

bool FileResourceManager::isResourceInMD5List(String& name, bool isGame) const
{
    const Map<String, String>& own = isGame ? m_gameMD5Map : m_mediaMD5Map;
    const Map<String, String>& other = isGame ? m_mediaMD5Map : m_gameMD5Map;
    if (own.count(name))
        return true;
    if (other.count(name))
        return false;
    if (hasSlash(name)) {
        String pure = pureName(name);
        if (own.count(pure)) {
            name = pure;
            return true;
        }
    }
    return false;
}

String FileResourceManager::getMD5ResourcePath(const String& name) const
{
    String listed = name;
    if (!isResourceInMD5List(listed, true) && !isResourceInMD5List(listed, false))
        return name;
    auto game = m_gameMD5Map.find(listed);
    const String& md5 = game != m_gameMD5Map.end() ? game->second : m_mediaMD5Map.find(listed)->second;
    return joinPath(m_resCachePath, pureName(md5));
}

String FileResourceManager::getResourceMD5(const String& name) const
{
    auto game = m_gameMD5Map.find(name);
    if (game != m_gameMD5Map.end())
        return game->second;
    auto media = m_mediaMD5Map.find(name);
    return media != m_mediaMD5Map.end() ? media->second : name;
}

// --- reading ---------------------------------------------------------------------------------------

bool FileResourceManager::ReadFileAsText(const String& path, String& text)
{
    // Only regular files are read: a folder opens on Linux, and a FIFO would block the open.
    FILE* file = DiskPath::openRegularFile(path);
    if (!file) {
        // Names written on Windows may differ from the disk in case or use '\\'.
        const String onDisk = DiskPath::resolve(path);
        if (onDisk != path)
            file = DiskPath::openRegularFile(onDisk);
    }
    if (!file)
        return false;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        ZELK_LOG_ERROR("%s: %s", "ReadFileAsText fseek fail 1", std::strerror(errno));
        std::fclose(file);
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0) {
        ZELK_LOG_ERROR("%s: %s", "ReadFileAsText ftell fail", std::strerror(errno));
        std::fclose(file);
        return false;
    }
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        ZELK_LOG_ERROR("%s: %s", "ReadFileAsText fseek fail 2", std::strerror(errno));
        std::fclose(file);
        return false;
    }
    String content(static_cast<size_t>(size), '\0');
    const size_t got = size ? std::fread(&content[0], 1, static_cast<size_t>(size), file) : 0;
    content.resize(got);
    std::fclose(file);
    text.swap(content);
    return true;
}

bool FileResourceManager::readGameText(const String& name, String& text)
{
    if (ReadFileAsText(getGameFullPath(name), text))
        return true;
    ZipResourceManager* zips = ZipResourceManager::Instance();
    if (!zips)
        return false;
    String entry = isDirectPath(name) ? getResourceRelativePath(name, false) : name;
    return zips->readGameZipFile(DiskPath::normalise(entry), text);
}

bool FileResourceManager::readMediaText(const String& name, String& text)
{
    if (ReadFileAsText(getMediaFullPath(name), text))
        return true;
    ZipResourceManager* zips = ZipResourceManager::Instance();
    return zips && zips->readMediaZipFile(DiskPath::normalise(name), text);
}

String FileResourceManager::readMD5ResourceText(const String& name)
{
    String listed = name;
    String text;
    if (isResourceInMD5List(listed, true) || isResourceInMD5List(listed, false))
        ReadFileAsText(getMD5ResourcePath(listed), text);
    return text;
}

String FileResourceManager::OpenResourceAsStrInGame(const String& name)
{
    String text;
    return readGameText(name, text) ? text : readMD5ResourceText(name);
}

String FileResourceManager::OpenResourceAsStrInMedia(const String& name)
{
    String text;
    return readMediaText(name, text) ? text : readMD5ResourceText(name);
}

String FileResourceManager::LuaReadFileAsText(const String& path)
{
    String text;
    ReadFileAsText(path, text);
    return text;
}

// --- data streams ----------------------------------------------------------------------------------

DataStream* FileResourceManager::createTextDataStream(const String& name, const String& text)
{
    auto* holder = FileStreamDataStream::createStdStream<StringStream>(text);
    return new FileStreamDataStream(name, static_cast<std::istream*>(holder), text.size(), true);
}

DataStream* FileResourceManager::readAsStream(const String& path)
{
    String text;
    return ReadFileAsText(path, text) ? createTextDataStream(path, text) : nullptr;
}

DataStream* FileResourceManager::openResource(const String& name)
{
    String ext;
    return openResource(name, ext);
}

DataStream* FileResourceManager::openResource(const String& name, String& ext)
{
    ext = PathUtil::GetFileExt(name, true);
    StringUtil::ToLowerCase(ext);
    if (ext != ".png" && ext != ".tga")
        ext.clear();

    if (DataStream* stream = openResourceByName(name))
        return stream;
    if (!m_bSearchPureName || !hasSlash(name))
        return nullptr;
    const String pure = pureName(name);
    String listed = name;
    if (pure == name || isResourceInMD5List(listed, true))
        return nullptr;
    return openResourceByName(pure);
}

DataStream* FileResourceManager::openResourceByName(const String& name)
{
    if (name.empty())
        return nullptr;
    if (DataStream* stream = readAsStream(getGameFullPath(name)))
        return stream;

    const String location = resourceGroupPath(name, true);
    if (isDirectPath(location)) {
        if (DataStream* stream = readAsStream(location))
            return stream;
    }
    if (DataStream* stream = readAsStream(getGameFullPath(location)))
        return stream;

    if (ZipResourceManager* zips = ZipResourceManager::Instance()) {
        const String entry = zips->getGameZipEntryName(name);
        String text;
        if (zips->readGameZipFile(entry, text))
            return createTextDataStream(entry, text);
    }

    String listed = name;
    if (isResourceInMD5List(listed, true))
        return openMD5Resource(listed);

    if (DataStream* stream = readAsStream(getMediaFullPath(resourceGroupPath(name, false))))
        return stream;
    if (isResourceInMD5List(listed, false))
        return openMD5Resource(listed);
    return nullptr;
}

DataStream* FileResourceManager::openGameResourceStream(const String& name)
{
    String text;
    if (readGameText(name, text))
        return createTextDataStream(name, text);
    String listed = name;
    return isResourceInMD5List(listed, true) ? openMD5Resource(listed) : nullptr;
}

DataStream* FileResourceManager::openResourceStream(const String& name)
{
    String text;
    if (readMediaText(name, text))
        return createTextDataStream(name, text);
    String listed = name;
    return isResourceInMD5List(listed, false) ? openMD5Resource(listed) : nullptr;
}

DataStream* FileResourceManager::openMD5Resource(const String& name)
{
    return readAsStream(getMD5ResourcePath(name));
}

StringStream* FileResourceManager::openResourceAsStringStream(const String& name)
{
    String text;
    if (!readGameText(name, text))
        text = readMD5ResourceText(name);
    return new StringStream(text);
}

// --- existence -------------------------------------------------------------------------------------

bool FileResourceManager::isLocalFileExist(const String& path)
{
    uint64_t size = 0;
    return DiskPath::stat(path, &size) && size != 0;
}

bool FileResourceManager::isFileExist(const String& name) const
{
    // A cached file that is still being downloaded is not there yet.
    if (ResourceDownloadManager* downloads = ResourceDownloadManager::Instance())
        if (downloads->isDownloading(name))
            return false;
    return isLocalFileExist(getMD5ResourcePath(name));
}

bool FileResourceManager::isResourceExist(const String& name, bool searchGroups)
{
    if (name.empty())
        return false;
    String path = getGameFullPath(name);
    if (isLocalFileExist(path))
        return true;

    String location = name;
    if (searchGroups) {
        location = resourceGroupPath(name, true);
        path = getGameFullPath(location);
        if (isLocalFileExist(path))
            return true;
    }
    if (isLocalFileExist(path + ".dat"))
        return true;
    if (ZipResourceManager* zips = ZipResourceManager::Instance()) {
        if (zips->isResourceExist(location))
            return true;
    }
    if (isResourceInMD5List(location, true))
        return isLocalFileExist(getMD5ResourcePath(location));

    location = resourceGroupPath(name, false);
    if (isLocalFileExist(getMediaFullPath(location)))
        return true;
    if (isResourceInMD5List(location, false))
        return isLocalFileExist(getMD5ResourcePath(location));
    return false;
}

String FileResourceManager::findLocalResourcePath(const String& name)
{
    StringVector candidates{getGameFullPath(name), getGameFullPath(name + ".dat")};
    if (hasSlash(name))
        candidates.push_back(getGameFullPath(resourceGroupPath(pureName(name), true)));
    candidates.push_back(getMediaFullPath(name));
    if (hasSlash(name))
        candidates.push_back(getMediaFullPath(resourceGroupPath(pureName(name), false)));
    for (const String& candidate : candidates) {
        bool isDir = false;
        if (DiskPath::stat(candidate, nullptr, &isDir) && !isDir)
            return DiskPath::resolve(candidate);
    }
    return String();
}

bool FileResourceManager::ResourceExistInZip(const String& name) const
{
    ZipResourceManager* zips = ZipResourceManager::Instance();
    return zips && zips->isResourceExist(name);
}

// --- paths -----------------------------------------------------------------------------------------

String FileResourceManager::getGameFullPath(const String& name) const
{
    const Root* root = Root::getSingletonPtr();
    if (!root || root->getGamePath().empty() || isDirectPath(name))
        return name;
    return joinPath(root->getGamePath(), name);
}

String FileResourceManager::getMediaFullPath(const String& name) const
{
    const Root* root = Root::getSingletonPtr();
    if (!root || root->getRootPath().empty() || isDirectPath(name))
        return name;
    return joinPath(root->getRootPath(), name);
}

String FileResourceManager::getResourceRelativePath(const String& path, bool gameOnly) const
{
    const Root* root = Root::getSingletonPtr();
    if (!root)
        return path;
    size_t cut = 0;
    const String gamePath = DiskPath::normalise(root->getGamePath());
    if (StringUtil::StartWith(path, gamePath, false))
        cut = gamePath.size();
    else if (!gameOnly && StringUtil::StartWith(path, root->getRootPath(), false))
        cut = root->getRootPath().size();
    // The folder was joined to the name with a separator.
    while (cut && cut < path.size() && (path[cut] == '/' || path[cut] == '\\'))
        ++cut;
    return path.substr(cut);
}

String FileResourceManager::GetResourceLocalFullPath(const String& name)
{
    ResourceGroupManager* groups = ResourceGroupManager::Instance();
    return groups ? groups->GetFileLocation(name, ResourceGroupManager::CUSTOM_GROUP, true, false) : String();
}

// --- writing ---------------------------------------------------------------------------------------

bool FileResourceManager::WriteBytesToFile(const String& path, const void* data, uint64_t size)
{
    auto* file = FileStreamDataStream::createStdStream<std::fstream>(
        path.c_str(), std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file->is_open()) {
        FileStreamDataStream::destroyStdStream(file);
        return false;
    }
    FileStreamDataStream stream(file, true);
    const bool written = size == 0 || stream.write(data, size) == size;
    const bool good = !file->fail();
    stream.close();
    return written && good;
}

bool FileResourceManager::WriteTextToGameZipFile(const String& name, const String& text)
{
    ZipResourceManager* zips = ZipResourceManager::Instance();
    return zips && zips->writeGameZipFile(name, text.data(), text.size());
}

bool FileResourceManager::TouchToGameZip(const String& name)
{
    ZipResourceManager* zips = ZipResourceManager::Instance();
    return zips && zips->touchGameZipFile(name);
}

String FileResourceManager::ReadResourceInZip(const String& name)
{
    ZipResourceManager* zips = ZipResourceManager::Instance();
    return zips ? zips->readResource(name) : String();
}

// --- resource cache --------------------------------------------------------------------------------

void FileResourceManager::clearExpiredCache(const String& cachePath, time_t now)
{
    StringVector files;
    PathUtil::EnumFilesInDir(files, cachePath, false, false, true, true, false);
    for (const String& file : files)
        if (lastAccessBefore(file, now - CacheFileLifetime))
            std::remove(file.c_str());

    StringVector folders;
    PathUtil::EnumDirsInDir(folders, cachePath + "/terrain", false);
    for (const String& folder : folders)
        if (lastAccessBefore(folder, now - TerrainCacheLifetime))
            PathUtil::DelPath(folder);
}

} // namespace ZELK
