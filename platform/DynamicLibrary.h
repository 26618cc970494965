#pragma once

// Optional outside libraries, loaded by path at run time. A library is loaded once per path and
// stays loaded until the process ends; every caller copes with a missing library or symbol.

#include <string>

namespace platform {

// True when the library at path is loaded (now or before). A missing file fails silently; a file
// that cannot be loaded writes one line on standard error.
bool LoadDynamicLibrary(const std::string& path);

// The symbol of a library loaded by LoadDynamicLibrary, or null.
void* ResolveLibrarySymbol(const std::string& path, const char* symbol);

} // namespace platform
