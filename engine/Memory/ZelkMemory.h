#pragma once

// The entry points of the engine allocator. Everything the engine, the game client and the shared
// logic allocate dynamically goes through these two (containers, strings, engine objects, buffers).

#include <cstdint>

// A block of at least size bytes aligned to alignment (0 means 16). Never null: exhaustion is
// reported and ends the process.
void* ZelkMalloc(uint64_t size, uint32_t alignment = 0);

// Releases a block from ZelkMalloc; null is ignored.
void ZelkFree(void* ptr);
