#include "Util/PathUtil.h"

#include "Util/StringUtil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZELK {

namespace {

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

void dropTrailingSeparator(String& path)
{
    if (!path.empty() && isSeparator(path.back()))
        path.pop_back();
}

void replaceAll(String& text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
}

void collapseDoubleSlashes(String& text)
{
    size_t pos;
    while ((pos = text.find("//")) != String::npos)
        text.erase(pos, 1);
}

// Joins two path parts with one separator unless the first already ends with one.
String joinPaths(const String& first, const String& second)
{
    String joined = first;
    if (!first.empty() && !isSeparator(first.back()))
        joined += '/';
    return joined + second;
}

// The C runtime takes paths in the local code page.
String native(const String& path)
{
    return StringUtil::Utf8ToLocal(path);
}

struct PathStatus
{
    bool exists = false;
    bool isDir = false;
    bool isLink = false;
    uint64_t size = 0;
};

// Follows symbolic links, but tells that the path is one.
PathStatus queryPath(const String& path)
{
    PathStatus status;
    struct stat info;
    const String n = native(path);
    if (lstat(n.c_str(), &info) != 0)
        return status;
    status.isLink = S_ISLNK(info.st_mode);
    if (status.isLink && stat(n.c_str(), &info) != 0)
        info.st_mode = S_IFLNK; // a dangling link: neither file nor folder
    status.exists = true;
    status.isDir = S_ISDIR(info.st_mode);
    status.size = static_cast<uint64_t>(info.st_size);
    return status;
}

bool isRealDir(const String& path)
{
    struct stat info;
    return stat(native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A folder listing that closes itself.
class DirListing
{
public:
    explicit DirListing(const String& folder) : dir_(opendir(native(folder).c_str())) {}
    ~DirListing()
    {
        if (dir_)
            closedir(dir_);
    }
    DirListing(const DirListing&) = delete;
    DirListing& operator=(const DirListing&) = delete;

    bool isOpen() const { return dir_ != nullptr; }
    // The next entry's name, false at the end.
    bool next(String& name)
    {
        const dirent* entry = readdir(dir_);
        if (!entry)
            return false;
        name = StringUtil::LocalToUtf8(entry->d_name, std::char_traits<char>::length(entry->d_name));
        return true;
    }

private:
    DIR* dir_;
};

// Removes one entry without following a symbolic link.
bool removeEntry(const String& path, const PathStatus& status)
{
    if (status.isDir && !status.isLink)
        return PathUtil::ClearDir(path) && rmdir(native(path).c_str()) == 0;
    return unlink(native(path).c_str()) == 0;
}

void enumFiles(StringVector& out, const String& folder, bool includeDirs, bool recursive, bool fullPath,
               bool includeEmptyFiles, bool includeHidden)
{
    DirListing listing(folder);
    if (!listing.isOpen())
        return;
    String name;
    while (listing.next(name)) {
        if (name[0] == '.' && !(includeHidden && name.size() > 1 && name[1] != '.'))
            continue;
        const String child = folder + "/" + name;
        const PathStatus status = queryPath(child);
        if (!status.exists)
            continue;
        if (status.isDir) {
            if (includeDirs)
                out.push_back(child + "/");
            // A linked folder is listed but not entered: links can form loops.
            if (recursive && !status.isLink)
                enumFiles(out, child, includeDirs, recursive, fullPath, includeEmptyFiles, includeHidden);
        } else if (includeEmptyFiles || status.size != 0) {
            out.push_back(fullPath ? child : name);
        }
    }
}

// A failed status query ends this folder's listing; what was appended stays.
void enumDirs(StringVector& out, const String& folder, bool recursive)
{
    DirListing listing(folder);
    if (!listing.isOpen())
        return;
    String name;
    while (listing.next(name)) {
        if (name[0] == '.')
            continue;
        const String child = folder + "/" + name;
        const PathStatus status = queryPath(child);
        if (!status.exists)
            return;
        if (!status.isDir)
            continue;
        out.push_back(child);
        if (recursive && !status.isLink)
            enumDirs(out, child, recursive);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Path text

void PathUtil::StandardisePath(String& path, bool toLower)
{
    String lower = path;
    StringUtil::ToLowerCase(lower);
    if (path.size() > 4 && lower.compare(0, 5, "http:") == 0) {
        replaceAll(path, '\\', '/');
        collapseDoubleSlashes(path);
        path = StringUtil::Replace(path, "http:/", "http://");
    } else {
        replaceAll(path, '\\', '/');
        const bool network = path.compare(0, 2, "//") == 0;
        collapseDoubleSlashes(path);
        if (network)
            path.insert(path.begin(), '/');
    }
    if (toLower) {
        for (char& c : path)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }
}

String PathUtil::SimplifyPath(const String& path)
{
    StringVector kept;
    for (const String& piece : StringUtil::Split(path, "/\\")) {
        if (piece == ".")
            continue;
        if (piece == ".." && !kept.empty() && kept.back() != "..")
            kept.pop_back();
        else
            kept.push_back(piece);
    }
    String result;
    if (!path.empty() && isSeparator(path.front()))
        result = "/";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i)
            result += '/';
        result += kept[i];
    }
    // Only a path that still names something keeps its trailing separator: "./" must not become
    // the root.
    if (!kept.empty() && isSeparator(path.back()))
        result += '/';
    return result;
}

String PathUtil::GetAbsolutePath(const String& path)
{
    if (path.empty() || IsAbsolutePath(path))
        return SimplifyPath(path);
    return SimplifyPath(joinPaths(GetCurrentDir(), path));
}

String PathUtil::GetPathRoot(const String& path)
{
    String standard = path;
    StandardisePath(standard);
    const size_t drive = standard.find(":/");
    if (drive != String::npos)
        return standard.substr(0, drive + 2);
    if (!standard.empty() && standard[0] == '/')
        return "/";
    return String();
}

bool PathUtil::IsRootPath(const String& path)
{
    if (path == "/")
        return true;
    return (path.size() == 2 || path.size() == 3) && path[1] == ':';
}

bool PathUtil::IsAbsolutePath(const String& path)
{
    if (path.empty())
        return true;
    if (path[0] == '.' || path.find_first_of("/\\") == String::npos)
        return false;
    return !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] == ':';
}

bool PathUtil::IsRelativePath(const String& path)
{
    if (path.empty())
        return false;
    if (path[0] == '.' || path.find_first_of("/\\") == String::npos)
        return true;
    if (!std::isalpha(static_cast<unsigned char>(path[0])))
        return false;
    return path[1] != ':';
}

bool PathUtil::IsEndWithSlash(const String& path)
{
    return !path.empty() && isSeparator(path.back());
}

String PathUtil::GetFileDirPath(const String& path)
{
    String standard = path;
    StandardisePath(standard);
    const size_t slash = standard.rfind('/');
    return slash == String::npos ? String() : standard.substr(0, slash + 1);
}

String PathUtil::GetParentPath(const String& path)
{
    String standard = path;
    StandardisePath(standard);
    dropTrailingSeparator(standard);
    return GetFileDirPath(standard);
}

String PathUtil::GetPureFilename(const String& path, bool keepExtension)
{
    String name = path;
    replaceAll(name, '\\', '/');
    const size_t slash = name.rfind('/');
    if (slash != String::npos)
        name.erase(0, slash + 1);
    if (!keepExtension) {
        const size_t dot = name.rfind('.');
        if (dot != String::npos)
            name.erase(dot);
    }
    return name;
}

String PathUtil::GetFileExt(const String& path, bool withDot)
{
    const size_t dot = path.rfind('.');
    if (dot == String::npos)
        return String();
    return path.substr(withDot ? dot : dot + 1);
}

String PathUtil::GetLastName(const String& path)
{
    String standard = path;
    StandardisePath(standard);
    const size_t slash = standard.rfind('/');
    if (slash == String::npos)
        return String();
    return standard.substr(slash + 1);
}

String PathUtil::GetLastDirName(const String& path)
{
    if (!IsEndWithSlash(path))
        return String();
    return GetPureFilename(path.substr(0, path.size() - 1), true);
}

String PathUtil::GetLastNameWithSlash(const String& path)
{
    if (!IsEndWithSlash(path))
        return GetPureFilename(path, true);
    return GetPureFilename(path.substr(0, path.size() - 1), true) + "/";
}

String PathUtil::GetLastDirWithSlash(const String& path)
{
    if (!IsEndWithSlash(path))
        return String();
    String rest = path.substr(0, path.size() - 1);
    replaceAll(rest, '\\', '/');
    const size_t slash = rest.rfind('/');
    return (slash == String::npos ? rest : rest.substr(slash + 1)) + "/";
}

String PathUtil::GetRelativePath(const String& path, const String& base)
{
    String standardPath = path;
    StandardisePath(standardPath, true);
    String standardBase = base;
    StandardisePath(standardBase, true);
    if (!IsEndWithSlash(standardBase))
        standardBase += '/';
    if (standardPath.compare(0, standardBase.size(), standardBase) != 0)
        return String();
    return path.size() > standardBase.size() ? path.substr(standardBase.size()) : String();
}

String PathUtil::ReplaceExtension(const String& path, const String& extension)
{
    String result = path;
    replaceAll(result, '\\', '/');
    const size_t dot = result.rfind('.');
    if (dot != String::npos)
        result.erase(dot);
    result += extension;
    StandardisePath(result);
    return result;
}

String PathUtil::ResolvePrefixPath(const String& prefix, const String& resourceName)
{
    if (!prefix.empty() && prefix[0] == '@')
        return "@";
    if (!prefix.empty() && prefix[0] == '/')
        return "plugin" + prefix;
    if (prefix.compare(0, 3, "map") == 0) {
        String joined = joinPaths(prefix, GetPureFilename(resourceName, true));
        StandardisePath(joined);
        return joined;
    }
    return prefix;
}

String PathUtil::GetTimeString()
{
    const std::time_t now = std::time(nullptr);
    std::tm local;
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y_%m_%d_%H_%M_%S", &local);
    return text;
}

String PathUtil::GetCurrentDir()
{
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer))
        return String();
    return StringUtil::LocalToUtf8(buffer, std::char_traits<char>::length(buffer));
}

