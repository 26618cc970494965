#pragma once
// A named place that holds resource files (a folder, or one of the engine's pack files), and the
// factory kind that makes archives of one type.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>

namespace ZELK {

class Archive;
class DataStream;

struct FileInfo
{
    Archive* archive = nullptr;
    String fileName; // as the archive knows it, folder part included
    String path;     // folder part of fileName with its final separator; empty when none
    String baseName; // file name without folder
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
};

using FileInfoList = Vector<FileInfo>;

class Archive : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    Archive(const String& name, const String& type, bool skipMd5Check = false)
        : mName(name), mType(type), mSkipMd5Check(skipMd5Check)
    {
    }
    virtual ~Archive() = default;

    const String& getName() const { return mName; }
    const String& getType() const { return mType; }

    virtual void setName(const String& name) { mName = name; }
    virtual bool isCaseSensitive() const = 0;
    virtual void load() = 0;
    virtual void unload() = 0;
    // A new stream the caller owns, or null. md5 is the expected digest as 32 hexadecimal digits;
    // any other length opens without a check.
    virtual DataStream* open(const String& name, const String& md5) = 0;
    virtual String getFullPath(const String& name) const { return String(); }
    virtual StringVector list(bool recursive = true, bool dirs = false) = 0;
    // A new list the caller owns.
    virtual FileInfoList* listFileInfo(bool recursive = true, bool dirs = false) = 0;
    virtual StringVector find(const String& pattern, bool recursive = true, bool dirs = false)
    {
        return StringVector();
    }
    virtual bool exists(const String& name) = 0;
    virtual String resolveName(const String& name) const { return name; }
    virtual bool isMd5CheckSkipped() const { return mSkipMd5Check; }

protected:
    String mName;
    String mType;
    bool mSkipMd5Check;
};

class ArchiveFactory : public AllocatedObject<CategorisedAllocPolicy>
{
public:
    virtual const String& getType() const = 0;
    virtual Archive* createInstance(const String& name, const String& rootPath, bool skipMd5Check) = 0;
    virtual void destroyInstance(Archive* archive) { delete archive; }
    virtual ~ArchiveFactory() = default;
};

} // namespace ZELK
