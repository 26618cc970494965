#pragma once
// Names the game-folder packer consults while it collects a game's files. Extensions are lower case
// without the dot; folder names are compared exactly as stored on disk.

#include "Memory/MemoryAllocatorConfig.h"

namespace ZELK {

// A file with one of these extensions, outside the non-dynamic folders, is an art resource: it is
// uploaded on its own instead of going into the game zip.
extern const Set<String> ArtResourceExtensions;
// Folders directly under the game folder that the collection does not enter.
extern const Set<String> PackerSkippedFolders;
// Extensions of files left out of a package.
extern const Set<String> PackerSkippedExtensions;

// The extension a packer set is asked about: the text after the last dot of the file name, lower
// case ("data.md5.bak" gives "bak"; a name without a dot gives "").
String PackerFileExtension(const String& fileName);

} // namespace ZELK
