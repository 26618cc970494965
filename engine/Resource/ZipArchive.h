#pragma once
// The archive kind "Pak": one of the engine's pack files (not the ZIP format) as a resource location.

#include "Resource/Archive.h"
#include "Resource/DataStream.h"
#include "Resource/LizArchive.h"

namespace ZELK {

// The in-memory stream an entry of a pack is handed out as; it owns its copy of the bytes.
class ResourcePackDataStream : public MemoryDataStream
{
public:
    using MemoryDataStream::MemoryDataStream;
};

class ZipArchive : public Archive
{
public:
    ZipArchive(const String& name, const String& type);
    ~ZipArchive() override;

    bool isCaseSensitive() const override { return false; }
    // Opens the pack at the engine root's root path followed by the archive's name.
    void load() override;
    void unload() override;
    // The expected md5 is not checked. An entry that cannot be read raises the engine exception.
    DataStream* open(const String& name, const String& md5) override;
    // Live entries in table order, up to the first empty one.
    StringVector list(bool recursive = true, bool dirs = false) override;
    FileInfoList* listFileInfo(bool recursive = true, bool dirs = false) override;
    bool exists(const String& name) override;

private:
    // The entries list and listFileInfo report; raises when no table is loaded.
    template <class Visit> void forEachListed(Visit visit);

    CLizArchive m_pack;
    bool m_loaded = false;
};

class ZipArchiveFactory : public ArchiveFactory
{
public:
    const String& getType() const override;
    Archive* createInstance(const String& name, const String& rootPath, bool skipMd5Check) override;
};

} // namespace ZELK
