#include "Resource/DiskPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace ZELK {
namespace DiskPath {

namespace {

bool exists(const String& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of folder whose name equals part without regard to case; empty when none.
String matchEntry(const String& folder, const String& part)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return String();
    String found;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, part.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

String normalise(const String& path)
{
    String out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

String resolve(const String& path)
{
    String normal = normalise(path);
    if (normal.empty() || exists(normal))
        return normal;

    String resolved;
    size_t start = 0;
    if (normal[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= normal.size()) {
        size_t slash = normal.find('/', start);
        if (slash == String::npos)
            slash = normal.size();
        String part = normal.substr(start, slash - start);
        const bool last = slash == normal.size();
        if (!part.empty()) {
            String candidate = resolved + part;
            if (part != "." && part != ".." && !exists(candidate)) {
                String onDisk = matchEntry(resolved, part);
                if (onDisk.empty())
                    return normal;
                candidate = resolved + onDisk;
            }
            resolved = candidate;
            if (!last)
                resolved += '/';
        } else if (!last && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        start = slash + 1;
    }
    return resolved;
}

bool stat(const String& path, uint64_t* size, bool* isDir)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        String onDisk = resolve(path);
        if (::stat(onDisk.c_str(), &st) != 0)
            return false;
    }
    if (size)
        *size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    if (isDir)
        *isDir = S_ISDIR(st.st_mode);
    return true;
}

FILE* openRegularFile(const String& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

} // namespace DiskPath
} // namespace ZELK
