#pragma once
// Resource names come from data written on a case-insensitive file system, with either separator.
// These helpers find the file a name means on a case-sensitive one.

#include "Memory/MemoryAllocatorConfig.h"

#include <cstdint>
#include <cstdio>

namespace ZELK {
namespace DiskPath {

// Every '\\' turned into '/'.
String normalise(const String& path);

// The path as it exists on disk: unchanged when it exists as written; otherwise each component
// that is missing is matched against its folder's entries without regard to ASCII case. When no
// such file exists the normalised path is returned (and later fails to open as usual).
String resolve(const String& path);

// Status of the path as resolve() finds it. size and isDir may be null.
bool stat(const String& path, uint64_t* size = nullptr, bool* isDir = nullptr);

// Opens the file for reading only when it is a regular file. Opening never blocks: a FIFO or a
// device named like a resource is refused instead of waited on. Null otherwise.
FILE* openRegularFile(const String& path);

} // namespace DiskPath
} // namespace ZELK
