#include "Resource/ZipArchive.h"

#include "Object/Exception.h"
#include "Object/Root.h"
#include "Resource/DiskPath.h"
#include "Util/StringUtil.h"

#include <cstring>

namespace ZELK {

ZipArchive::ZipArchive(const String& name, const String& type) : Archive(name, type, false) {}

ZipArchive::~ZipArchive()
{
    unload();
}

void ZipArchive::load()
{
    const Root* root = Root::getSingletonPtr();
    const String path = (root ? root->getRootPath() : String()) + mName;
    m_pack.open(DiskPath::resolve(path));
    m_loaded = true;
}

void ZipArchive::unload()
{
    if (!m_loaded)
        return;
    m_pack.close();
    m_loaded = false;
}

DataStream* ZipArchive::open(const String& name, const String&)
{
    std::lock_guard<std::recursive_mutex> lock(m_pack.getLock());
    uint32_t size = 0;
    const uint8_t* content = m_pack.ReadFile(name, size);
    if (!content)
        ZELK_EXCEPT(StringUtil::Format("Error: Error in function ZipArchive::open, read file %s fail!",
                                       name.c_str()));
    auto* block = static_cast<uint8_t*>(ZelkMalloc(size ? size : 1, 0));
    std::memcpy(block, content, size);
    m_pack.releaseLargeBuffers();
    return new ResourcePackDataStream(name, block, size, true, false);
}

template <class Visit> void ZipArchive::forEachListed(Visit visit)
{
    int32_t count = 0;
    const CLizArchive::Entry* entries = m_pack.getEntries(count);
    if (!m_pack.hasTable())
        ZELK_EXCEPT("Error: Error in function ZipArchive::list, get file list fail!");
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].state == CLizArchive::Empty)
            break;
        if (entries[i].state == CLizArchive::Deleted)
            continue;
        visit(entries[i]);
    }
}

StringVector ZipArchive::list(bool, bool)
{
    StringVector names;
    forEachListed([&](const CLizArchive::Entry& entry) { names.push_back(entry.getName()); });
    return names;
}

FileInfoList* ZipArchive::listFileInfo(bool, bool)
{
    auto* infos = new FileInfoList();
    try {
        forEachListed([&](const CLizArchive::Entry& entry) {
            FileInfo info;
            info.archive = this;
            info.fileName = entry.getName();
            info.baseName = info.fileName;
            info.compressedSize = entry.storedSize;
            info.uncompressedSize = entry.size;
            infos->push_back(std::move(info));
        });
    } catch (...) {
        delete infos;
        throw;
    }
    return infos;
}

bool ZipArchive::exists(const String& name)
{
    return m_pack.containsName(name);
}

const String& ZipArchiveFactory::getType() const
{
    static const String type("Pak");
    return type;
}

Archive* ZipArchiveFactory::createInstance(const String& name, const String&, bool)
{
    return new ZipArchive(name, getType());
}

} // namespace ZELK
