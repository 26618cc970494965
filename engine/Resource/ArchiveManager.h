#pragma once
// Keeps the archive factories by type name and every open archive by name.

#include "Memory/MemoryAllocatorConfig.h"
#include "Util/Singleton.h"

namespace ZELK {

class Archive;
class ArchiveFactory;

class ArchiveManager : public Singleton<ArchiveManager>
{
public:
    ArchiveManager() = default;
    // Unloads and destroys every open archive through its factory; factories are not owned.
    ~ArchiveManager() override;

    // The first factory registered for a type stays.
    void addArchiveFactory(ArchiveFactory* factory);
    // The archive open under name, or a new one made by the factory of type and loaded. An unknown
    // type raises the engine exception.
    Archive* load(const String& name, const String& rootPath, const String& type, bool skipMd5Check);

private:
    Map<String, ArchiveFactory*> mArchFactories;
    Map<String, Archive*> mArchives;
};

} // namespace ZELK
