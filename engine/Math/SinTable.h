#pragma once

// A per-thread table of 65,536 sines over one turn, for code that trades precision for speed.

namespace ZELK {

struct SinTable
{
    static constexpr unsigned kSize = 65536;
    // Builds the calling thread's table unless it has one.
    static void build();
    // Frees the calling thread's table.
    static void release();
    // The calling thread's table, null before build.
    static const float* get();
};

} // namespace ZELK
