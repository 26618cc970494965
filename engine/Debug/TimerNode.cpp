#include "Debug/TimerNode.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace ZELK {

TimerNode::TimerNode(const char* nodeName) : name(nodeName), ring(kFrames) {}

void TimerNode::advance()
{
    ring[ringIndex] = TimerEntry{};
    ringIndex = (ringIndex + 1) % kFrames;
    if (filled < kFrames)
        ++filled;
    for (auto& c : children)
        c->advance();
}

TimerNode* TimerNode::child(const char* internedName)
{
    for (auto& c : children)
        if (c->name == internedName)
            return c.get();
    children.push_back(std::make_unique<TimerNode>(internedName));
    TimerNode* created = children.back().get();
    created->parent = this;
    created->advance();
    return created;
}

void TimerNode::invalidate()
{
    current().count = -1;
    for (auto& c : children)
        c->invalidate();
}

void TimerNode::clear()
{
    filled = 0;
    children.clear();
}

const char* internTimerName(const char* text)
{
    static std::mutex mutex;
    static auto* names = new std::unordered_set<std::string>;
    std::lock_guard<std::mutex> lock(mutex);
    return names->insert(text ? text : "").first->c_str();
}

} // namespace ZELK
