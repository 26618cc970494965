#pragma once

// Path text and simple file-system work on UTF-8 engine strings. Both "/" and "\" separate on
// input; normalised output uses "/". A folder path ends with a separator.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>

namespace ZELK {

class PathUtil
{
public:
    // Path text (no file-system access).

    // "\" becomes "/" and doubled separators collapse; a network path keeps its leading "//" and
    // a lower-case "http:" keeps the "//" after the scheme.
    static void StandardisePath(String& path, bool toLower = false);
    // Resolves "." and ".."; leading ".." that cannot be resolved stay.
    static String SimplifyPath(const String& path);
    static String GetAbsolutePath(const String& path);
    // "C:/", "/" or empty.
    static String GetPathRoot(const String& path);
    static bool IsRootPath(const String& path);
    static bool IsAbsolutePath(const String& path);
    static bool IsRelativePath(const String& path);
    static bool IsEndWithSlash(const String& path);
    // Up to and including the last "/"; empty when there is none.
    static String GetFileDirPath(const String& path);
    // "a/b/c/" gives "a/b/".
    static String GetParentPath(const String& path);
    static String GetPureFilename(const String& path, bool keepExtension = true);
    // After the last "." of the whole path.
    static String GetFileExt(const String& path, bool withDot = false);
    // The name after the last "/"; empty without one or for a folder path.
    static String GetLastName(const String& path);
    // "a/b/c/" gives "c"; empty unless the path ends with a separator.
    static String GetLastDirName(const String& path);
    // "a/b/c/" gives "c/", "a/b.txt" gives "b.txt".
    static String GetLastNameWithSlash(const String& path);
    // "a/b/c/" gives "c/"; empty unless the path ends with a separator.
    static String GetLastDirWithSlash(const String& path);
    // The part of path below base (compared case-insensitively); empty when path is not below it.
    static String GetRelativePath(const String& path, const String& base);
    static String ReplaceExtension(const String& path, const String& extension);
    static String ResolvePrefixPath(const String& prefix, const String& resourceName);
    // A relative name that stays inside the folder it is joined to: not empty, not absolute, no
    // drive letter and no ".." part. Names from archives and lists are checked with it before use.
    static bool IsContainedRelativePath(const String& name);
    // Local time as "2022_06_15_23_18_04".
    static String GetTimeString();
    static String GetCurrentDir();

    // File system. Failures are reported by the result; partial work is not undone.

    // Paths beginning with "." other than "./x" and "../x" count as existing folders unchecked.
    static bool IsDirExist(const String& path);
    static bool IsFileExist(const String& path);
    static bool StatPath(const String& path, uint64_t* size = nullptr);
    // 0 when the query fails or the path is a folder.
    static uint64_t GetFileSize(const String& path);
    // Creates every missing folder of the path (at most 4,095 bytes).
    static bool CreateDir(const String& path);
    // False unless the path ends with a separator.
    static bool MakeDirIfNotExist(const String& path);
    static bool DelFile(const String& path);
    // Refuses an existing target.
    static bool Rename(const String& from, const String& to);
    // A file, or a folder with everything in it. Symbolic links are removed, never followed.
    static bool DelPath(const String& path);
    // Deletes everything inside a folder except names beginning with ".", keeping the folder.
    static bool ClearDir(const String& path);
    // Creates the target's folder chain; refuses to copy a file onto itself.
    static bool CopyFile(const String& source, const String& target, int unused = 0);
    // Folders are made at the target only when a file is copied into them.
    static bool CopyDir(const String& source, const String& target, bool flag = true,
                        bool continueOnError = true);
    static bool CopyPath(const String& source, const String& target);
    // Appends files (and with includeDirs, folders as full paths ending in "/") in listing order.
    // Relative names are the bare file names, also for files in sub-folders.
    static void EnumFilesInDir(StringVector& out, const String& folder, bool includeDirs = false,
                               bool recursive = true, bool fullPath = true, bool includeEmptyFiles = true,
                               bool includeHidden = false);
    // Appends sub-folders as full paths without a trailing separator, each followed by its own
    // when recursive.
    static void EnumDirsInDir(StringVector& out, const String& folder, bool recursive = false);
};

} // namespace ZELK
