#pragma once

// The tree of named timing nodes shared by the CPU and GPU frame timers. Each node keeps the last
// 5000 frames in a ring; names are interned by their characters, so nodes compare names by pointer.

#include <cstdint>
#include <memory>
#include <vector>

namespace ZELK {

struct TimerEntry
{
    int64_t total = 0; // nanoseconds
    int32_t count = 0; // measured spans; -1 marks an invalid frame
};

struct TimerNode
{
    static constexpr uint64_t kFrames = 5000;

    explicit TimerNode(const char* name = "");

    const char* name;
    std::vector<TimerEntry> ring;
    uint64_t ringIndex = 0; // the slot the next frame will use
    uint64_t filled = 0;    // valid entries, at most kFrames
    std::vector<std::unique_ptr<TimerNode>> children;
    TimerNode* parent = nullptr;

    TimerEntry& current() { return ring[(ringIndex + kFrames - 1) % kFrames]; }
    const TimerEntry& current() const { return ring[(ringIndex + kFrames - 1) % kFrames]; }
    // Entry of the frame `back` frames before the current one.
    const TimerEntry& entry(uint64_t back) const
    {
        return ring[(ringIndex + 2 * kFrames - 1 - back) % kFrames];
    }

    // Opens a new frame in this node and every node below it.
    void advance();
    // The child of that interned name, created (and advanced once) when missing.
    TimerNode* child(const char* internedName);
    // Marks the current frame of this node and every node below it invalid.
    void invalidate();
    void clear();
};

// The one pointer for these characters, valid for the life of the process.
const char* internTimerName(const char* text);

} // namespace ZELK
