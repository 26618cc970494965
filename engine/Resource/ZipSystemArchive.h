#pragma once
// One real zip file on disk, read through libzip: entries as bytes, file tests, the children of a
// folder inside the zip, and two writes (adding a file, clearing an entry's comment). The indexes of
// names are built once, when the object is made; entry reads are serialised process-wide.

#include "Memory/MemoryAllocatorConfig.h"
#include "Platform/libzippp.h"

#include <cstdint>
#include <ctime>

namespace ZELK {

class ZipSystemArchive : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    // kind is accepted for the callers that pass one ("ZipPak") and not kept.
    ZipSystemArchive(const String& name, const String& zipPath, const String& kind);
    // Closes the zip, which writes pending changes (comments) to disk.
    virtual ~ZipSystemArchive();

    // Opens the zip for writing (a missing file becomes a new, empty archive) unless already open.
    bool ensureOpen();

    const String& getName() const { return mName; }
    const String& getZipPath() const { return mZipPath; }

    // The whole entry into out; false (out unchanged) when absent or unreadable.
    bool readAsBinary(const String& name, String& out);
    // The whole entry in a new engine-allocator block of exactly its size (free with ZelkFree), or
    // null. An empty entry gives a 1-byte block and size 0.
    uint8_t* readAsBuffer(const String& name, uint64_t& size);
    // An entry of exactly this name exists and is not a folder.
    bool isFile(const String& name);
    // The direct children of a folder ("a/sub/", or "" for the root): files by bare name, folders as
    // "sub/", in byte order.
    StringVector getFileList(const String& folder) const;
    bool hasEntry(const String& name);
    // Modification time in seconds since 1970, 0 when the entry is absent.
    int64_t getEntryTime(const String& name);
    // Every file entry, or with folders also every folder that holds a file.
    const Set<String>& getFileSet(bool withFolders) const { return withFolders ? mPathSet : mFileSet; }
    // Adds or replaces a file entry and writes the zip. The indexes are not updated.
    bool addFileData(const String& name, const void* data, uint64_t length);
    // Clears the entry's comment; the change reaches the file when the zip is next closed.
    bool touchEntry(const String& name);

private:
    void buildIndexes();
    // Reads under the process-wide zip lock; context names the caller in the error line.
    bool readEntry(const String& name, std::string& out, const char* context);

    bool mOpen = false;
    String mZipPath;
    libzippp::ZipArchive mZip;
    Map<String, StringVector> mFolderIndex;
    String mName;
    Set<String> mFileSet;
    Set<String> mPathSet;
};

} // namespace ZELK
