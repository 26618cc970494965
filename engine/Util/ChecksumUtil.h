#pragma once

// Verifies a folder of files against a checksum list beside them: one digest and one relative
// file name per line, in the layout md5sum writes ("<32 hex digits> *name" or two spaces).

#include "Memory/MemoryAllocatorConfig.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>

namespace ZELK {

class ChecksumUtil
{
public:
    using Digest = std::array<uint8_t, 16>;
    using List = std::map<String, Digest>;

    // The parsed list; empty when the file does not open. malformed (when given) tells whether any
    // line was skipped.
    static List parseChecksumFile(const String& listPath, bool* malformed = nullptr);
    // One entry; false at the end of the file (silently) or for a malformed line (logged).
    static bool readLine(FILE* file, Digest& digest, String& name);
    // Chooses the algorithm by the list's name (".md5").
    static bool verify(const String& listPath);
    // A list with a malformed line, no entry, or a name leaving its folder fails; so does any
    // missing or differing file.
    static bool verifyMd5(const String& listPath);
};

} // namespace ZELK
