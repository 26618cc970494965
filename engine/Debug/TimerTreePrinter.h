#pragma once

// Text output of a frame-timer tree: one line per node, indented by depth, with a node format.

#include <cstdint>
#include <ostream>

#include "Debug/TimerNode.h"

namespace ZELK {

using TimerNodePrinter = void (*)(std::ostream& stream, const TimerNode& node, int depth,
                                  uint64_t frameCount);

// frameCount is limited to the root's filled count; nothing is printed when it is 0.
void printTimerTree(std::ostream& stream, const TimerNode& root, uint64_t frameCount,
                    TimerNodePrinter printer);

// Spans per valid frame (average, maximum, minimum), milliseconds per span, per valid frame, maximum.
void printTimerSummary(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount);
// Milliseconds of each frame, newest first.
void printTimerSeries(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount);
// Ratios of the averages and of the maxima of even and odd frames.
void printTimerRatio(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount);

} // namespace ZELK