// ---------------------------------------------------------------------------------------------
// File system

bool PathUtil::IsDirExist(const String& path)
{
    if (IsRootPath(path))
        return true;
    String p = path;
    dropTrailingSeparator(p);
    const bool dotted = !p.empty() && p[0] == '.';
    const bool relativeForm = (p.size() >= 3 && isSeparator(p[1])) || (p.size() >= 4 && isSeparator(p[2]));
    if (dotted && !relativeForm)
        return true;
    return isRealDir(p);
}

bool PathUtil::IsFileExist(const String& path)
{
    if (IsEndWithSlash(path))
        return false;
    const bool relativeForm =
        (path.size() >= 3 && isSeparator(path[1])) || (path.size() >= 4 && isSeparator(path[2]));
    if (!path.empty() && path[0] == '.' && !relativeForm)
        return false;
    struct stat info;
    return stat(native(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool PathUtil::StatPath(const String& path, uint64_t* size)
{
    struct stat info;
    if (stat(native(path).c_str(), &info) != 0)
        return false;
    if (size)
        *size = static_cast<uint64_t>(info.st_size);
    return true;
}

uint64_t PathUtil::GetFileSize(const String& path)
{
    struct stat info;
    if (stat(native(path).c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

bool PathUtil::CreateDir(const String& path)
{
    if (path.size() > 4095)
        return false;
    String prefix = GetPathRoot(path);
    for (const String& piece : StringUtil::Split(path, "/\\")) {
        if ((piece.size() == 2 || piece.size() == 3) && piece[1] == ':')
            continue; // a drive
        prefix += piece + "/";
        // A real check: a folder whose name begins with "." must be made like any other.
        if (isRealDir(prefix))
            continue;
        if (mkdir(native(prefix).c_str(), 0777) != 0 && !(errno == EEXIST && isRealDir(prefix)))
            return false;
    }
    return true;
}

bool PathUtil::MakeDirIfNotExist(const String& path)
{
    if (!IsEndWithSlash(path))
        return false;
    return IsDirExist(path) || CreateDir(path);
}

bool PathUtil::DelFile(const String& path)
{
    return std::remove(native(path).c_str()) == 0;
}

bool PathUtil::Rename(const String& from, const String& to)
{
    const String source = native(from);
    const String target = native(to);
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // The file system cannot refuse atomically.
    struct stat info;
    if (lstat(target.c_str(), &info) == 0)
        return false;
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool PathUtil::DelPath(const String& path)
{
    String p = path;
    StandardisePath(p);
    dropTrailingSeparator(p);
    const PathStatus status = queryPath(p);
    if (!status.exists)
        return false;
    return removeEntry(p, status);
}

bool PathUtil::ClearDir(const String& path)
{
    String folder = path;
    StandardisePath(folder);
    dropTrailingSeparator(folder);
    DirListing listing(folder);
    if (!listing.isOpen())
        return false;
    String name;
    while (listing.next(name)) {
        if (name[0] == '.')
            continue;
        const String child = folder + "/" + name;
        const PathStatus status = queryPath(child);
        if (!status.exists || !removeEntry(child, status))
            return false;
    }
    return true;
}

bool PathUtil::CopyFile(const String& source, const String& target, int)
{
    const String dir = GetFileDirPath(target);
    if (dir.empty())
        return false;
    if (!IsDirExist(dir) && !CreateDir(dir))
        return false;

    FILE* in = std::fopen(native(source).c_str(), "rb");
    if (!in)
        return false;
    // Opening the target truncates it, which would destroy a source that is the same file.
    struct stat sourceInfo, targetInfo;
    if (fstat(fileno(in), &sourceInfo) == 0 && stat(native(target).c_str(), &targetInfo) == 0 &&
        sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino) {
        std::fclose(in);
        return false;
    }
    FILE* out = std::fopen(native(target).c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        std::fwrite(chunk, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return GetFileSize(target) == GetFileSize(source);
}

bool PathUtil::CopyDir(const String& source, const String& target, bool flag, bool continueOnError)
{
    String from = source;
    String to = target;
    StandardisePath(from);
    StandardisePath(to);
    if (!IsEndWithSlash(from))
        from += '/';
    if (!IsEndWithSlash(to))
        to += '/';
    DirListing listing(from);
    if (!listing.isOpen())
        return false;
    String name;
    while (listing.next(name)) {
        if (name[0] == '.')
            continue;
        const String child = from + name;
        const PathStatus status = queryPath(child);
        if (!status.exists)
            return false;
        bool copied = true;
        if (status.isDir) {
            // A linked folder is not entered: links can form loops.
            if (!status.isLink)
                copied = CopyDir(child + "/", to + GetLastDirWithSlash(child + "/"), flag, continueOnError);
        } else {
            copied = CopyFile(child, to + name, flag);
        }
        if (!copied && !continueOnError)
            return false;
    }
    return true;
}

bool PathUtil::CopyPath(const String& source, const String& target)
{
    const PathStatus status = queryPath(source);
    if (!status.exists)
        return false;
    return status.isDir ? CopyDir(source, target, true, true) : CopyFile(source, target);
}

bool PathUtil::IsContainedRelativePath(const String& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':') ||
        name.find('\0') != String::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == String::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void PathUtil::EnumFilesInDir(StringVector& out, const String& folder, bool includeDirs, bool recursive,
                              bool fullPath, bool includeEmptyFiles, bool includeHidden)
{
    String root = folder;
    StandardisePath(root);
    dropTrailingSeparator(root);
    enumFiles(out, root, includeDirs, recursive, fullPath, includeEmptyFiles, includeHidden);
}

void PathUtil::EnumDirsInDir(StringVector& out, const String& folder, bool recursive)
{
    String root = folder;
    StandardisePath(root);
    dropTrailingSeparator(root);
    enumDirs(out, root, recursive);
}

} // namespace ZELK
