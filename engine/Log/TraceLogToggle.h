#pragma once

// Named trace flags that switch extra trace lines on and off at run time (scripts reach them as
// "toogleTraceLog").

#include <string>

namespace ZELK {

namespace TraceFlags {
// Bounding-box updates of the physics broadphase and the world tick.
extern bool setAabb;
} // namespace TraceFlags

class TraceLogToggle
{
public:
    // Switches a registered flag and logs the change; an unknown name is logged and ignored.
    static void set(const std::string& name, bool on);
};

} // namespace ZELK
