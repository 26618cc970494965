#include "Memory/OSPages.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ZELK {
namespace OSPages {

namespace {

// The leak checker does not scan memory mapped by the program itself, so objects on the C heap
// that are reachable only from allocator regions would be reported as leaked.
void registerRegion(void* region, size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_register_root_region(region, bytes);
#endif
}

void unregisterRegion(void* region, size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_unregister_root_region(region, bytes);
#endif
}

void* mapPages(size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

} // namespace

uint32_t PageSize()
{
    static const uint32_t size = static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void* Allocate(size_t bytes, size_t alignment)
{
    const size_t systemPage = PageSize();
    if (alignment <= systemPage) {
        void* p = mapPages(bytes);
        if (p)
            registerRegion(p, bytes);
        return p;
    }
    // A larger alignment than the system gives: map more and trim both ends.
    if (bytes > SIZE_MAX - alignment)
        return nullptr;
    char* raw = static_cast<char*>(mapPages(bytes + alignment - systemPage));
    if (!raw)
        return nullptr;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + alignment - 1) & ~(uintptr_t(alignment) - 1);
    char* aligned = reinterpret_cast<char*>(start);
    const size_t head = aligned - raw;
    const size_t tail = alignment - systemPage - head;
    if (head)
        munmap(raw, head);
    if (tail)
        munmap(aligned + bytes, tail);
    registerRegion(aligned, bytes);
    return aligned;
}

void Release(void* region, size_t bytes)
{
    unregisterRegion(region, bytes);
    munmap(region, bytes);
}

} // namespace OSPages
} // namespace ZELK
