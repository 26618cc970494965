#include "Resource/ArchiveManager.h"

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Resource/Archive.h"
#include "Util/StringUtil.h"

namespace ZELK {

ArchiveManager::~ArchiveManager()
{
    for (auto& entry : mArchives) {
        Archive* archive = entry.second;
        archive->unload();
        auto factory = mArchFactories.find(archive->getType());
        if (factory != mArchFactories.end())
            factory->second->destroyInstance(archive);
    }
    mArchives.clear();
    mArchFactories.clear();
}

void ArchiveManager::addArchiveFactory(ArchiveFactory* factory)
{
    mArchFactories.emplace(factory->getType(), factory);
    ZELK_LOG_INFO("ArchiveFactory for archive type %s registered.", factory->getType().c_str());
}

Archive* ArchiveManager::load(const String& name, const String& rootPath, const String& type,
                              bool skipMd5Check)
{
    auto open = mArchives.find(name);
    if (open != mArchives.end())
        return open->second;

    auto factory = mArchFactories.find(type);
    if (factory == mArchFactories.end())
        ZELK_EXCEPT(StringUtil::Format(
            "Error: Cannot find an archive factory  to deal with archive of type %s in ArchiveManager::load",
            type.c_str()));

    Archive* archive = factory->second->createInstance(name, rootPath, skipMd5Check);
    try {
        archive->load();
    } catch (...) {
        factory->second->destroyInstance(archive);
        throw;
    }
    mArchives[name] = archive;
    return archive;
}

} // namespace ZELK
