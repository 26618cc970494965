#pragma once

// Mix-in of objects that wait for files fetched by the resource download manager. It remembers
// the name it last asked for and how many of its downloads failed; its destructor unregisters it,
// so a destroyed object is never told about a download.

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

class ResourceDownload
{
public:
    ResourceDownload() = default;
    virtual ~ResourceDownload();
    ResourceDownload(const ResourceDownload&) = delete;
    ResourceDownload& operator=(const ResourceDownload&) = delete;

    // Main thread, when a download this object asked for ended.
    virtual void onDownloaded(bool ok) { (void)ok; }
    // True when a download was requested (or is already awaited).
    virtual bool download(const String& name);
    virtual bool canDownload(int max) const { return !m_downloadDisabled && m_downloadCount < max; }
    virtual void addDownloadCount() { ++m_downloadCount; }

    const String& getDownloadName() const { return m_downloadName; }
    int getDownloadCount() const { return m_downloadCount; }

protected:
    int m_downloadCount = 0;
    bool m_downloadDisabled = false;
    String m_downloadName;
};

} // namespace ZELK
