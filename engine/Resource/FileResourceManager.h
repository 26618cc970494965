#pragma once
// The single entry point for finding a resource by name and getting its bytes. A name is looked up,
// in order, in the current game's folder, the resource groups, the game's zips, the engine's media
// folder and the resource cache (where downloads are kept under their MD5 text). It also keeps the
// two resource lists that map names to MD5 texts.
//
// Resource list format: one "name=md5" line per resource (CR, LF or both end a line). Before parsing
// every '\\' becomes '/' and every " = " becomes "="; a run of '=' is one separator; a line that does
// not give exactly two parts is logged and skipped. The MD5 part may carry a path prefix; only its
// file name names the cached copy.

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

#include <cstdint>
#include <ctime>
#include <thread>

namespace ZELK {

class DataStream;

class FileResourceManager : public Singleton<FileResourceManager>
{
public:
    // Starts the one-pass cache cleaning in the background when the root has a resource cache.
    explicit FileResourceManager(const String& gameName);
    // Waits for the cache cleaning to finish.
    ~FileResourceManager() override;

    // "asset", "resource/gui", "resource/imageset", "resource/effects", "recharge", "font": folders
    // whose files are also known by their name relative to the folder and by bare file name.
    static const StringVector& defaultCustomIndexFolders();

    // Loads the media list, the game's own list, "game_res_config.txt" and the decoration list.
    void loadAllResourcesMD5();
    void loadResourcesMD5(const String& text, bool isGame);

    // Data streams: the caller owns them; null when the resource was not found.
    DataStream* openResource(const String& name);
    // ext receives ".png" or ".tga" (lower-cased) for those extensions, else the empty string.
    DataStream* openResource(const String& name, String& ext);
    DataStream* openResourceByName(const String& name);
    DataStream* openGameResourceStream(const String& name);
    DataStream* openResourceStream(const String& name);
    DataStream* openMD5Resource(const String& name);
    // Never null; empty when nothing was found. The caller deletes it.
    StringStream* openResourceAsStringStream(const String& name);
    static DataStream* createTextDataStream(const String& name, const String& text);

    // Whole files as text.
    static bool ReadFileAsText(const String& path, String& text);
    bool readGameText(const String& name, String& text);
    bool readMediaText(const String& name, String& text);
    String readMD5ResourceText(const String& name);
    String OpenResourceAsStrInGame(const String& name);
    String OpenResourceAsStrInMedia(const String& name);
    String LuaReadFileAsText(const String& path);

    // Resource lists. isResourceInMD5List may replace name by its pure file name.
    bool isResourceInMD5List(String& name, bool isGame) const;
    String getMD5ResourcePath(const String& name) const;
    String getResourceMD5(const String& name) const;
    StringVector GetGameCustomFileNameIndexFolderList() const { return m_customIndexFolders; }

    // Existence. isResourceExist and isLocalFileExist treat an empty file as absent.
    bool isResourceExist(const String& name, bool searchGroups);
    bool isFileExist(const String& name) const;
    static bool isLocalFileExist(const String& path);
    String findLocalResourcePath(const String& name);
    bool ResourceExistInZip(const String& name) const;

    // Paths.
    String getGameFullPath(const String& name) const;
    String getMediaFullPath(const String& name) const;
    String getResourceRelativePath(const String& path, bool gameOnly) const;
    String GetResourceLocalFullPath(const String& name);

    // Writing.
    static bool WriteBytesToFile(const String& path, const void* data, uint64_t size);
    bool WriteTextToGameZipFile(const String& name, const String& text);
    bool TouchToGameZip(const String& name);
    String ReadResourceInZip(const String& name);

    void setSearchPureName(bool on) { m_bSearchPureName = on; }

    // One pass over the resource cache: files last read more than 15 days before now and terrain
    // folders last read more than 12 hours before now are deleted.
    static void clearExpiredCache(const String& cachePath, time_t now);

private:
    // The text of the file, and a stream over it named after the path.
    static DataStream* readAsStream(const String& path);

    Map<String, String> m_gameMD5Map;
    Map<String, String> m_mediaMD5Map;
    String m_gameName;
    String m_resCachePath;
    StringVector m_customIndexFolders;
    bool m_bSearchPureName = true;
    std::thread m_cacheCleaner;
};

} // namespace ZELK
