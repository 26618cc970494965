#include "Resource/ZipSystemArchive.h"

#include "Log/Log.h"

#include <cstring>
#include <mutex>

namespace ZELK {

namespace {

// Serialises entry reads across every zip of the process.
std::mutex sZipReadLock;

String parentFolder(const String& path)
{
    // "a/sub/b.png" -> "a/sub/", "a/sub/" -> "a/", "a/" -> ""
    size_t end = path.size();
    if (end && path[end - 1] == '/')
        --end;
    size_t slash = path.rfind('/', end ? end - 1 : 0);
    if (slash == String::npos || end == 0)
        return String();
    return path.substr(0, slash + 1);
}

} // namespace

ZipSystemArchive::ZipSystemArchive(const String& name, const String& zipPath, const String&)
    : mZipPath(zipPath), mZip(std::string(zipPath.c_str())), mName(name)
{
    buildIndexes();
}

ZipSystemArchive::~ZipSystemArchive()
{
    if (mOpen)
        mZip.close();
}

bool ZipSystemArchive::ensureOpen()
{
    if (!mOpen)
        mOpen = mZip.open(libzippp::ZipArchive::Write, false);
    return mOpen;
}

void ZipSystemArchive::buildIndexes()
{
    if (!ensureOpen())
        return;
    Map<String, Set<String>> children;
    for (const libzippp::ZipEntry& entry : mZip.getEntries()) {
        const String fullName(entry.getName().c_str(), entry.getName().size());
        if (!fullName.empty() && fullName.back() == '/')
            continue; // folders are known only through the files below them

        size_t slash = fullName.rfind('/');
        const String folder = slash == String::npos ? String() : fullName.substr(0, slash + 1);
        children[folder].insert(slash == String::npos ? fullName : fullName.substr(slash + 1));
        mFileSet.insert(fullName);
        mPathSet.insert(fullName);

        for (String dir = folder; !dir.empty(); dir = parentFolder(dir)) {
            if (!mPathSet.insert(dir).second)
                break;
            const String parent = parentFolder(dir);
            children[parent].insert(dir.substr(parent.size()));
        }
    }
    for (auto& entry : children)
        mFolderIndex[entry.first] = StringVector(entry.second.begin(), entry.second.end());
}

bool ZipSystemArchive::readEntry(const String& name, std::string& out, const char* context)
{
    std::lock_guard<std::mutex> lock(sZipReadLock);
    if (!ensureOpen())
        return false;
    libzippp::ZipEntry entry = mZip.getEntry(name.c_str());
    if (entry.isNull())
        return false;
    if (!mZip.readEntry(entry, out)) {
        ZELK_LOG_ERROR("ZipSystemArchive::%s error buffer==Null,entryName: %s, archive: %s", context,
                       name.c_str(), mZipPath.c_str());
        return false;
    }
    return true;
}

bool ZipSystemArchive::readAsBinary(const String& name, String& out)
{
    std::string content;
    if (!readEntry(name, content, "readAsBinary"))
        return false;
    out.assign(content.data(), content.size());
    return true;
}

uint8_t* ZipSystemArchive::readAsBuffer(const String& name, uint64_t& size)
{
    size = 0;
    std::string content;
    if (!readEntry(name, content, "readAsBuffer"))
        return nullptr;
    auto* block = static_cast<uint8_t*>(ZelkMalloc(content.empty() ? 1 : content.size(), 0));
    std::memcpy(block, content.data(), content.size());
    size = content.size();
    return block;
}

bool ZipSystemArchive::isFile(const String& name)
{
    if (!ensureOpen() || name.empty() || name.back() == '/')
        return false;
    return mZip.hasEntry(name.c_str());
}

StringVector ZipSystemArchive::getFileList(const String& folder) const
{
    auto found = mFolderIndex.find(folder);
    return found == mFolderIndex.end() ? StringVector() : found->second;
}

bool ZipSystemArchive::hasEntry(const String& name)
{
    return ensureOpen() && mZip.hasEntry(name.c_str());
}

int64_t ZipSystemArchive::getEntryTime(const String& name)
{
    if (!ensureOpen())
        return 0;
    libzippp::ZipEntry entry = mZip.getEntry(name.c_str());
    return entry.isNull() ? 0 : static_cast<int64_t>(entry.getDate());
}

bool ZipSystemArchive::addFileData(const String& name, const void* data, uint64_t length)
{
    if (!ensureOpen())
        return false;
    if (!mZip.addData(name.c_str(), data, length))
        return false;
    const bool written = mZip.close() == 0;
    mOpen = false;
    return written;
}

bool ZipSystemArchive::touchEntry(const String& name)
{
    if (!ensureOpen())
        return false;
    libzippp::ZipEntry entry = mZip.getEntry(name.c_str());
    return !entry.isNull() && mZip.setEntryComment(entry, std::string());
}

} // namespace ZELK
