#include "Memory/ZelkMemory.h"

#include "Memory/BinnedMalloc.h"

namespace {

ZELK::MallocBinned* allocator()
{
    // Entry points may run during static initialisation, before any other engine code.
    static ZELK::MallocBinned* const global = ZELK::MallocBinned::getGlobal();
    return global;
}

} // namespace

void* ZelkMalloc(uint64_t size, uint32_t alignment)
{
    return allocator()->malloc(size, alignment);
}

void ZelkFree(void* ptr)
{
    if (ptr)
        allocator()->free(ptr);
}
