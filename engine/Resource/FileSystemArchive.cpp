#include "Resource/FileSystemArchive.h"

#include "Log/Log.h"
#include "Object/Exception.h"
#include "Resource/DataStream.h"
#include "Resource/DiskPath.h"
#include "Util/MD5.h"
#include "Util/PathUtil.h"
#include "Util/StringUtil.h"

#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ZELK {

namespace {

bool isAbsoluteName(const String& name)
{
    if (name.empty())
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return true;
    return name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

FileSystemArchive::FileSystemArchive(const String& name, const String& type, const String& rootPath,
                                     bool indexByPath, bool skipMd5Check)
    : Archive(name, type, skipMd5Check), mRootPath(rootPath), mIndexByPath(indexByPath)
{
}

FileSystemArchive::~FileSystemArchive()
{
    mMd5Cache.clear();
}

String FileSystemArchive::concatenatePath(const String& base, const String& name)
{
    if (base.empty() || isAbsoluteName(name))
        return name;
    if (isSeparator(base.back()))
        return base + name;
    return base + "/" + name;
}

void FileSystemArchive::unload()
{
    mMd5Cache.clear();
}

String FileSystemArchive::getFullPath(const String& name) const
{
    return concatenatePath(mRootPath, concatenatePath(mName, name));
}

bool FileSystemArchive::exists(const String& name)
{
    const String fullPath = getFullPath(name);
    if (isAbsoluteName(name) && ::strncasecmp(fullPath.c_str(), mName.c_str(), mName.size()) != 0)
        return false;
    return DiskPath::stat(fullPath);
}

StringVector FileSystemArchive::list(bool recursive, bool dirs)
{
    const String folder = DiskPath::resolve(concatenatePath(mRootPath, mName));
    StringVector names;
    if (!mIndexByPath) {
        PathUtil::EnumFilesInDir(names, folder, dirs, false, false, true, false);
        return names;
    }
    PathUtil::EnumFilesInDir(names, folder, dirs, true, true, true, false);
    if (!mRootPath.empty()) {
        String prefix = folder;
        if (!prefix.empty() && !isSeparator(prefix.back()))
            prefix += '/';
        for (String& entry : names)
            if (entry.compare(0, prefix.size(), prefix) == 0)
                entry.erase(0, prefix.size());
    }
    return names;
}

FileInfoList* FileSystemArchive::listFileInfo(bool, bool)
{
    return new FileInfoList();
}

StringVector FileSystemArchive::find(const String& pattern, bool, bool dirs)
{
    StringVector found;
    size_t cut = pattern.find_last_of("/\\");
    const String patternFolder = cut == String::npos ? String() : pattern.substr(0, cut + 1);

    // Under the root folder, like every other operation of the archive.
    const String search = DiskPath::normalise(getFullPath(pattern));
    size_t slash = search.rfind('/');
    const String folder =
        slash == String::npos ? String(".") : DiskPath::resolve(search.substr(0, slash + 1));
    const String filePattern = slash == String::npos ? search : search.substr(slash + 1);

    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue; // hidden entries, "." and ".."
        if (::fnmatch(filePattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        struct stat st;
        String entryPath = folder;
        if (!isSeparator(entryPath.back()))
            entryPath += '/';
        entryPath += entry->d_name;
        if (::stat(entryPath.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode) != dirs)
            continue;
        found.push_back(patternFolder + entry->d_name);
    }
    ::closedir(dir);
    return found;
}

bool FileSystemArchive::checkMd5(const String& fullPath, const String& md5)
{
    Digest digest;
    auto cached = mMd5Cache.find(fullPath);
    const bool fresh = cached == mMd5Cache.end();
    if (!fresh) {
        digest = cached->second;
    } else {
        std::ifstream file(fullPath.c_str(), std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            ZELK_LOG_ERROR("FileSystemArchive::open can't open file: %s", fullPath.c_str());
            return false;
        }
        MD5 sum(file);
        std::memcpy(digest.data(), sum.digest(), digest.size());
    }

    Digest expected;
    for (unsigned i = 0; i < expected.size(); ++i) {
        int high = StringUtil::HexDigitValue(md5[2 * i]);
        int low = StringUtil::HexDigitValue(md5[2 * i + 1]);
        if (high < 0 || low < 0) {
            ZELK_LOG_ERROR("FileSystemArchive::open can't scanf byte: %s, %u, %s", fullPath.c_str(), i,
                           md5.c_str());
            return false;
        }
        expected[i] = static_cast<uint8_t>(high * 16 + low);
    }
    if (expected != digest) {
        ZELK_LOG_ERROR("MD5 dont match to file: %s %s %s", fullPath.c_str(),
                       MD5::toHex(digest.data(), digest.size()).c_str(), md5.c_str());
        return false;
    }
    if (fresh)
        mMd5Cache[fullPath] = digest;
    return true;
}

DataStream* FileSystemArchive::open(const String& name, const String& md5)
{
    String fullPath = DiskPath::resolve(getFullPath(name));
    uint64_t size = 0;
    if (!DiskPath::stat(fullPath)) {
        // the same content may be stored under a second name
        fullPath = DiskPath::resolve(fullPath + ".dat");
    }
    if (!DiskPath::stat(fullPath, &size)) {
        const int error = errno;
        ZELK_LOG_ERROR("FileSystemArchive error  code %d    msg %s  fullPath %s", error, std::strerror(error),
                       fullPath.c_str());
    }

    // A FIFO or device named like the resource would block the open: only regular files open.
    FILE* probe = DiskPath::openRegularFile(fullPath);
    if (probe)
        std::fclose(probe);
    if (md5.size() == 32 && !isMd5CheckSkipped()) {
        if (!probe) {
            ZELK_LOG_ERROR("FileSystemArchive::open can't open file: %s", fullPath.c_str());
            return nullptr;
        }
        if (!checkMd5(fullPath, md5))
            return nullptr;
    }

    auto* stream = probe ? FileStreamDataStream::createStdStream<std::ifstream>(
                               fullPath.c_str(), std::ios::in | std::ios::binary)
                         : nullptr;
    if (!stream || !stream->is_open()) {
        FileStreamDataStream::destroyStdStream(stream);
        ZELK_EXCEPT(
            StringUtil::Format("Error: Cannot open file: %s in FileSystemArchive::open", name.c_str()));
    }
    return new FileStreamDataStream(name, stream, size, true);
}

const String& FileSystemArchiveFactory::getType() const
{
    static const String type("FileSystem");
    return type;
}

Archive* FileSystemArchiveFactory::createInstance(const String& name, const String& rootPath,
                                                  bool skipMd5Check)
{
    return new FileSystemArchive(name, getType(), rootPath, false, skipMd5Check);
}

const String& RelativePathFileSystemArchiveFactory::getType() const
{
    static const String type("FileSystemIndexByPath");
    return type;
}

Archive* RelativePathFileSystemArchiveFactory::createInstance(const String& name, const String& rootPath,
                                                              bool skipMd5Check)
{
    return new FileSystemArchive(name, getType(), rootPath, true, skipMd5Check);
}

} // namespace ZELK
