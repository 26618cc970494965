#pragma once
// Archives over folders on disk: "FileSystem" lists one folder by bare file name,
// "FileSystemIndexByPath" a whole tree by relative path.

#include "Resource/Archive.h"

#include <array>

namespace ZELK {

class FileSystemArchive : public Archive
{
public:
    FileSystemArchive(const String& name, const String& type, const String& rootPath, bool indexByPath,
                      bool skipMd5Check);
    ~FileSystemArchive() override;

    // base and name joined with '/'; name alone when base is empty or name is absolute.
    static String concatenatePath(const String& base, const String& name);

    bool isCaseSensitive() const override { return false; }
    void load() override {}
    void unload() override;
    DataStream* open(const String& name, const String& md5) override;
    String getFullPath(const String& name) const override;
    StringVector list(bool recursive = true, bool dirs = false) override;
    FileInfoList* listFileInfo(bool recursive = true, bool dirs = false) override;
    StringVector find(const String& pattern, bool recursive = true, bool dirs = false) override;
    bool exists(const String& name) override;

private:
    using Digest = std::array<uint8_t, 16>;
    using DigestCache = Map<String, Digest>;

    // Checks the file at fullPath against md5 (32 hexadecimal digits); false after logging.
    bool checkMd5(const String& fullPath, const String& md5);

    String mRootPath;
    bool mIndexByPath;
    DigestCache mMd5Cache;
};

class FileSystemArchiveFactory : public ArchiveFactory
{
public:
    const String& getType() const override;
    Archive* createInstance(const String& name, const String& rootPath, bool skipMd5Check) override;
};

class RelativePathFileSystemArchiveFactory : public ArchiveFactory
{
public:
    const String& getType() const override;
    Archive* createInstance(const String& name, const String& rootPath, bool skipMd5Check) override;
};

} // namespace ZELK
