#include "Resource/ResourceDownload.h"

#include "Log/Log.h"
#include "Resource/ResourceDownloadManager.h"

namespace ZELK {

ResourceDownload::~ResourceDownload()
{
    if (!m_downloadName.empty())
        if (ResourceDownloadManager* manager = ResourceDownloadManager::Instance())
            manager->removeListener(this);
}

bool ResourceDownload::download(const String& name)
{
    if (name.empty()) {
        ZELK_LOG_ERROR("Resource with empty name is not support to download");
        return false;
    }
    m_downloadName = name;
    ResourceDownloadManager* manager = ResourceDownloadManager::Instance();
    if (manager && manager->tryDownloadResource(name, this))
        return true;
    if (canDownload(3)) {
        m_downloadDisabled = true;
        ZELK_LOG_ERROR("Can not find resource and can not download '%s'", name.c_str());
    }
    return false;
}

} // namespace ZELK
