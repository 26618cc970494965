#pragma once

// Allocation policies over the engine allocator, and the bases that give classes their memory.

#include "Memory/ZelkMemory.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace ZELK {

// The policy of containers and strings: plain blocks, no tracing.
class NoMemTraceAllocPolicy
{
public:
    static void* allocateBytes(size_t count) { return ZelkMalloc(count, 0); }
    static void deallocateBytes(void* ptr) { ZelkFree(ptr); }
};

// The policy of engine objects. The source location is accepted for call sites that pass one.
class CategorisedAllocPolicy
{
public:
    static void* allocateBytes(size_t count, const char* file = nullptr, int line = 0,
                               const char* func = nullptr)
    {
        return ZelkMalloc(count, 0);
    }
    static void deallocateBytes(void* ptr) { ZelkFree(ptr); }
};

// Base of engine objects: their memory comes from the engine allocator.
template <class AllocPolicy> class AllocatedObject
{
public:
    void* operator new(size_t size) { return AllocPolicy::allocateBytes(size); }
    void* operator new[](size_t size) { return AllocPolicy::allocateBytes(size); }
    void operator delete(void* ptr) { AllocPolicy::deallocateBytes(ptr); }
    void operator delete[](void* ptr) { AllocPolicy::deallocateBytes(ptr); }

protected:
    ~AllocatedObject() = default;
};

// Base of engine singletons: their memory comes from the C heap, so they can be made and destroyed
// independently of the engine allocator.
class SingletonAlloc
{
public:
    void* operator new(size_t size)
    {
        if (void* p = std::malloc(size))
            return p;
        throw std::bad_alloc();
    }
    void operator delete(void* ptr) { std::free(ptr); }
};

} // namespace ZELK

// Engine objects are created with ZelkNew; their class operator new does the rest.
#define ZelkNew new
