#include "Debug/TimerTreePrinter.h"

#include <algorithm>
#include <string>

namespace ZELK {

namespace {

void printNodes(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount,
                TimerNodePrinter printer)
{
    printer(stream, node, depth, frameCount);
    for (const auto& c : node.children)
        printNodes(stream, *c, depth + 1, frameCount, printer);
}

void printHead(std::ostream& stream, const TimerNode& node, int depth)
{
    stream << '\n' << std::string(static_cast<size_t>(depth) * 2, ' ') << node.name << ": ";
}

float toMs(double ns)
{
    return static_cast<float>(ns * 1e-6);
}

} // namespace

void printTimerTree(std::ostream& stream, const TimerNode& root, uint64_t frameCount,
                    TimerNodePrinter printer)
{
    frameCount = std::min(frameCount, root.filled);
    if (frameCount == 0)
        return;
    printNodes(stream, root, 0, frameCount, printer);
}

void printTimerSummary(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount)
{
    printHead(stream, node, depth);
    uint64_t valid = 0, spans = 0;
    int64_t maxSpans = 0, minSpans = -1, total = 0, maxTotal = 0;
    for (uint64_t i = 0; i < frameCount; ++i) {
        int64_t count = 0, frameTotal = 0;
        if (i < node.filled) {
            const TimerEntry& e = node.entry(i);
            if (e.count < 0)
                continue;
            count = e.count;
            frameTotal = e.total;
        }
        ++valid;
        spans += static_cast<uint64_t>(count);
        total += frameTotal;
        maxSpans = std::max(maxSpans, count);
        minSpans = minSpans < 0 ? count : std::min(minSpans, count);
        maxTotal = std::max(maxTotal, frameTotal);
    }
    const double perFrame = valid ? static_cast<double>(spans) / static_cast<double>(valid) : 0.0;
    stream << static_cast<float>(perFrame) << ", " << maxSpans << ", " << (minSpans < 0 ? 0 : minSpans)
           << ", " << toMs(spans ? static_cast<double>(total) / static_cast<double>(spans) : 0.0) << ", "
           << toMs(valid ? static_cast<double>(total) / static_cast<double>(valid) : 0.0) << ", "
           << toMs(static_cast<double>(maxTotal));
}

void printTimerSeries(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount)
{
    printHead(stream, node, depth);
    for (uint64_t i = 0; i < frameCount; ++i) {
        if (i >= node.filled) {
            stream << "no data, ";
            continue;
        }
        const TimerEntry& e = node.entry(i);
        if (e.count < 0)
            stream << "invalid, ";
        else
            stream << toMs(static_cast<double>(e.total)) << ", ";
    }
}

void printTimerRatio(std::ostream& stream, const TimerNode& node, int depth, uint64_t frameCount)
{
    printHead(stream, node, depth);
    double sum[2] = {0, 0}, max[2] = {0, 0};
    uint64_t valid[2] = {0, 0};
    for (uint64_t i = 0; i < frameCount && i < node.filled; ++i) {
        const TimerEntry& e = node.entry(i);
        if (e.count < 0)
            continue;
        const int parity = static_cast<int>(i % 2);
        sum[parity] += static_cast<double>(e.total);
        max[parity] = std::max(max[parity], static_cast<double>(e.total));
        ++valid[parity];
    }
    if (!valid[0] || !valid[1]) {
        stream << "invalid (may occurred disjoint event in all frames)";
        return;
    }
    const double averageEven = sum[0] / static_cast<double>(valid[0]);
    const double averageOdd = sum[1] / static_cast<double>(valid[1]);
    stream << static_cast<float>(averageEven / averageOdd) << ", " << static_cast<float>(max[0] / max[1]);
}

} // namespace ZELK
