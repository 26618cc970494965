#include "DynamicLibrary.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace platform {

namespace {

std::mutex g_lock;
std::map<std::string, void*>& Loaded()
{
    static std::map<std::string, void*> libraries;
    return libraries;
}

} // namespace

bool LoadDynamicLibrary(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (Loaded().count(path))
        return true;
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0)
        return false;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Load library[%s] failed! %s\n", path.c_str(), dlerror());
        return false;
    }
    Loaded()[path] = handle;
    return true;
}

void* ResolveLibrarySymbol(const std::string& path, const char* symbol)
{
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = Loaded().find(path);
    return it == Loaded().end() ? nullptr : dlsym(it->second, symbol);
}

} // namespace platform
