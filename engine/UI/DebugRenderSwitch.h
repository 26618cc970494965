#pragma once

#include <map>
#include <string>

namespace ZELK {

// Diagnostic switches of the draw path that hide parts of a frame.
class DebugRenderSwitch
{
public:
    static DebugRenderSwitch& instance()
    {
        static DebugRenderSwitch s;
        return s;
    }

    // A render queue mapped to false is not drawn; queues not in the map are.
    bool isQueueDrawn(const std::string& name) const
    {
        auto it = queueSwitches.find(name);
        return it == queueSwitches.end() || it->second;
    }

    std::map<std::string, bool> queueSwitches;
    // Target and frame-buffer clears drop their colour bit while this is on.
    bool suppressColourClear = false;
};

} // namespace ZELK
