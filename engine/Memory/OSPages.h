#pragma once

// Whole regions of pages straight from the operating system, for the engine allocator: zero-filled,
// committed, readable and writable, aligned to at least the requested alignment, and released whole.

#include <cstddef>
#include <cstdint>

namespace ZELK {
namespace OSPages {

// The system's page size, read once.
uint32_t PageSize();

// A region of bytes (a multiple of the system page size) aligned to alignment (a power of two);
// null when the system refuses.
void* Allocate(size_t bytes, size_t alignment);

// Returns a region obtained from Allocate with the same size.
void Release(void* region, size_t bytes);

} // namespace OSPages
} // namespace ZELK
