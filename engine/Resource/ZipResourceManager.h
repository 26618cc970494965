#pragma once
// Registers the game's zips (the game zip, the logic zip inside it, the shared media's logic zip)
// under archive names and indexes their contents, so a resource is found by bare file name, by its
// path inside a zip, or by the absolute path it would have if the zip were unpacked.

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

#include <cstdint>

namespace ZELK {

class ZipSystemArchive;

// Archive names the engine registers its zips under.
extern const String GameZipArchiveName;   // "GameZipArchive": the game's own zip
extern const String GameLogicArchiveName; // "GameLogicArchive": the logic zip inside it
extern const String MediaZipArchiveName;  // "MediaZipArchive": the shared media's logic zip

class ZipResourceManager : public Singleton<ZipResourceManager>
{
public:
    ZipResourceManager() = default;
    // Deletes the archives it registered, which writes their pending changes.
    ~ZipResourceManager() override;

    static const String& GetGameZipArchiveName() { return GameZipArchiveName; }

    // The archive registered under name, else a new one over zipPath (opened at once).
    ZipSystemArchive* getOrCreateArchive(const String& name, const String& zipPath);
    // A game zip, with the logic zip named by its "Logic/logic_version" unpacked beside it.
    void addGameZip(const String& zipPath, const String& name, const String& absFolder);
    // A zip without an inner logic zip.
    void addZipArchive(const String& zipPath, const String& name, const String& absFolder);
    // Indexes the file entries below folder by bare name (folders of the custom index list).
    void attachFilesToArchive(const String& folder, ZipSystemArchive* archive);
    void attachFilesToArchive(const String& folder, const String& archiveName);

    ZipSystemArchive* getArchiveByName(const String& name) const;
    ZipSystemArchive* getArchByAbsPath(const String& absPath) const;
    String getRelaPathByAbsPath(const String& absPath) const;
    int64_t getEntryTimestampByAbsPath(const String& absPath) const;
    StringVector getGameFilesInEntry(const String& folder) const;
    String getGameZipEntryName(const String& name) const;

    bool readGameZipFile(const String& entry, String& out) const;
    bool readMediaZipFile(const String& entry, String& out) const;
    String readResource(const String& name) const;
    bool isResourceExist(const String& name) const;
    bool touchGameZipFile(const String& entry) const;
    bool writeGameZipFile(const String& name, const void* data, uint64_t length) const;

    // ".", "/" or "\\" first, or a letter and ':'.
    static bool isAbsoluteName(const String& name);
    static bool isGameArchive(const String& archiveName);

private:
    struct Located
    {
        String prefix; // path inside the zip; the folder prefix for bare names
        ZipSystemArchive* archive;
    };

    // Enters every path of the archive's path set in the relative and absolute path maps.
    void mapPaths(ZipSystemArchive* archive, const String& absFolder);
    void attachCustomFolders(ZipSystemArchive* archive);
    // "GameZipArchive", else "GameLogicArchive"; null when neither is registered.
    ZipSystemArchive* gameArchive() const;

    HashMap<String, ZipSystemArchive*> mArchives;
    HashMap<String, Located> mMediaNames;
    HashMap<String, Located> mGameNames;
    HashMap<String, ZipSystemArchive*> mRelativePaths;
    HashMap<String, Located> mAbsolutePaths;
};

} // namespace ZELK
